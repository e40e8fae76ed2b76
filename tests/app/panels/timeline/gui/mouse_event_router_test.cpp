// The mouse event router in a window, driven through the peer: who gets a
// press over clips that want the mouse, clicks only, or nothing; Shift
// drags and clicks; scroll bars, the right button and covered edge bars;
// the wheel; and the cursor following a Shift press without a move.

#include "app/panels/timeline/gui/timeline_panel_fixture.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::test;

const auto kShift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);

struct RouterFixture {
  RouterFixture() : host(panel) {}

  // Points in the timelines' (the layer's and the router's) coordinates.
  void press(juce::Point<float> p, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier) {
    mouse.press(panel.router, p, buttons);
  }
  void drag(juce::Point<float> p) { mouse.drag(panel.router, p); }
  void release(juce::Point<float> p) { mouse.release(panel.router, p); }
  void holdShift() {
    mouse.keys = kShift;
    shift.emplace(kShift);
  }
  // The real pointer too: cursors are asked where the pointer really is.
  void moveTo(juce::Point<float> p) {
    juce::Desktop::setMousePosition(panel.router.localPointToGlobal(p).roundToInt());
    mouse.move(panel.router, p);
  }
  juce::Component* underMouse() const {
    return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
  }

  TimelinePanel panel;
  WindowHost host;
  MouseDriver mouse;
  std::optional<ScopedModifiers> shift;
};

TEST(MouseEventRouter, PressOnAClipThatWantsTheMouse) {
  RouterFixture f;
  const juce::Point<float> onClipA(150, 60);
  EXPECT_FALSE(f.panel.router.hitTest(150, 60));
  f.press(onClipA);
  f.drag({250, 60});
  f.release({250, 60});
  EXPECT_EQ(f.panel.clipA.downs, 1);
  EXPECT_EQ(f.panel.clipA.ups, 1);
  EXPECT_TRUE(f.panel.selectionCalls.empty());
  EXPECT_FALSE(f.panel.selection.has_value());
}

TEST(MouseEventRouter, ShiftDragReachesTheLayerAndShiftClickTheClip) {
  RouterFixture f;
  f.holdShift();
  EXPECT_TRUE(f.panel.router.hitTest(150, 60));

  // A drag draws a time selection across the clip.
  f.press({150, 60});
  f.drag({200, 60});
  f.drag({250, 60});
  f.release({250, 60});
  ASSERT_TRUE(f.panel.selection.has_value());
  EXPECT_EQ(*f.panel.selection, TickRange(f.panel.ticksAt(150), f.panel.ticksAt(250)));
  EXPECT_EQ(f.panel.clipA.downs, 0);

  // A click without movement is cancelled for the layer and delivered to
  // the clip as a press and a release.
  const auto selectionBefore = f.panel.selection;
  const auto callsBefore = f.panel.selectionCalls.size();
  f.press({120, 70});
  f.release({120, 70});
  EXPECT_EQ(f.panel.clipA.downs, 1);
  EXPECT_EQ(f.panel.clipA.ups, 1);
  EXPECT_EQ(f.panel.clipA.lastDown, juce::Point<int>(20, 30));
  EXPECT_TRUE(f.panel.clipA.lastDownMods.isShiftDown());
  EXPECT_EQ(f.panel.selection, selectionBefore);
  EXPECT_EQ(f.panel.selectionCalls.size(), callsBefore);
  EXPECT_EQ(f.panel.layer.getMode(), TimeSelectionLayerBase::modeNone);
}

TEST(MouseEventRouter, TheTimeSelectionToolTakesEverything) {
  RouterFixture f;
  f.panel.toolActive = true;  // the clips answer 0 now
  EXPECT_TRUE(f.panel.router.hitTest(150, 60));
  f.press({120, 60});
  f.drag({180, 60});
  f.drag({480, 60});  // across both clips
  f.release({480, 60});
  EXPECT_EQ(f.panel.selection, TickRange(f.panel.ticksAt(120), f.panel.ticksAt(480)));
  // A click on the band clears the selection and moves the play position.
  f.press({300, 60});
  f.release({300, 60});
  EXPECT_FALSE(f.panel.selection.has_value());
  ASSERT_FALSE(f.panel.playPositionCalls.empty());
  EXPECT_DOUBLE_EQ(f.panel.playPositionCalls.back(), 3.0);
  EXPECT_EQ(f.panel.clipA.downs + f.panel.clipB.downs, 0);
}

