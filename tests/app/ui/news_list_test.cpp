// The news list shown from the news button and the button's new-arrival
// dot: read flags reach the caller when the list closes, link clicks mark
// an item read and go to the browser seam (web addresses only).

#include "app/platform/url_opener.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/news_component.h"
#include "ui/news_info_button.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

// Builds the item as JSON text, so the address and title must not contain quotes or backslashes:
// they are inserted unescaped. Its only locale is en_US.
juce::var newsItem(int id, const juce::String& url, const juce::String& title) {
  return juce::JSON::parse(R"({"id": )" + juce::String(id) + R"(, "url": ")" + url +
                           R"(", "released_at": "2024-03-05T10:00:00Z", "newsinformations": [{"title": ")" + title +
                           R"(", "summary_gui": "A summary of the news that is long enough to wrap onto a second line in the list.", "language": {"name": "en_US"}}]})");
}

// Gives each test three served items, a recorder in place of the browser and a log of what closing
// the list reports. The handler and the callback both capture the fixture, so neither may outlive
// it.
class NewsListTest : public ::testing::Test {
 public:
  NewsListTest() {
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    // The third item has a file address. It still enters the list as a normal item; its address is
    // refused only when the link is clicked.
    juce::Array<juce::var> reply{newsItem(1, "https://example.com/one", "First news"),
                                 newsItem(2, "https://example.com/two", "Second news"),
                                 newsItem(3, "file:///etc/passwd", "Third news")};
    news.setFromJson(reply);
    // Returning true tells the caller that the address was opened.
    UrlOpener::setHandler([this](const juce::String& address) {
      opened.add(address);
      return true;
    });
  }
  ~NewsListTest() override {
    // Removed first, because the handler writes to a member of this fixture.
    UrlOpener::setHandler({});
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }

  std::unique_ptr<NewsComponent> makeList(const juce::Array<int>& readIds) {
    auto list = std::make_unique<NewsComponent>(news, readIds, 400, 500, 33, juce::Font(15.0f), "en");
    // Appends instead of overwriting, so a test can also check that closing reported exactly once.
    list->onClose = [this](const juce::Array<int>& ids) { closedWith.add(ids); };
    return list;
  }

  LoquenLookAndFeel lookAndFeel;
  NewsList news;
  juce::StringArray opened;
  juce::Array<juce::Array<int>> closedWith;
};

// Destroying the list is what closes it. From the ids 2, 1 and 44 the unserved 44 is dropped and
// the rest come back in list order, 1 and 2. Item 3 is not among them, so there are still new
// arrivals.
TEST_F(NewsListTest, ClosingWithoutClicksStoresTheReadIdsStillServed) {
  makeList({2, 1, 44}).reset();
  ASSERT_EQ(closedWith.size(), 1);
  EXPECT_EQ(closedWith[0], juce::Array<int>({1, 2}));
  EXPECT_TRUE(news.hasNewArrivals(closedWith[0]));
}

// Follows the read ids through the clicks: 1, 2, 3 at the start; 2, 3 after the first dot; 1, 2, 3
// again after the first link; and 1, 3 after the second dot, which is what closing reports.
TEST_F(NewsListTest, MarkingUnreadAndFollowingLinks) {
  auto list = makeList({1, 2, 3});
  WindowHost host(*list);
  MouseDriver mouse;
  NewsContent* content = list->getContent();
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->getNumItems(), 3);

  // The dot of the first item marks it unread again.
  NewsItemComponent* first = content->getItem(0);
  EXPECT_EQ(first->getUnreadButton().getTooltip(), "Mark as unread");
  // The dot button is 15 pixels square, so (7, 7) is its middle.
  mouse.click(first->getUnreadButton(), {7.0f, 7.0f});
  EXPECT_FALSE(first->isRead());
  EXPECT_TRUE(first->getUnreadButton().getToggleState());
  EXPECT_EQ(first->getUnreadButton().getTooltip(), "Mark as read");
  EXPECT_EQ(list->getReadIds(), juce::Array<int>({2, 3}));

  // Its link opens the page and marks it read; the dot keeps its state.
  mouse.click(first->getLink(), first->getLink().getLocalBounds().getCentre().toFloat());
  EXPECT_EQ(opened, juce::StringArray({"https://example.com/one"}));
  EXPECT_TRUE(first->isRead());
  EXPECT_TRUE(first->getUnreadButton().getToggleState());

  // A link that is not a web address is not handed to the browser.
  NewsItemComponent* third = content->getItem(2);
  mouse.click(third->getLink(), third->getLink().getLocalBounds().getCentre().toFloat());
  // The count is still one, the address from the first link.
  EXPECT_EQ(opened.size(), 1);

  mouse.click(content->getItem(1)->getUnreadButton(), {7.0f, 7.0f});
  writeSnapshot(*list, "news-list-dark", "voices");
  list.reset();
  ASSERT_EQ(closedWith.size(), 1);
  EXPECT_EQ(closedWith[0], juce::Array<int>({1, 3}));
  EXPECT_TRUE(news.hasNewArrivals(closedWith[0]));
}

