// The time ruler with its selection handles and the time-selection layer,
// in a window and driven through the peer, with the test panel as owner:
// clicks, drags, Shift-clicks, handle and edge drags, collapsing, the end
// time as a limit, narrow selections, and edge bars that draw nothing.
// The scrolled cases run at the highest zoom near the end of the hour.

#include "app/panels/timeline/gui/timeline_panel_fixture.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::test;

const auto kShift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);

struct SelectionFixture {
  explicit SelectionFixture(double pixelsPerSecond = 100.0, int edgeColourId = TimelinePanel::edgeColourId)
      : panel(pixelsPerSecond, edgeColourId) {
    lookAndFeel.setColour(TimelinePanel::bandColourId, juce::Colour(0x6033a0ff));
    lookAndFeel.useProbeColours({TimelinePanel::edgeColourId, TimeSelectionRulerBase::handleColourId});
    panel.setLookAndFeel(&lookAndFeel);
    host = std::make_unique<WindowHost>(panel);
  }
  ~SelectionFixture() {
    host.reset();
    panel.setLookAndFeel(nullptr);
  }

  // A press, moves in steps and a release on `component`.
  void dragOn(juce::Component& component, float from, float to, float y) {
    mouse.press(component, {from, y});
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) mouse.drag(component, {from + (to - from) * i / steps, y});
    mouse.release(component, {to, y});
  }
  void clickOn(juce::Component& component, float x, float y) {
    mouse.press(component, {x, y});
    mouse.release(component, {x, y});
  }
  void shiftClickOn(juce::Component& component, float x, float y) {
    const ScopedModifiers held(kShift);
    mouse.keys = kShift;
    clickOn(component, x, y);
    mouse.keys = {};
  }
  int rulerWidth(TickRange range) { return panel.ruler.timeToX(range.getEnd()) - panel.ruler.timeToX(range.getStart()); }

  TestLookAndFeel lookAndFeel;
  TimelinePanel panel;
  std::unique_ptr<WindowHost> host;
  MouseDriver mouse;
};

TEST(TimeSelectionRuler, ClicksAndDrags) {
  SelectionFixture f;
  auto& ruler = f.panel.ruler;

  // A click moves the play position and nothing else.
  f.clickOn(ruler, 250, 10);
  ASSERT_EQ(f.panel.playPositionCalls.size(), 1u);
  EXPECT_DOUBLE_EQ(f.panel.playPositionCalls[0], 2.5);
  EXPECT_TRUE(f.panel.selectionCalls.empty());

  // A drag within a pixel selects nothing.
  f.mouse.press(ruler, {300, 10});
  f.mouse.drag(ruler, {301, 10});
  f.mouse.release(ruler, {301, 10});
  EXPECT_TRUE(f.panel.selectionCalls.empty());

  // A drag selects and moves playback to the start; beyond the end time it
  // stops there.
  f.panel.endTime = seconds(5);
  f.dragOn(ruler, 300, 700, 10);
  ASSERT_TRUE(f.panel.selection.has_value());
  EXPECT_EQ(*f.panel.selection, TickRange(seconds(3), seconds(5)));
  EXPECT_FALSE(f.panel.selectionCalls.back().keepPlayPosition);
  EXPECT_EQ(f.panel.playPosition, seconds(3));
  EXPECT_TRUE(ruler.getStartHandle().isVisible());
  EXPECT_EQ(ruler.getStartHandle().getBounds(), juce::Rectangle<int>(300, 0, 5, 17));
  EXPECT_EQ(ruler.getEndHandle().getBounds(), juce::Rectangle<int>(495, 0, 5, 17));
}

