// The 64-bit virtual viewport without a window: scroll-bar layout passes,
// clamped positions at the ends of an hour at the highest zoom, wheel and
// keys, and which content changes lay the view out again.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "panels/timeline/virtual_viewport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace loquen;
using loquen::test::makeMouseEvent;

// Every fixture gives its viewport this bar thickness, so the expected sizes below can be derived
// from it: a 200 by 100 view with one horizontal bar has 200 by 86 left for content.
constexpr int kThickness = 14;
// An hour at 10,000 px/s.
constexpr juce::int64 kHourAtHighestZoom = 36'000'000;

// Records what the viewport reports through its visible-area callback: how often it was called and
// the last area passed. Tests that count calls compare with an earlier reading, because setting up
// a fixture can already raise the count.
class CountingViewport : public VirtualViewport {
 public:
  void visibleAreaChanged(const Rect64& area) override {
    ++areaChanges;
    lastArea = area;
  }
  int areaChanges = 0;
  Rect64 lastArea;
};

// A parent that records the wheel events its children pass up.
struct WheelParent : juce::Component {
  // The event is not handed on to the base class, so the count is exactly the number of wheel
  // events the viewport declined.
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
  int wheels = 0;
};

struct Fixture {
  // The content gets its virtual size last, after it has been attached. The viewport therefore has
  // to lay itself out again in response to that change, and the tests read the result without
  // pumping the message loop.
  Fixture(int width, int height, juce::int64 contentWidth, juce::int64 contentHeight) {
    parent.addAndMakeVisible(viewport);
    viewport.setScrollBarThickness(kThickness);
    viewport.setBounds(0, 0, width, height);
    viewport.setViewedContent(&content);
    content.setVirtualSize(contentWidth, contentHeight);
  }
  // Members are destroyed in reverse order, content before viewport, so the viewport must let go
  // of the content while both still exist.
  ~Fixture() { viewport.setViewedContent(nullptr); }

  // Calls the viewport's handler directly. `from` only sets which component the event claims to
  // come from; null means the viewport itself.
  void wheel(float dx, float dy, juce::ModifierKeys mods = {}, juce::Component* from = nullptr) {
    juce::MouseWheelDetails details{};
    details.deltaX = dx;
    details.deltaY = dy;
    auto& source = from != nullptr ? *from : static_cast<juce::Component&>(viewport);
    viewport.mouseWheelMove(makeMouseEvent(source, {10, 10}, mods), details);
  }

  WheelParent parent;
  CountingViewport viewport;
  VirtualViewportContent content;
};

TEST(VirtualViewport, ScrollBarLayoutPasses) {
  // Showing one bar can make the other necessary. Content of 201 by 100 in a 200 by 100 view needs
  // the horizontal bar, which leaves 86 rows for 100, so the vertical bar appears too. At a
  // content height of 86 the rows just fit and the vertical bar stays hidden.
  const struct {
    const char* name;
    int width, height;
    juce::int64 contentWidth, contentHeight;
    bool horizontal, vertical;
  } cases[] = {
      {"no room for bars: narrow", kThickness, 300, kHourAtHighestZoom, 1000, false, false},
      {"no room for bars: low", 300, kThickness, kHourAtHighestZoom, 1000, false, false},
      {"content exactly as large", 200, 100, 200, 100, false, false},
      {"one pixel wider: both bars after the passes", 200, 100, 201, 100, true, true},
      {"one pixel wider, low enough for the bar", 200, 100, 201, 100 - kThickness, true, false},
      {"one pixel higher: both bars", 200, 100, 200, 101, true, true},
      {"an hour at the highest zoom", 600, 200, kHourAtHighestZoom, 150, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.width, c.height, c.contentWidth, c.contentHeight);
    EXPECT_EQ(f.viewport.isHorizontalScrollBarShown(), c.horizontal);
    EXPECT_EQ(f.viewport.isVerticalScrollBarShown(), c.vertical);
    const auto holder = f.viewport.getContentHolder().getBounds();
    // A vertical bar costs width and a horizontal bar costs height, so each flag affects the
    // opposite dimension.
    EXPECT_EQ(holder.getWidth(), c.width - (c.vertical ? kThickness : 0));
    EXPECT_EQ(holder.getHeight(), c.height - (c.horizontal ? kThickness : 0));
    // The content component never exceeds the visible area.
    EXPECT_LE(f.content.getWidth(), holder.getWidth());
    EXPECT_LE(f.content.getHeight(), holder.getHeight());
  }
}

