// The curve rows in the real editor's sentence panel on a synthesised
// sentence of the test voice (flat 200 Hz): every curve tab in both themes
// with a drawn stroke and a selection box, the status text while drawing,
// the freeze and reset commands through the editor's command manager, and
// the undo of a box move, which brings the box and the pitch tab back.

#include "curve_editor_fixture.h"

#include <cmath>

namespace loquen::test {
namespace {

class CurveEditorWindow : public CurveEditorFixture {};

// Runs the same stroke and box on each tab, once per theme. The points are fractions of the
// surface's own value range, because the kinds have different axes.
TEST_F(CurveEditorWindow, EveryCurveTabInBothThemesWithAStrokeAndABox) {
  for (const bool dark : {false, true}) {
    // The editor takes its theme from the setting (0 dark, 1 light).
    config.getStore().setInt("color_mode", dark ? 0 : 1);
    // Writing the setting does not restyle components that already exist; this call passes the
    // change down the component tree.
    editor->sendLookAndFeelChange();
    for (const int tab : {volumeTab, pitchTab, alphaTab, huskinessTab}) {
      SCOPED_TRACE(tab);
      showTab(tab);
      auto& row = curveRow(tab);
      ASSERT_TRUE(row.isVisible());
      Surface& surface = row.getEditorComponent();
      const auto axis = surface.getValueRange();
      const double middle = (axis.getStart() + axis.getEnd()) / 2.0;
      // A stroke across the first half, pending (the red mark) while pressed.
      panel().selectTool(1);
      // On an axis from 4.0 to 7.4 the stroke starts at 5.7, climbs to about 6.27 and falls to
      // about 5.28, so it stays clear of both ends.
      mouse.press(surface, surfacePoint(surface, 0.10, middle));
      mouse.drag(surface, surfacePoint(surface, 0.35, middle + (axis.getEnd() - middle) / 3.0));
      mouse.drag(surface, surfacePoint(surface, 0.60, middle - (middle - axis.getStart()) / 4.0));
      pumpFor(30);
      const juce::String theme = dark ? "dark" : "light";
      // Taken before the release, since the pending mark exists only during the gesture.
      writeSnapshot(*editor, "tab" + juce::String(tab) + "-" + theme + "-drawing", "utterance_editor");
      mouse.release(surface, surfacePoint(surface, 0.60, middle - (middle - axis.getStart()) / 4.0));
      // The release is what commits the stroke, as an undo step named after the kind.
      EXPECT_EQ(processor->getUndoManager().getUndoDescription(),
                "Change " + UtteranceEditorImpl::getCurveKindName(surface.getKind()));
      // A box over the stroke's second half.
      panel().selectTool(0);
      // The corners lie an eighth of the axis inside its ends, and the box runs on to 0.70 s, past
      // the stroke's end at 0.60 s.
      mouse.press(surface, surfacePoint(surface, 0.40, axis.getEnd() - (axis.getEnd() - axis.getStart()) / 8.0));
      mouse.drag(surface, surfacePoint(surface, 0.70, axis.getStart() + (axis.getEnd() - axis.getStart()) / 8.0));
      mouse.release(surface, surfacePoint(surface, 0.70, axis.getStart() + (axis.getEnd() - axis.getStart()) / 8.0));
      ASSERT_NE(surface.getSelectionTool(), nullptr);
      EXPECT_TRUE(surface.getSelectionTool()->isEstablished());
      pumpFor(30);
      writeSnapshot(*editor, "tab" + juce::String(tab) + "-" + theme + "-box", "utterance_editor");
      // Leaves no box behind for the next tab or for the second theme.
      surface.getSelectionTool()->clearSelection();
    }
    processor->getUndoManager().undo();
  }
}

TEST_F(CurveEditorWindow, TheStatusTextFollowsThePointerWhileDrawing) {
  showTab(pitchTab);
  panel().selectTool(1);
  Surface& surface = pitchSurface();
  // Called directly, so the result depends on the given point alone and not on where the real
  // pointer is. 0.2 s reads as 00:00.200.
  surface.getTool().showValueAt(surface, surfacePoint(surface, 0.2, std::log(440.0)));
  EXPECT_EQ(statusText(), "00:00.200, 440.0Hz [A4+00]");
  mouse.move(surface, {surface.getWidth() + 50.0f, 10.0f});
}

TEST_F(CurveEditorWindow, FreezeAndResetAreEnabledOnlyWhenTheyCanAct) {
  showTab(pitchTab);
  Surface& surface = pitchSurface();
  // Asks the surface itself for the command's state; a command counts as active when the disabled
  // flag is not set.
  const auto active = [&](juce::CommandID id) {
    juce::ApplicationCommandInfo info(id);
    surface.getCommandInfo(id, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  };
  EXPECT_TRUE(active(CommandIds::freezeParameter)) << "no edited curve yet, a base curve";
  EXPECT_FALSE(active(CommandIds::resetParameter));
  EXPECT_FALSE(active(CommandIds::deleteClips)) << "the selection tool without a box";
  const auto perform = [&](juce::CommandID id) {
    return surface.perform(juce::ApplicationCommandTarget::InvocationInfo(id));
  };
  // Freezing copies the base curve into the edited one, which gives the reset below something to
  // remove.
  EXPECT_TRUE(perform(CommandIds::freezeParameter));
  EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Freeze Pitch");
  // Frame 20 is at 0.1 s, at 5 ms a frame. The tolerance of 0.05 in natural log allows about 190
  // to 210 Hz.
  EXPECT_NEAR(editedPitch()[20], std::log(200.0), 0.05) << "the flat 200 Hz of the test voice";
  EXPECT_TRUE(active(CommandIds::resetParameter));
  EXPECT_TRUE(perform(CommandIds::resetParameter));
  EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Reset Pitch");
  EXPECT_TRUE(editedPitch().empty());
  EXPECT_FALSE(active(CommandIds::resetParameter));
  // Counts the stored units instead of reading the description, which would still say "Reset
  // Pitch" if a second, empty reset were recorded.
  const int steps = processor->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands();
  perform(CommandIds::resetParameter);
  EXPECT_EQ(processor->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), steps) << "nothing to reset";
}

// The tool numbers used here are 0 for selection, 1 for the pen, 2 for the line and 4 for time
// selection.
TEST_F(CurveEditorWindow, CursorsRoutingAndTheMenu) {
  showTab(pitchTab);
  Surface& surface = pitchSurface();
  const auto& cursors = editor->getEditingCursors();
  const juce::Point<float> inside(200.0f, surface.getHeight() / 2.0f);
  // Hands the event straight to the surface, so the modifiers are exactly those given, whatever
  // the keyboard's state.
  const auto moveWith = [&](juce::ModifierKeys mods) { surface.mouseMove(makeMouseEvent(surface, inside, mods)); };
  panel().selectTool(1);
  moveWith({});
  EXPECT_TRUE(surface.getMouseCursor() == cursors.pen);
  moveWith(juce::ModifierKeys::ctrlModifier);
  EXPECT_TRUE(surface.getMouseCursor() == cursors.eraser) << "Ctrl shows the eraser";
  panel().selectTool(2);
  moveWith({});
  EXPECT_TRUE(surface.getMouseCursor() == cursors.line);
  panel().selectTool(0);
  moveWith(juce::ModifierKeys::ctrlModifier);
  EXPECT_TRUE(surface.getMouseCursor() == cursors.eraser) << "the selection tool without a box";
  moveWith({});
  EXPECT_TRUE(surface.getMouseCursor() == juce::MouseCursor::NormalCursor);

  // The router stands aside (2) unless the time-selection tool is on or
  // Shift is held over the surface itself.
  EXPECT_EQ(surface.getMouseRouting(inside.roundToInt(), {}), 2);
  EXPECT_EQ(surface.getMouseRouting(inside.roundToInt(), juce::ModifierKeys::shiftModifier), 0);
  panel().selectTool(4);
  EXPECT_EQ(surface.getMouseRouting(inside.roundToInt(), {}), 0);
  panel().selectTool(0);

  // A right click opens the menu of "Freeze Parameter" and "Reset Parameter".
  mouse.press(surface, inside, juce::ModifierKeys::rightButtonModifier);
  mouse.release(surface, inside);
  // dismissAllActiveMenus() returns true only if a menu was open, so this one call both waits for
  // the menu and closes it.
  EXPECT_TRUE(pumpUntil([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 3000)) << "no menu opened";
  // Relies on the history having been cleared at the end of SetUp.
  EXPECT_FALSE(processor->getUndoManager().canUndo()) << "a right click edits nothing";
}

// Drags the top edge of a box that has 200 Hz at its middle, and checks that the low edge holds
// while the curve inside follows the stretch.
TEST_F(CurveEditorWindow, TheBorderStretchesTheSelectionAndANewClipSelectionDropsIt) {
  showTab(pitchTab);
  Surface& surface = pitchSurface();
  const auto axis = surface.getValueRange();
  const double span = axis.getEnd() - axis.getStart();
  // A box from 0.1 s to 0.5 s, its low edge a tenth of the axis below 200 Hz.
  const double low = std::log(200.0) - span / 10.0;
  mouse.press(surface, surfacePoint(surface, 0.1, std::log(200.0) + span / 10.0));
  mouse.drag(surface, surfacePoint(surface, 0.5, low));
  mouse.release(surface, surfacePoint(surface, 0.5, low));
  auto* tool = surface.getSelectionTool();
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->isEstablished());
  const auto before = tool->getBoxValueRange();
  // The top edge dragged up by a tenth of the surface: the low edge stays.
  auto& border = tool->getBox().getBorder();
  // One pixel below the top and halfway across, so the press takes the top edge and not a corner.
  const juce::Point<float> top(border.getWidth() / 2.0f, 1.0f);
  // A tenth of the surface's height is about a tenth of the axis: the box grows from a fifth of
  // the axis to about three tenths.
  const float up = surface.getHeight() / 10.0f;
  mouse.press(border, top);
  mouse.drag(border, top + juce::Point<float>(0.0f, -up / 2.0f));
  mouse.drag(border, top + juce::Point<float>(0.0f, -up));
  mouse.release(border, top);
  const auto after = tool->getBoxValueRange();
  // The low edge may be off by one pixel, which is 1 / scale in value units; the top has to cover
  // at least half of the drag.
  EXPECT_NEAR(after.getStart(), before.getStart(), 1.0 / surface.getValueScale());
  EXPECT_GT(after.getEnd(), before.getEnd() + 0.5 * up / surface.getValueScale());
  ASSERT_EQ(processor->getUndoManager().getUndoDescription(), "Change Pitch");
  // 200 Hz, a tenth of the axis above the low edge, moves up with the stretch.
  const auto stretched = editedPitch();
  // Guards the index below. Frame 50 is at 0.25 s, well inside the box's 0.1 s to 0.5 s.
  ASSERT_GT(stretched.size(), 50u);
  EXPECT_GT(stretched[50], std::log(200.0) + 0.01);

  editor->setSelectedClips({});
  pumpFor(20);
  EXPECT_FALSE(tool->isBoxShown()) << "a new clip selection drops the box";
}

TEST_F(CurveEditorWindow, ZoomedValuesScrollWithTheWheelOverTheCurve) {
  showTab(pitchTab);
  auto& row = curveRow(pitchTab);
  Surface& surface = row.getEditorComponent();
  const int fitted = surface.getHeight();
  // The lower scale limit is the base of the zoom. Four times that should make the surface about
  // four times as high; the wait asks for more than three, which leaves room for rounding.
  panel().setVerticalScale(row.getScaleLimits().getStart() * 4.0, juce::sendNotificationSync);
  ASSERT_TRUE(pumpUntil([&] { return surface.getHeight() > 3 * fitted; }, 3000)) << "the zoom reaches the row";
  auto& viewport = row.getViewport();
  const int before = viewport.getViewPositionY();
  // The zoomed surface is higher than the viewport, so the wheel point is taken at the viewport's
  // middle and converted; a fixed surface point could be scrolled out of view.
  const auto over = surface.getLocalPoint(&viewport, juce::Point<int>(300, viewport.getHeight() / 2)).toFloat();
  // A negative delta scrolls down, so the view position has to grow.
  mouse.wheel(surface, over, 0.0f, -0.4f);
  ASSERT_TRUE(pumpUntil([&] { return viewport.getViewPositionY() != before; }, 3000));
  EXPECT_GT(viewport.getViewPositionY(), before) << "down the axis";
  EXPECT_EQ(panel().getScrollRange().getStart(), viewport.getViewPositionY()) << "the panel's scroll bar follows";
}

// Moves a box, leaves the pitch tab, then undoes and redoes. Undo has to restore the curve, the
// box and the tab together.
TEST_F(CurveEditorWindow, UndoOfAMoveBringsTheBoxAndThePitchTabBack) {
  showTab(pitchTab);
  Surface& surface = pitchSurface();
  // A box from 0.1 s to 0.5 s over the 200 Hz of the voice.
  const auto axis = surface.getValueRange();
  const double span = axis.getEnd() - axis.getStart();
  // The box covers half of the axis. With the kind table's 4.007 to 7.473 it spans about 4.43 to
  // 6.16; a sixth higher it ends at 6.74, still below the top, so the axis does not limit the
  // move.
  mouse.press(surface, surfacePoint(surface, 0.1, std::log(200.0) + span / 4.0));
  mouse.drag(surface, surfacePoint(surface, 0.5, std::log(200.0) - span / 4.0));
  mouse.release(surface, surfacePoint(surface, 0.5, std::log(200.0) - span / 4.0));
  auto* tool = surface.getSelectionTool();
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->isEstablished());
  const auto boxTime = tool->getBoxTimeRange();
  const auto boxValue = tool->getBoxValueRange();
  // Moved up by a sixth of the axis through the box itself.
  auto& box = tool->getBox();
  // The middle of the box keeps the press away from the border, where a drag would stretch instead
  // of move.
  const juce::Point<float> inside(box.getWidth() / 2.0f, box.getHeight() / 2.0f);
  const float up = static_cast<float>(surface.getHeight()) / 6.0f;
  mouse.press(box, inside);
  mouse.drag(box, inside + juce::Point<float>(0.0f, -up / 2.0f));
  mouse.drag(box, inside + juce::Point<float>(0.0f, -up));
  mouse.release(box, inside);
  ASSERT_EQ(processor->getUndoManager().getUndoDescription(), "Change Pitch");
  const auto movedValue = tool->getBoxValueRange();
  EXPECT_GT(movedValue.getStart(), boxValue.getStart());
  // The drag is purely vertical, so the time range must stay exactly equal.
  EXPECT_EQ(tool->getBoxTimeRange(), boxTime);
  EXPECT_FALSE(editedPitch().empty());