TEST(TimeSelectionRuler, ShiftClicksExtendTheSelection) {
  SelectionFixture f;
  auto& ruler = f.panel.ruler;
  // Without a selection: from the play position to the click.
  f.panel.playPosition = seconds(1);
  f.shiftClickOn(ruler, 400, 10);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(1), seconds(4)));
  EXPECT_TRUE(f.panel.selectionCalls.back().keepPlayPosition);
  EXPECT_TRUE(f.panel.playPositionCalls.empty());

  // With one: from its end farther from the click.
  f.shiftClickOn(ruler, 150, 10);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(1.5), seconds(4)));
  f.shiftClickOn(ruler, 600, 10);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(1.5), seconds(6)));

  // One pixel from the anchor still gives two pixels, on the click's side.
  for (const float x : {301.0f, 299.0f, 300.0f}) {
    SCOPED_TRACE(x);
    f.panel.selection.reset();
    f.panel.playPosition = ruler.xToTime(300);
    f.shiftClickOn(ruler, x, 10);
    ASSERT_TRUE(f.panel.selection.has_value());
    EXPECT_EQ(f.rulerWidth(*f.panel.selection), 2);
    EXPECT_EQ(ruler.timeToX(x < 300 ? f.panel.selection->getEnd() : f.panel.selection->getStart()), 300);
  }
}

TEST(TimeSelectionRuler, HandlesMoveTheEndsAndCollapse) {
  SelectionFixture f;
  auto& ruler = f.panel.ruler;
  f.panel.setTimeSelection({seconds(2), seconds(4)}, true);
  auto& endHandle = ruler.getEndHandle();
  ASSERT_TRUE(endHandle.isVisible());
  ASSERT_EQ(endHandle.getBounds(), juce::Rectangle<int>(395, 0, 5, 17));

  // The end handle, pressed 2 px into it, dragged to 5 s: its last pixel
  // follows the pointer.
  f.dragOn(ruler, 397, 498, 8);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(2), seconds(5)));
  // The start handle, pressed 1 px into it, dragged to 1 s.
  f.dragOn(ruler, 201, 101, 8);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(1), seconds(5)));

  // Dragged onto the start handle and released: no selection.
  f.dragOn(ruler, 497, 98, 8);
  EXPECT_FALSE(f.panel.selection.has_value());
  EXPECT_TRUE(f.panel.selectionCalls.back().range.isEmpty());
  EXPECT_FALSE(endHandle.isVisible());
  EXPECT_FALSE(ruler.getStartHandle().isVisible());
  EXPECT_TRUE(endHandle.getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor);
}

TEST(TimeSelectionRuler, DragsAtTheHighestZoomNearTheEnd) {
  SelectionFixture f(kHighestPixelsPerSecond);
  auto& ruler = f.panel.ruler;
  f.panel.scrollTo(std::numeric_limits<juce::int64>::max());
  const auto viewX = f.panel.rulerViewport.getViewPosition().x;
  ASSERT_GT(viewX, 35'990'000);
  EXPECT_EQ(ruler.getTimelineOffset(), -viewX);
  const int endX = ruler.timeToX(kHourTicks);
  ASSERT_LT(endX, 800);

  f.dragOn(ruler, 300, 790, 10);
  ASSERT_TRUE(f.panel.selection.has_value());
  EXPECT_EQ(f.panel.selection->getEnd(), kHourTicks);
  EXPECT_EQ(f.panel.selection->getStart(), ruler.xToTime(300));
  EXPECT_EQ(f.panel.selection->getStart(), seconds((viewX + 300) / kHighestPixelsPerSecond));

  f.clickOn(ruler, 100, 10);
  EXPECT_NEAR(f.panel.playPositionCalls.back(), (viewX + 100) / kHighestPixelsPerSecond, 1e-9);
}

TEST(TimeSelectionLayer, DrawsAndResizesTheSelection) {
  SelectionFixture f;
  auto& router = f.panel.router;
  // A drag within a pixel makes nothing; beyond the end time it stops there.
  f.mouse.press(router, {400, 20});
  f.mouse.drag(router, {401, 20});
  f.mouse.release(router, {401, 20});
  EXPECT_TRUE(f.panel.selectionCalls.empty());
  f.panel.endTime = seconds(6);
  f.dragOn(router, 400, 780, 20);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(4), seconds(6)));
  ASSERT_TRUE(f.panel.layer.getEndEdgeBar().isVisible());
  EXPECT_EQ(f.panel.layer.getStartEdgeBar().getBounds(), juce::Rectangle<int>(397, 0, 7, 176));
  EXPECT_EQ(f.panel.layer.getEndEdgeBar().getBounds(), juce::Rectangle<int>(596, 0, 7, 176));

  // The start edge (grabbed 2 px right of the edge) dragged to 3 s.
  f.dragOn(router, 402, 302, 20);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(3), seconds(6)));
  EXPECT_TRUE(f.panel.selectionCalls.back().keepPlayPosition);

  // A Shift-click on the band extends it like the ruler's.
  f.shiftClickOn(router, 500, 20);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(3), seconds(5)));

  // The end edge dragged onto the start: released, the selection is gone.
  const int clearsBefore = f.panel.clearCalls;
  f.dragOn(router, 500, 301, 20);
  EXPECT_FALSE(f.panel.selection.has_value());
  EXPECT_EQ(f.panel.clearCalls, clearsBefore + 1);

  // A click on the band clears the selection and moves the play position.
  f.panel.setTimeSelection({seconds(2), seconds(5)}, true);
  f.clickOn(router, 420, 20);
  EXPECT_FALSE(f.panel.selection.has_value());
  EXPECT_DOUBLE_EQ(f.panel.playPositionCalls.back(), 4.2);
}