// Adds up the item heights and expects each item to start where the one before ended, with no
// gaps.
TEST_F(NewsListTest, ItemsAreStackedAtTheirHeights) {
  auto list = makeList({});
  NewsContent* content = list->getContent();
  int y = 0;
  for (int i = 0; i < content->getNumItems(); ++i) {
    NewsItemComponent* item = content->getItem(i);
    EXPECT_EQ(item->getY(), y);
    EXPECT_EQ(item->getHeight(), item->getHeightForWidth(content->getWidth()));
    EXPECT_GE(item->getHeight(), 100);
    EXPECT_EQ(item->getUnreadButton().getBounds(), juce::Rectangle<int>(10, 10, 15, 15));
    EXPECT_EQ(item->getLink().getBottom(), item->getHeight() - 20);
    y += item->getHeight();
  }
  // The content is at least as high as the space below the header, 500 - 33 = 467 pixels, even if
  // the items need less.
  EXPECT_EQ(content->getHeight(), juce::jmax(y, 500 - 33));
  lookAndFeel.setDarkMode(false);
  // This list is not in a window, so the theme change is sent to it directly.
  list->sendLookAndFeelChange();
  writeSnapshot(*list, "news-list-light", "voices");
}

TEST_F(NewsListTest, AnEmptyListShowsOnlyTheHeader) {
  NewsList empty;
  // The read id 5 belongs to no served item and must vanish from getReadIds.
  NewsComponent list(empty, {5}, 400, 300, 33, juce::Font(15.0f), "en");
  EXPECT_EQ(list.getContent()->getNumItems(), 0);
  EXPECT_EQ(list.getReadIds(), juce::Array<int>());
  writeSnapshot(list, "news-list-empty", "voices");
}

// Uses thresholds, so a slightly blended red still counts, while a pixel half mixed with a dark
// background, such as red 128, does not.
bool isRed(juce::Colour colour) { return colour.getRed() > 200 && colour.getGreen() < 60 && colour.getBlue() < 60; }

// The dot covers x and y from 2 to 10, with its centre at (6, 6). The points (3, 6) and (8, 6) lie
// inside it; (11, 6), (6, 11) and (1, 1) lie outside.
TEST_F(NewsListTest, TheButtonShowsARedDotWhileThereAreNewArrivals) {
  NewsInfoButton button;
  button.setSize(32, 32);
  EXPECT_EQ(button.getImageBounds(), juce::Rectangle<float>(7.0f, 7.0f, 18.0f, 18.0f));
  EXPECT_EQ(button.getTooltip(), "New Arrivals");
  EXPECT_EQ(button.getTitle(), "News");

  // Only item 1 counts as read while 2 and 3 are served, so this passes true.
  button.setHasNewArrivals(news.hasNewArrivals({1}));
  EXPECT_EQ(button.getDescription(), "New Arrivals");
  // Scale 1 makes one image pixel equal one component pixel, which the coordinates below rely on.
  juce::Image withDot = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
  // An ellipse 8 pixels wide at (2, 2).
  EXPECT_TRUE(isRed(withDot.getPixelAt(6, 6)));
  EXPECT_TRUE(isRed(withDot.getPixelAt(3, 6)));
  EXPECT_TRUE(isRed(withDot.getPixelAt(8, 6)));
  EXPECT_FALSE(isRed(withDot.getPixelAt(11, 6)));
  EXPECT_FALSE(isRed(withDot.getPixelAt(6, 11)));
  EXPECT_FALSE(isRed(withDot.getPixelAt(1, 1)));

  // An empty list has nothing unread, even with no read ids at all.
  button.setHasNewArrivals(NewsList().hasNewArrivals({}));
  EXPECT_EQ(button.getDescription(), "No new arrivals.");
  juce::Image without = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_FALSE(isRed(without.getPixelAt(x, y))) << x << "," << y;
}

// Three changes, one announcement: turning on with the reader running speaks, turning off does
// not, and turning on again with the reader stopped does not either.
TEST_F(NewsListTest, OnlyTurningTheDotOnIsAnnouncedToAScreenReader) {
  auto& reader = NewsInfoButton::screenReader();
  // A copy, while reader itself is a reference to the hooks the button uses. They are replaced for
  // this test only.
  const auto saved = reader;
  juce::StringArray announced;
  bool running = true;
  reader = {[&running] { return running; }, [&announced](const juce::String& text) { announced.add(text); }};
  NewsInfoButton button;
  button.setHasNewArrivals(true);
  button.setHasNewArrivals(false);
  running = false;
  button.setHasNewArrivals(true);
  // Put back before the test ends, because the replacement functions refer to local variables.
  reader = saved;
  EXPECT_EQ(announced, juce::StringArray({"New Arrivals"}));
}

}  // namespace
}  // namespace loquen::test