  // Another tab has to be showing before the undo, or the check that the pitch tab returns would
  // prove nothing.
  showTab(volumeTab);
  ASSERT_TRUE(processor->getUndoManager().undo());
  pumpFor(50);
  EXPECT_EQ(panel().getCurrentTab(), pitchTab) << "the tab comes back";
  EXPECT_TRUE(editedPitch().empty()) << "the curve first";
  // Fetched again, so the checks do not depend on undo keeping the same tool object.
  tool = surface.getSelectionTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->isBoxShown()) << "the selection replayed last leaves the box";
  EXPECT_EQ(tool->getBoxTimeRange(), boxTime);
  // Compared without a tolerance: the box must return with its earlier values, not with values
  // worked back from pixels.
  EXPECT_EQ(tool->getBoxValueRange(), boxValue);

  // Redo has to bring back the moved box and the edited curve, not the state before the move.
  ASSERT_TRUE(processor->getUndoManager().redo());
  pumpFor(50);
  tool = surface.getSelectionTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->isBoxShown());
  EXPECT_EQ(tool->getBoxValueRange(), movedValue);
  EXPECT_FALSE(editedPitch().empty());
  writeSnapshot(*editor, "pitch-box-after-redo", "utterance_editor");
}

}  // namespace
}  // namespace loquen::test