TEST(VirtualViewport, PositionsClampAtBothEnds) {
  for (const juce::int64 contentWidth : {juce::int64{1000}, kHourAtHighestZoom}) {
    SCOPED_TRACE(contentWidth);
    Fixture f(200, 100, contentWidth, 50);
    ASSERT_TRUE(f.viewport.isHorizontalScrollBarShown());
    ASSERT_FALSE(f.viewport.isVerticalScrollBarShown());
    // No vertical bar is shown, so the full 200 pixels are visible and the last position is 800
    // for a width of 1000, or 35,999,800 for the hour.
    const auto last = contentWidth - 200;

    // With the largest 64-bit value, adding the view width before clamping would overflow.
    f.viewport.setViewPosition(std::numeric_limits<juce::int64>::max(), 0);
    EXPECT_EQ(f.viewport.getViewPosition(), Point64(last, 0));
    EXPECT_EQ(f.content.getVirtualBounds().getX(), -last);
    EXPECT_EQ(f.viewport.getViewArea().getWidth(), 200);
    EXPECT_DOUBLE_EQ(f.viewport.getHorizontalScrollBar().getCurrentRangeStart(), static_cast<double>(last));
    // The component itself stays as small as the view, however large its virtual width is.
    EXPECT_EQ(f.content.getWidth(), 200);

    f.viewport.setViewPosition(last / 2, 0);
    EXPECT_EQ(f.viewport.getViewPosition().x, last / 2);
    // The area is 50 high, not 86, because it ends where the content ends.
    EXPECT_EQ(f.viewport.lastArea, Rect64(last / 2, 0, 200, 50));

    f.viewport.setViewPosition(-5, -5);
    EXPECT_EQ(f.viewport.getViewPosition(), Point64(0, 0));
  }
}

TEST(VirtualViewport, ScrollBarMovesTheView) {
  Fixture f(200, 100, kHourAtHighestZoom, 50);
  // The view settles on a whole pixel, so the fraction is dropped. The position is polled while
  // messages are pumped because the bar reports its move asynchronously.
  f.viewport.getHorizontalScrollBar().setCurrentRangeStart(30'000'000.4);
  ASSERT_TRUE(loquen::test::pumpUntil([&] { return f.viewport.getViewPosition().x == 30'000'000; }));
  EXPECT_EQ(f.content.getVirtualBounds().getX(), -30'000'000);
}