TEST(TimeSelectionLayer, ScrolledAtTheHighestZoom) {
  SelectionFixture f(kHighestPixelsPerSecond);
  f.panel.toolActive = true;
  f.panel.scrollTo(35'990'000);  // x 0 is 3599 s
  ASSERT_EQ(f.panel.layer.getScrollOffset(), 35'990'000);
  f.panel.endTime = seconds(3599.05);
  f.dragOn(f.panel.router, 100, 700, 60);
  EXPECT_EQ(f.panel.selection, TickRange(seconds(3599.01), seconds(3599.05)));
  EXPECT_EQ(f.panel.layer.getStartEdgeBar().getX(), 100 - 3);
  EXPECT_EQ(f.panel.ruler.getStartHandle().getX(), 100);
}

// The layer's image in the window at its bounds.
juce::Image layerImage(TimelinePanel& panel) {
  return panel.createComponentSnapshot(panel.layer.getBounds(), true, 1.0f);
}

TEST(TimeSelectionLayer, NarrowSelectionsAndInvisibleEdgeBars) {
  {
    SelectionFixture f;
    // Narrower than 2 px: no handles, no edge bars, the band still drawn.
    f.panel.setTimeSelection({seconds(2), seconds(2) + 270'000}, true);
    EXPECT_FALSE(f.panel.ruler.getStartHandle().isVisible());
    EXPECT_FALSE(f.panel.layer.getStartEdgeBar().isVisible());
    EXPECT_FALSE(f.panel.layer.getEndEdgeBar().isVisible());
    const auto image = layerImage(f.panel);
    EXPECT_NE(image.getPixelAt(200, 10), image.getPixelAt(201, 10));
    EXPECT_EQ(image.getPixelAt(201, 10), image.getPixelAt(50, 10));
    EXPECT_EQ(f.panel.layer.getMouseRouting({200, 10}, {}), RoutedMouseTarget::takeMouse);

    // With colour 1097 the edge lines fall on the first and the last pixel.
    f.panel.setTimeSelection({seconds(2), seconds(7)}, true);
    const auto lines = layerImage(f.panel);
    const auto edge = TestLookAndFeel::probeColour(TimelinePanel::edgeColourId);
    EXPECT_EQ(lines.getPixelAt(200, 10), edge);
    EXPECT_EQ(lines.getPixelAt(699, 10), edge);
    EXPECT_NE(lines.getPixelAt(201, 10), edge);
  }
  {
    // Colour id 0: the bars draw nothing but still take the pointer.
    SelectionFixture f(100.0, 0);
    f.panel.setTimeSelection({seconds(2), seconds(7)}, true);
    const auto image = layerImage(f.panel);
    EXPECT_EQ(image.getPixelAt(200, 10), image.getPixelAt(300, 10));
    EXPECT_EQ(f.panel.layer.getMouseRouting({200, 10}, {}), RoutedMouseTarget::takeUnlessCovered);
    EXPECT_TRUE(f.panel.layer.getRoutedMouseCursor({200, 10}, {}) == juce::MouseCursor::LeftRightResizeCursor);
    f.dragOn(f.panel.router, 200, 100, 10);
    EXPECT_EQ(f.panel.selection, TickRange(seconds(1), seconds(7)));
  }
}

}  // namespace
