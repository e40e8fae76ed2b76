#pragma once

// Opening web addresses in the user's browser goes through one replaceable
// object, so that tests can see what would have been opened.

#include <juce_core/juce_core.h>

namespace loquen {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // Opens the address; false when no browser could be started.
  virtual bool open(const juce::URL& address) = 0;

  static WebBrowser& get();
  // Installs a replacement (not owned; null restores the system's).
  static void setInstance(WebBrowser* replacement);
};

// The desktop's default browser (xdg-open through JUCE).
class SystemWebBrowser : public WebBrowser {
 public:
  bool open(const juce::URL& address) override;
};

}  // namespace loquen
