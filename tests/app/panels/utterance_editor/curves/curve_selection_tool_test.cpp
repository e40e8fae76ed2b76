/*
 * Drives the selection tool with mouse events, commands and key presses, and reads back the box,
 * the stored curve and the undo history. Press, drag and release on the surface draw a box and
 * capture the curve under it; the same events sent to the box move it, and the release stores the
 * moved values. Delete, Escape and select-all then act on the surface. The scale is 13,500 ticks a
 * pixel, so a frame is 10 pixels wide and an x of 300 is the start of frame 30.
 */
#include "curve_surface_fixture.h"

#include "editor/command_ids.h"

namespace loquen::UtteranceEditorImpl {
namespace {

class CurveSelectionTool : public CurveSurfaceFixture {
 protected:
  // A box over frames 10 to 29 and the whole value axis.
  void makeBox() {
    press({100.0f, 1.0f});
    drag({300.0f, 340.0f});
    release({300.0f, 340.0f});
  }
  bool deleteEnabled() {
    juce::ApplicationCommandInfo info(CommandIds::deleteClips);
    surface.getCommandInfo(CommandIds::deleteClips, info);
    // The surface reports the command's state through a flag that is set when the command is
    // disabled, so a clear flag means enabled.
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  }
};

TEST_F(CurveSelectionTool, DragsFromEveryCornerGiveOneBoxAndAClickGivesNone) {
  press({300.0f, 100.0f});
  drag({500.0f, 150.0f});
  release({500.0f, 150.0f});
  ASSERT_TRUE(selection().isEstablished());
  EXPECT_TRUE(deleteEnabled());
  const CapturedSelection forward = selection().getCapturedSelection();
  const juce::Rectangle<int> bounds = selection().getBox().getBounds();
  // The drag spans y 100 to 150, and the box adds one pixel above and below: top 99, height 52.
  // The captured ranges do not include this margin.
  EXPECT_EQ(bounds, juce::Rectangle<int>(300, 99, 200, 52));
  EXPECT_EQ(forward.sourceTimeRange, TickRange(300 * 13'500, 500 * 13'500));

  press({500.0f, 150.0f});
  drag({300.0f, 100.0f});
  release({300.0f, 100.0f});
  EXPECT_EQ(selection().getCapturedSelection().sourceTimeRange, forward.sourceTimeRange);
  EXPECT_EQ(selection().getCapturedSelection().sourceValueRange, forward.sourceValueRange);
  EXPECT_EQ(selection().getBox().getBounds(), bounds);

  // A press and release without a drag gives no box, and the one drawn before disappears.
  press({400.0f, 120.0f});
  release({400.0f, 120.0f});
  EXPECT_FALSE(selection().isBoxShown());
  EXPECT_FALSE(deleteEnabled());
}

TEST_F(CurveSelectionTool, MovingRightShiftsTheValuesAndClearsTheOldPlace) {
  // Stores the base curve as the edited one, so that the old place holds values the move can
  // clear.
  ASSERT_TRUE(freezeCurve(sentence(), toInt(CurveKind::kPitch), {&undo(), nullptr}));
  makeBox();
  const FrameCurve before = edited();
  onBox(&juce::MouseListener::mouseDown, {110.0f, 170.0f});
  onBox(&juce::MouseListener::mouseDrag, {310.0f, 170.0f});
  // The drag is 200 pixels, so 200 * 13,500 = 2,700,000 ticks are added to both ends. The box
  // follows during the drag, before the release stores the values.
  EXPECT_EQ(selection().getBoxTimeRange(), TickRange(300 * 13'500, 500 * 13'500)) << "0.1 s, 20 frames";
  onBox(&juce::MouseListener::mouseUp, {310.0f, 170.0f});
  EXPECT_EQ(undo().getUndoDescription(), "Change Pitch");
  const FrameCurve after = edited();
  // Frames next to the box edges (10, 11, 28 to 31 and 48 to 51) are left unchecked.
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(i);
    if (i >= 12 && i <= 27) EXPECT_TRUE(std::isnan(after[i])) << "the old place inside the value span";
    if (i >= 32 && i <= 47) EXPECT_NEAR(after[i], baseAt(i - 20), 1e-3);
    if (i >= 52) EXPECT_NEAR(after[i], before[i], 1e-3);
  }
  EXPECT_TRUE(selection().isEstablished()) << "the box stays at its new place";
  // Clearing the old place and writing the new one are one step, so a single undo brings the old
  // values back.
  undo().undo();
  EXPECT_NEAR(edited()[20], baseAt(20), 1e-3);
}

TEST_F(CurveSelectionTool, ShiftKeepsOneAxisAndAltFitsTheValues) {
  makeBox();
  const ValueRange values = selection().getBoxValueRange();
  onBox(&juce::MouseListener::mouseDown, {110.0f, 170.0f});
  // The offset from the press is 140 across and 30 down, so the vertical part is dropped and the
  // box goes from x 100 to 240.
  onBox(&juce::MouseListener::mouseDrag, {250.0f, 200.0f}, juce::ModifierKeys::shiftModifier);
  EXPECT_EQ(selection().getBoxValueRange(), values) << "the horizontal move is the larger";
  EXPECT_EQ(selection().getBox().getX(), 240);
  // The axis is chosen again at each drag event, from the whole offset since the press: now 10
  // across and 70 up. The earlier horizontal move is taken back.
  onBox(&juce::MouseListener::mouseDrag, {120.0f, 100.0f}, juce::ModifierKeys::shiftModifier);
  EXPECT_EQ(selection().getBox().getX(), 100) << "now the vertical one is";
  EXPECT_NE(selection().getBoxValueRange(), values);

  press({100.0f, 1.0f});
  drag({300.0f, 340.0f});
  // The pointer does not move between these two drags, so the modifier alone changes the value
  // range.
  drag({300.0f, 340.0f}, juce::ModifierKeys::altModifier);
  const ValueRange fitted = selection().getCapturedSelection().sourceValueRange;
  // The frames starting in [1,350,000, 4,050,000): 10 to 29 of the ramp.
  EXPECT_DOUBLE_EQ(fitted.getStart(), baseAt(10));
  EXPECT_DOUBLE_EQ(fitted.getEnd(), nextAbove(baseAt(29)));
}

TEST_F(CurveSelectionTool, DeleteEscapeAndSelectAll) {
  surface.setToolId(Surface::drawToolId);
  // The axis has 100 pixels a unit, so y 150 stores high() - 1.5.
  stroke({0.0f, 150.0f}, {1400.0f, 150.0f});
  surface.setToolId(Surface::selectionToolId);
  // A box below the drawn values: nothing to delete, a step all the same.
  press({100.0f, 250.0f});
  drag({300.0f, 340.0f});
  release({300.0f, 340.0f});
  const int steps = undo().getNumberOfUnitsTakenUpByStoredCommands();
  ASSERT_TRUE(surface.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::deleteClips)));
  EXPECT_GT(undo().getNumberOfUnitsTakenUpByStoredCommands(), steps);
  EXPECT_FALSE(selection().isBoxShown());
  EXPECT_NEAR(edited()[20], high() - 1.5, 1e-3);

  makeBox();
  ASSERT_TRUE(surface.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::deleteClips)));
  EXPECT_TRUE(std::isnan(edited()[20]));
  EXPECT_NEAR(edited()[40], high() - 1.5, 1e-3);

  makeBox();
  // The return value tells whether the key was used: plain Escape hides the box and is consumed.
  EXPECT_TRUE(surface.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
  EXPECT_FALSE(selection().isBoxShown());
  EXPECT_FALSE(surface.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));

  ASSERT_TRUE(surface.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::selectAll)));
  EXPECT_TRUE(selection().isEstablished());
  EXPECT_EQ(selection().getBoxTimeRange(), TickRange(0, kFrames * kCurveFrameTicks));
  EXPECT_DOUBLE_EQ(selection().getBoxValueRange().getStart(), baseAt(0));
  // The synthesised curve disappearing drops the box.
  project.processor.synthesisValues.clear();
  surface.utteranceTimeseriesChanged(sentence(), CurveKind::kPitch);
  EXPECT_FALSE(selection().isBoxShown());
}

