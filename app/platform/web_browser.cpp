/*
 * Hands out one process-wide browser object, the installed replacement or else a system object
 * that opens the address through JUCE's launchInDefaultBrowser.
 */
#include "app/platform/web_browser.h"

namespace loquen {

namespace {

WebBrowser* replacementBrowser = nullptr;

}  // namespace

WebBrowser& WebBrowser::get() {
  static SystemWebBrowser system;
  return replacementBrowser != nullptr ? *replacementBrowser : system;
}

void WebBrowser::setInstance(WebBrowser* replacement) { replacementBrowser = replacement; }

bool SystemWebBrowser::open(const juce::URL& address) { return address.launchInDefaultBrowser(); }

}  // namespace loquen
