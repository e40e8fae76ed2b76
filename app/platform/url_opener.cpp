/*
 * Checks web addresses and passes accepted ones to the installed handler or, without one, to
 * xdg-open. open() runs the check first, so a handler sees accepted addresses only, then copies
 * the handler under the mutex that setHandler also takes.
 */
#include "app/platform/url_opener.h"

#include <memory>
#include <mutex>
#include <thread>

namespace loquen {

namespace {

std::mutex handlerMutex;
UrlOpener::Handler& installedHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

// The detached thread shares ownership of the process object, which therefore outlives this call;
// the wait there is limited to 60 seconds. True means that xdg-open was started, not that a page
// was shown.
bool launchBrowser(const juce::String& address) {
  // Started without a shell, so nothing in the address is interpreted.
  auto process = std::make_shared<juce::ChildProcess>();
  if (!process->start(juce::StringArray{"xdg-open", address}, 0)) return false;
  // xdg-open returns once the browser runs; waiting for it reaps the child.
  std::thread([process] { process->waitForProcessToFinish(60000); }).detach();
  return true;
}

}  // namespace

bool UrlOpener::isOpenableAddress(const juce::String& address) {
  const juce::String trimmed = address.trim();
  if (trimmed != address || address.isEmpty()) return false;
  for (const auto c : address)
    if (c < 0x21 || c == 0x7f) return false;
  const juce::String scheme = address.upToFirstOccurrenceOf(":", false, false).toLowerCase();
  if (scheme != "http" && scheme != "https") return false;
  const juce::String rest = address.fromFirstOccurrenceOf(":", false, false);
  if (!rest.startsWith("//")) return false;
  // The host part ends at the first "/", "?" or "#", so an address with "?" directly after the
  // "//" has an empty host and is refused.
  const juce::String host = rest.substring(2).upToFirstOccurrenceOf("/", false, false)
                                .upToFirstOccurrenceOf("?", false, false)
                                .upToFirstOccurrenceOf("#", false, false);
  return host.isNotEmpty();
}

bool UrlOpener::open(const juce::String& address) {
  if (!isOpenableAddress(address)) return false;
  // The copy is called outside the lock, so a handler may itself call setHandler without deadlock.
  Handler handler;
  {
    const std::lock_guard<std::mutex> held(handlerMutex);
    handler = installedHandler();
  }
  return handler ? handler(address) : launchBrowser(address);
}

void UrlOpener::setHandler(Handler handler) {
  const std::lock_guard<std::mutex> held(handlerMutex);
  installedHandler() = std::move(handler);
}

}  // namespace loquen