TEST_F(CurveSelectionTool, TooltipShowsAfterStillnessDuringTheDragOnly) {
  juce::uint32 now = 5'000;
  juce::Point<int> pointer(200, 200);
  // The clock and the pointer are read from these locals by reference, so changing them steers the
  // timer callback without waiting.
  surface.millisecondCounter = [&] { return now; };
  surface.pointerPosition = [&] { return pointer; };
  press({100.0f, 100.0f});
  EXPECT_EQ(selection().getTooltip(), "alt: " + TRANS("Auto Range"));
  EXPECT_TRUE(selection().isTimerRunning());
  // The clock advances after each callback, so the sixth one sees 5 * 123 = 615 ms and the call
  // after the loop sees 738 ms.
  for (int tick = 0; tick < 6; ++tick, now += 123) selection().timerCallback();
  EXPECT_FALSE(selection().isTipShown()) << "615 ms after the first move";
  selection().timerCallback();
  EXPECT_TRUE(selection().isTipShown()) << "738 ms";
  pointer += {13, 0};
  selection().timerCallback();
  EXPECT_FALSE(selection().isTipShown()) << "a move of more than 12 pixels";
  release({100.0f, 100.0f});
  EXPECT_FALSE(selection().isTimerRunning());
  EXPECT_TRUE(selection().getTooltip().isEmpty());
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
