// The editable text cell with real peer events: the first click selects, the
// second edits; typing replaces, F2 edits at the end, Return commits and moves
// down, Escape reverts, losing the focus commits except while the box
// updates or the model suppresses it; its own undo while editing.

#include "app/panels/table/gui/gui_table_fixture.h"
#include "editor/command_ids.h"

namespace loquen::test {
namespace {

using TextCell = GuiTableFixture;

TEST_F(TextCell, TypingALetterReplacesTheTextAndReturnCommitsAndMovesDown) {
  GridTextCell& cell = focusText(2);
  EXPECT_FALSE(cell.isEditing());
  EXPECT_EQ(cell.getText(), "row 2");
  type('x');
  EXPECT_TRUE(cell.isEditing());
  EXPECT_EQ(cell.getText(), "x");
  type('y');
  EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::returnKey)));
  // The size is asserted before the elements are read, because indexing an empty commits vector
  // would be undefined. A size of exactly one also shows that moving on after Return adds no
  // second commit.
  ASSERT_EQ(model.commits.size(), 1u);
  EXPECT_EQ(model.commits[0].row, 2);
  EXPECT_EQ(model.commits[0].text, "xy");
  EXPECT_EQ(box->getAnchorRow(), 3);
  EXPECT_FALSE(cell.isEditing());
}

TEST_F(TextCell, ANonTextKeyThatChangesNothingLeavesTheCellUnedited) {
  GridTextCell& cell = focusText(1);
  key(juce::KeyPress(juce::KeyPress::F3Key));
  pumpFor(50);
  EXPECT_FALSE(cell.isEditing());
  EXPECT_TRUE(cell.getHighlightedRegion().isEmpty());
  EXPECT_EQ(cell.getText(), "row 1");
  EXPECT_TRUE(model.commits.empty());
}

TEST_F(TextCell, F2EditsAtTheEndAndEscapeRestoresTheStoredText) {
  GridTextCell& cell = focusText(1);
  EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::F2Key)));
  EXPECT_TRUE(cell.isEditing());
  type('!');
  EXPECT_EQ(cell.getText(), "row 1!");
  key(juce::KeyPress(juce::KeyPress::escapeKey));
  EXPECT_FALSE(cell.isEditing());
  EXPECT_EQ(cell.getText(), "row 1");
  EXPECT_TRUE(model.commits.empty());
  EXPECT_FALSE(key(juce::KeyPress(juce::KeyPress::escapeKey))) << "outside edit mode Escape goes to the parents";
}

TEST_F(TextCell, LosingTheFocusCommits) {
  focusText(1);
  type('a');
  // The click lands in another row and another column on purpose. The commit must still name row 1
  // and the name column, so it has to be addressed to the cell that loses the focus and not to the
  // new anchor.
  click(*textCell(4, GridModel::note));
  ASSERT_EQ(model.commits.size(), 1u);
  EXPECT_EQ(model.commits[0].row, 1);
  EXPECT_EQ(model.commits[0].columnId, GridModel::name);
  EXPECT_EQ(model.commits[0].text, "a");
  EXPECT_EQ(model.rows[1].name, "a");
}

TEST_F(TextCell, NoCommitWhileTheBoxUpdatesOrTheModelSuppressesIt) {
  GridTextCell& last = focusText(7);
  type('a');
  // Shrinking to seven rows leaves rows 0 to 6, so the row being edited no longer exists when its
  // cell loses the focus. A commit at that point would name row 7, past the end of the model.
  model.rows.resize(7);
  box->updateContent();
  pumpFor(20);
  EXPECT_FALSE(last.hasKeyboardFocus(false));
  EXPECT_TRUE(model.commits.empty());

  GridTextCell& cell = focusText(2);
  type('b');
  // The flag is set after the typing, so that the cell is already editing and the loss of focus is
  // the step that has to respect it.
  cell.suppressCommit = true;
  click(*textCell(4));
  EXPECT_TRUE(model.commits.empty());
  EXPECT_EQ(cell.getText(), "row 2") << "the cell shows its stored text again";
  cell.suppressCommit = false;
}

TEST_F(TextCell, TheSecondClickStartsEditingAtTheClickPosition) {
  GridTextCell& cell = focusText(3);
  EXPECT_FALSE(cell.isEditing());
  // The point is inside the text, so the caret must land strictly between the first and the last
  // position. The two bounds below rule out a cell that starts editing but puts the caret at the
  // start or at the end whatever the click position.
  const juce::Point<float> at{20.0f, 11.0f};
  click(cell, at);
  EXPECT_TRUE(cell.isEditing());
  EXPECT_EQ(cell.getCaretPosition(), cell.getTextIndexAt(20, 11));
  EXPECT_GT(cell.getCaretPosition(), 0);
  EXPECT_LT(cell.getCaretPosition(), cell.getTotalNumChars());
}

