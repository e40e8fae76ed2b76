// The test grid as a user meets it: real X events from xdotool on the
// window (two clicks on a cell, a typed word, Return, Ctrl+A), and
// snapshots of a selection across rows, a focused cell and an editing cell
// in both themes, written to build/gui-snapshots/table/ for a person to
// look at.

#include "app/panels/table/gui/gui_table_fixture.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

using TableUser = GuiTableFixture;

bool xdotool(const std::string& arguments) {
  return plloquen2::test::RunCommand("xdotool " + arguments).exitCode == 0;
}
bool clickAt(juce::Component& component, juce::Point<int> local) {
  const auto screen = component.localPointToGlobal(local);
  return xdotool("mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click 1");
}

TEST_F(TableUser, TypingAWordIntoACellWithXdotool) {
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  // An empty cell, so that what the model receives is exactly the typed word.
  model.rows[2].note = "";
  box->updateContent();
  GridTextCell* cell = textCell(2, GridModel::note);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(clickAt(*cell, {20, 11}));
  ASSERT_TRUE(pumpUntil([&] { return cell->hasKeyboardFocus(false); }, 3000));
  pumpFor(600);  // far from a double click
  ASSERT_TRUE(clickAt(*cell, {20, 11}));
  ASSERT_TRUE(pumpUntil([&] { return cell->isEditing(); }, 3000));
  ASSERT_TRUE(xdotool("type --delay 30 hello"));
  ASSERT_TRUE(pumpUntil([&] { return cell->getText() == "hello"; }, 3000)) << cell->getText();
  ASSERT_TRUE(xdotool("key Return"));
  ASSERT_TRUE(pumpUntil([&] { return !model.commits.empty(); }, 3000));
  ASSERT_EQ(model.commits.size(), 1u);
  EXPECT_EQ(model.commits[0].row, 2);
  EXPECT_EQ(model.commits[0].columnId, GridModel::note);
  EXPECT_EQ(model.commits[0].text, "hello");
  EXPECT_EQ(box->getAnchorRow(), 3);
  ASSERT_TRUE(pumpUntil([&] { return textCell(3, GridModel::note)->hasKeyboardFocus(false); }, 3000));

  ASSERT_TRUE(xdotool("key ctrl+a"));
  ASSERT_TRUE(pumpUntil([&] { return box->getNumSelectedRows() == 10; }, 3000));
  EXPECT_EQ(box->getSelectedColumns().size(), 4);
  EXPECT_EQ(model.commits.size(), 1u);
}

TEST_F(TableUser, SnapshotsInBothThemes) {
  for (bool dark : {true, false}) {
    look.setDarkMode(dark);
    sendLookAndFeelChangeToAllWindows();
    pumpFor(30);
    const juce::String theme = dark ? "-dark" : "-light";

    box->selectCellsBasedOnModifierKeys(1, GridModel::name, {});
    box->selectCellsBasedOnModifierKeys(4, GridModel::go, juce::ModifierKeys::shiftModifier);
    box->selectCellsBasedOnModifierKeys(6, GridModel::note, juce::ModifierKeys::ctrlModifier);
    pumpFor(30);
    EXPECT_TRUE(writeSnapshot(*box, "grid-selection" + theme, "table").existsAsFile());

    GridTextCell& focused = focusText(2, GridModel::note);
    pumpFor(30);
    EXPECT_TRUE(writeSnapshot(*box, "grid-focused-cell" + theme, "table").existsAsFile());

    key(juce::KeyPress(juce::KeyPress::F2Key));
    type('!');
    ASSERT_TRUE(focused.isEditing());
    pumpFor(30);
    EXPECT_TRUE(writeSnapshot(*box, "grid-editing-cell" + theme, "table").existsAsFile());
    key(juce::KeyPress(juce::KeyPress::escapeKey));
  }
}

}  // namespace
}  // namespace loquen::test