TEST(MouseEventRouter, NeverOverAScrollBarNorForTheRightButton) {
  RouterFixture f;
  f.panel.toolActive = true;
  const int barY = f.panel.scrollBar.getY() - TimelinePanel::rulerHeight + 5;
  EXPECT_FALSE(f.panel.router.hitTest(400, barY));
  EXPECT_TRUE(f.panel.router.hitTest(400, 20));
  {
    const ScopedModifiers rightButton(juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE(f.panel.router.hitTest(400, 20));
  }
  f.press({400, 20}, juce::ModifierKeys::rightButtonModifier);
  f.release({400, 20});
  EXPECT_TRUE(f.panel.playPositionCalls.empty());
  EXPECT_TRUE(f.panel.selectionCalls.empty());
}

TEST(MouseEventRouter, EdgeBarsWithoutShiftOnlyWhereNothingCovers) {
  RouterFixture f;
  // A selection from 2 s (x 200, over the plain cover and clip A) to 7 s
  // (x 700, over nothing).
  f.panel.setTimeSelection({seconds(2), seconds(7)}, true);
  ASSERT_TRUE(f.panel.layer.getStartEdgeBar().isVisible());
  EXPECT_EQ(f.panel.layer.getMouseRouting({200, 120}, {}), RoutedMouseTarget::takeUnlessCovered);
  EXPECT_EQ(f.panel.layer.getMouseRouting({200, 120}, kShift), RoutedMouseTarget::takeMouse);

  EXPECT_FALSE(f.panel.router.hitTest(200, 120));  // the plain cover lies there
  EXPECT_FALSE(f.panel.router.hitTest(200, 60));   // clip A wants the mouse
  EXPECT_TRUE(f.panel.router.hitTest(200, 20));    // nothing there
  EXPECT_TRUE(f.panel.router.hitTest(700, 60));
  f.panel.clipA.fixedAnswer = RoutedMouseTarget::notInterested;
  EXPECT_TRUE(f.panel.router.hitTest(200, 60));  // a clip answering 0 does not cover

  // The end edge is dragged from where nothing covers it.
  f.press({700, 20});
  f.drag({650, 20});
  f.drag({600, 20});
  f.release({600, 20});
  EXPECT_EQ(f.panel.selection, TickRange(seconds(2), f.panel.ticksAt(600)));
}

TEST(MouseEventRouter, WheelGoesToTheComponentUnderneath) {
  RouterFixture f;
  f.holdShift();
  ASSERT_TRUE(f.panel.router.hitTest(150, 60));
  f.mouse.wheel(f.panel.router, {150, 60}, 0, -1);
  EXPECT_EQ(f.panel.clipA.wheels, 1);

  // Where nothing lies under the router, its ancestors get it.
  f.panel.toolActive = true;
  ASSERT_TRUE(f.panel.router.hitTest(400, 20));
  f.mouse.wheel(f.panel.router, {400, 20}, 0, -1);
  EXPECT_EQ(f.panel.wheels, 1);
  EXPECT_EQ(f.panel.clipA.wheels + f.panel.clipB.wheels, 1);
}

TEST(MouseEventRouter, ShiftChangesTheCursorWithoutAMove) {
  RouterFixture f;
  f.moveTo({150, 60});
  ASSERT_TRUE(pumpUntil([&] { return f.underMouse() == &f.panel.clipA; }, 2000));

  f.holdShift();
  f.host.getPeer().handleModifierKeysChange();
  EXPECT_TRUE(pumpUntil([&] { return f.underMouse() == &f.panel.router; }, 2000));
  EXPECT_TRUE(f.panel.router.getMouseCursor() == juce::MouseCursor::CrosshairCursor);  // the click target's

  f.shift.reset();
  f.mouse.keys = {};
  f.host.getPeer().handleModifierKeysChange();
  EXPECT_TRUE(pumpUntil([&] { return f.underMouse() == &f.panel.clipA; }, 2000));

  // Over the band with nothing to click the cursor is the layer's I-beam.
  f.panel.toolActive = true;
  f.moveTo({400, 20});
  ASSERT_TRUE(pumpUntil([&] { return f.underMouse() == &f.panel.router; }, 2000));
  EXPECT_TRUE(f.panel.router.getMouseCursor() == juce::MouseCursor::IBeamCursor);
}

TEST(MouseEventRouter, PassThroughChildForwardsToItsReceiver) {
  TestTimelinePanel owner;
  TestClip receiver(owner);
  MouseEventRouter::PassThroughChild child(&receiver);
  receiver.setBounds(0, 0, 100, 100);
  child.setBounds(10, 10, 20, 20);
  owner.addAndMakeVisible(receiver);
  owner.addAndMakeVisible(child);
  child.mouseDown(makeMouseEvent(child, {5, 5}));
  child.mouseUp(makeMouseEvent(child, {5, 5}));
  EXPECT_EQ(receiver.downs, 1);
  EXPECT_EQ(receiver.lastDown, juce::Point<int>(15, 15));
  EXPECT_EQ(receiver.ups, 1);
  receiver.setMouseCursor(juce::MouseCursor::DraggingHandCursor);
  EXPECT_TRUE(child.getMouseCursor() == juce::MouseCursor::DraggingHandCursor);
}

}  // namespace