TEST_F(TextCell, APressOnASelectedRowSelectsOnRelease) {
  box->selectCellsBasedOnModifierKeys(2, 1, {});
  box->selectCellsBasedOnModifierKeys(4, 1, juce::ModifierKeys::shiftModifier);
  GridTextCell* cell = textCell(3, GridModel::note);
  mouse.press(*cell, {10, 11});
  // Row 3 lies inside the selected rows 2 to 4, so the press alone must leave all three selected.
  // The release then reduces the selection to the one cell and moves the anchor column from 1 to
  // note.
  EXPECT_EQ(box->getNumSelectedRows(), 3);
  mouse.release(*cell, {10, 11});
  pumpFor(20);
  EXPECT_EQ(box->getNumSelectedRows(), 1);
  EXPECT_EQ(box->getAnchorColumnId(), GridModel::note);
}

TEST_F(TextCell, ARightClickOnASelectionKeepsItAndReachesTheModel) {
  box->selectCellsBasedOnModifierKeys(2, 1, {});
  box->selectCellsBasedOnModifierKeys(4, 1, juce::ModifierKeys::shiftModifier);
  mouse.press(*textCell(3), {10, 11}, juce::ModifierKeys::rightButtonModifier);
  mouse.release(*textCell(3), {10, 11});
  pumpFor(20);
  EXPECT_EQ(box->getNumSelectedRows(), 3);
  ASSERT_FALSE(model.clicks.empty());
  EXPECT_EQ(model.clicks.back(), (GridModel::At{3, GridModel::name}));
}

TEST_F(TextCell, UndoWhileEditingIsTheCellsOwn) {
  GridTextCell& cell = focusText(1);
  auto info = [&](int id) {
    juce::ApplicationCommandInfo result(id);
    cell.getCommandInfo(id, result);
    return result;
  };
  juce::Array<juce::CommandID> listed;
  cell.getAllCommands(listed);
  EXPECT_TRUE(listed.isEmpty()) << "not editing: the commands go to the next target";

  key(juce::KeyPress(juce::KeyPress::F2Key));
  // The array is reused without clearing. The comparison below therefore also relies on the
  // earlier call having added nothing.
  cell.getAllCommands(listed);
  EXPECT_EQ(listed, juce::Array<juce::CommandID>({CommandIds::cut, CommandIds::copy, CommandIds::paste,
                                                   CommandIds::deleteClips, CommandIds::selectAll, CommandIds::undo,
                                                   CommandIds::redo}));
  EXPECT_NE(info(CommandIds::undo).flags & juce::ApplicationCommandInfo::isDisabled, 0) << "nothing to undo yet";
  type('q');
  type('r');
  pumpFor(300);  // the text editor closes its typing transaction after 200 ms
  EXPECT_EQ(info(CommandIds::undo).flags & juce::ApplicationCommandInfo::isDisabled, 0);
  // How many undo steps the typing makes is not fixed here, so the loop stops as soon as the
  // stored text is back and gives up after three steps.
  for (int step = 0; step < 3 && cell.getText() != "row 1"; ++step)
    EXPECT_TRUE(cell.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::undo)));
  EXPECT_EQ(cell.getText(), "row 1");
  EXPECT_TRUE(model.commits.empty());
  EXPECT_TRUE(cell.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::selectAll)));
  EXPECT_EQ(cell.getHighlightedRegion(), juce::Range<int>(0, 5));
}

TEST_F(TextCell, TheFocusedCellSurvivesScrollingOutOfView) {
  model.rows.resize(60);
  box->updateContent();
  GridTextCell& cell = focusText(0);
  // The safe pointer turns null if the component is deleted, so the check below detects a
  // destroyed cell instead of comparing a dangling address. Scrolling by 22 * 40 = 880 pixels puts
  // row 40 at the top, far from row 0.
  juce::Component::SafePointer<juce::Component> kept(&cell);
  box->getViewport().setViewPosition(0, 22 * 40);
  pumpFor(20);
  EXPECT_EQ(kept.getComponent(), &cell);
  EXPECT_EQ(box->getCellComponent(GridModel::name, 0), &cell);
}

}  // namespace
}  // namespace loquen::test
