#pragma once

// Opens web addresses in the user's default browser (xdg-open). Only http
// and https addresses are passed on: xdg-open would also start local files
// and any registered handler. Tests install a handler that records the
// addresses instead.
//
//   UrlOpener::open("https://example.com/page");

#include <juce_core/juce_core.h>

#include <functional>

namespace loquen {

class UrlOpener {
 public:
  using Handler = std::function<bool(const juce::String& address)>;

  // Whether the address is an http or https address with a host.
  static bool isOpenableAddress(const juce::String& address);

  // Hands the address to the browser (or the installed handler); false when
  // it is refused or the browser could not be started.
  static bool open(const juce::String& address);

  // Replaces the browser by `handler` (an empty handler restores xdg-open).
  static void setHandler(Handler handler);

 private:
  UrlOpener() = delete;
};

}  // namespace loquen