TEST(VirtualViewport, WheelScrolling) {
  const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
  const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
  // Starting in the middle leaves room to scroll either way, so no horizontal result is affected
  // by clamping.
  const juce::int64 start = kHourAtHighestZoom / 2;
  // A delta of 1 is worth 14 steps of 16 pixels, or 224, and 0.5 gives 112. Negative deltas
  // increase the position. A wheel event from a bar neither moves the view here nor reaches the
  // parent.
  const struct {
    const char* name;
    float dx, dy;
    juce::ModifierKeys mods;
    bool fromBar;
    juce::int64 expectedX, expectedY;
    int passedUp;
  } cases[] = {
      {"a notch scrolls 14 single steps", 0, -1, {}, false, start, 224, 0},
      {"a tiny delta still moves one pixel", 0, -0.0001f, {}, false, start, 1, 0},
      {"a horizontal delta", 0.5f, 0, {}, false, start - 112, 0, 0},
      {"Shift turns a vertical wheel sideways", 0, -1, shift, false, start + 224, 0, 0},
      {"both deltas at once", 1, -1, {}, false, start - 224, 224, 0},
      {"Ctrl passes up untouched", 0, -1, ctrl, false, start, 0, 1},
      {"a bar's own wheel is the bar's", 0, -1, {}, true, start, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(200, 100, kHourAtHighestZoom, 1000);
    ASSERT_TRUE(f.viewport.isVerticalScrollBarShown());
    f.viewport.setViewPosition(start, 0);
    f.wheel(c.dx, c.dy, c.mods, c.fromBar ? &f.viewport.getVerticalScrollBar() : nullptr);
    EXPECT_EQ(f.viewport.getViewPosition(), Point64(c.expectedX, c.expectedY));
    EXPECT_EQ(f.parent.wheels, c.passedUp);
  }
  EXPECT_EQ(VirtualViewport::wheelDeltaToPixels(0.0f), 0);
  // 0.00001 of 224 pixels would round to nothing, so any nonzero delta gives at least one pixel
  // with its sign kept, while zero stays zero.
  EXPECT_EQ(VirtualViewport::wheelDeltaToPixels(-0.00001f), -1);
}

TEST(VirtualViewport, WheelWithoutBarsOnlyWhereAllowed) {
  Fixture f(200, 100, kHourAtHighestZoom, 50);
  // The last flag lets the view scroll sideways with its bar hidden. The content is only 50 high
  // and cannot move vertically, so the vertical wheel moves it horizontally.
  f.viewport.setScrollBarsShown(false, false, false, true);
  ASSERT_FALSE(f.viewport.isHorizontalScrollBarShown());
  f.wheel(0, -1);
  EXPECT_EQ(f.viewport.getViewPosition().x, 224);
  f.viewport.setScrollBarsShown(false, false, false, false);
  f.wheel(0, -1);
  EXPECT_EQ(f.viewport.getViewPosition().x, 224);
  // Only the second event reaches the parent; the first was used up by scrolling.
  EXPECT_EQ(f.parent.wheels, 1);
}

TEST(VirtualViewport, KeysGoToTheBars) {
  Fixture f(200, 100, kHourAtHighestZoom, 50);  // horizontal bar only
  f.viewport.setViewPosition(1000, 0);
  // Returns whether the viewport used the key, and checks the position after giving the bar time
  // to report its move.
  const auto pressAndSettle = [&](const juce::KeyPress& key, juce::int64 expectedX) {
    const bool used = f.viewport.keyPressed(key);
    loquen::test::pumpUntil([&] { return f.viewport.getViewPosition().x == expectedX; }, 1000);
    EXPECT_EQ(f.viewport.getViewPosition().x, expectedX) << key.getTextDescription();
    return used;
  };
  EXPECT_TRUE(pressAndSettle(juce::KeyPress(juce::KeyPress::rightKey), 1016));
  // Up goes to the horizontal bar while the vertical one is hidden.
  EXPECT_TRUE(pressAndSettle(juce::KeyPress(juce::KeyPress::upKey), 1000));
  // An arrow key moves one step of 16 pixels, while End goes to the last position, the content
  // width less the 200 visible pixels.
  EXPECT_TRUE(pressAndSettle(juce::KeyPress(juce::KeyPress::endKey), kHourAtHighestZoom - 200));
  EXPECT_FALSE(pressAndSettle(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0),
                              kHourAtHighestZoom - 200));
  EXPECT_FALSE(f.viewport.keyPressed(juce::KeyPress('a')));
}

TEST(VirtualViewport, TransformChangesLayOutAgainPlainMovesDoNot) {
  Fixture f(200, 100, 150, 40);
  ASSERT_FALSE(f.viewport.isHorizontalScrollBarShown());
  const int before = f.viewport.areaChanges;

  f.content.setTopLeftPosition(5, 5);
  f.content.setSize(20, 20);
  EXPECT_EQ(f.viewport.areaChanges, before);

  // Scaled twice as large the content no longer fits: a bar appears and
  // the visible area is the transformed one.
  f.content.setTransform(juce::AffineTransform::scale(2.0f));
  // The doubled content is 300 by 80. Its width exceeds 200, but its height still fits the 86 rows
  // left above the bar, and the whole change is reported once.
  EXPECT_EQ(f.viewport.areaChanges, before + 1);
  EXPECT_TRUE(f.viewport.isHorizontalScrollBarShown());
  EXPECT_EQ(f.viewport.lastArea.getWidth(), 200);
  f.viewport.setViewPosition(1000, 0);
  // The limit is measured in transformed pixels: 300 less 200 leaves 100.
  EXPECT_EQ(f.viewport.getViewPosition().x, 100);
  EXPECT_EQ(f.content.getVirtualBounds().getX(), -50);  // half of the transformed shift
  EXPECT_FALSE(f.viewport.isVerticalScrollBarShown());
}

TEST(VirtualViewport, NoContent) {
  // Built without the fixture, which always attaches a content. With none, any requested position
  // falls back to the origin and the holder fills the whole viewport.
  CountingViewport viewport;
  viewport.setBounds(0, 0, 200, 100);
  viewport.setViewPosition(50, 50);
  EXPECT_EQ(viewport.getViewPosition(), Point64(0, 0));
  EXPECT_EQ(viewport.getContentHolder().getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
  EXPECT_FALSE(viewport.isHorizontalScrollBarShown());
}

}  // namespace
