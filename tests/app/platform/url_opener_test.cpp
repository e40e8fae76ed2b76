// Only web addresses reach the browser: xdg-open would also start local
// files and registered handlers.

#include <gtest/gtest.h>

#include "app/platform/url_opener.h"

namespace loquen {
namespace {

// Runs each address through both the check and open(), with a handler that records what it is
// given in place of a browser. The two must agree, and the record must hold exactly the accepted
// addresses.
TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/loqua/download/", true},
      {"http://example.com", true},
      {"HTTPS://example.com/a?b=c#d", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"https://", false},
      {"https:example.com", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--x", false},
      {"", false},
  };
  juce::StringArray opened;
  // Refers to the local list, so it has to be removed before the test returns.
  UrlOpener::setHandler([&opened](const juce::String& address) {
    opened.add(address);
    return true;
  });
  for (const Case& c : cases) {
    EXPECT_EQ(UrlOpener::isOpenableAddress(c.address), c.opened) << c.address;
    EXPECT_EQ(UrlOpener::open(c.address), c.opened) << c.address;
  }
  UrlOpener::setHandler({});
  // Addresses arrive in order and unchanged: the upper-case scheme is accepted as it is, not
  // rewritten.
  EXPECT_EQ(opened, juce::StringArray({"https://example.com/loqua/download/", "http://example.com",
                                       "HTTPS://example.com/a?b=c#d"}));
}

}  // namespace
}  // namespace loquen
