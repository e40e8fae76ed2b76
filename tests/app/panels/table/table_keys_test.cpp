// The box's spreadsheet keys: row and column moves, Shift ranges, Return,
// Ctrl+A, and the key mappings before everything.

#include "app/panels/table/table_fixture.h"
#include "app/ui/test_look_and_feel.h"

namespace loquen::test {
namespace {

// A view of exactly 100 pixels below the header, on 20 rows.
struct Keys : TableFixture {
  // A page is the number of whole rows that fit: 100 / 22 gives 4. Page Down from row 3 therefore
  // goes to 7, and from row 18 it stops at the last row, 19, instead of 22.
  Keys() : TableFixture(20, 420, 24 + 100) {}
};

struct RowKeyCase {
  const char* name;
  int start;
  int code;
  juce::ModifierKeys mods;
  int expected;
};

TEST_F(Keys, RowKeysMoveTheAnchorAndCollapseTheSelection) {
  ASSERT_EQ(box->getViewport().getViewHeight(), 100);
  const std::vector<RowKeyCase> cases = {
      {"down", 3, juce::KeyPress::downKey, {}, 4},
      {"up", 3, juce::KeyPress::upKey, {}, 2},
      {"up at the top", 0, juce::KeyPress::upKey, {}, 0},
      {"page down moves a view of rows", 3, juce::KeyPress::pageDownKey, {}, 7},
      {"page up", 10, juce::KeyPress::pageUpKey, {}, 6},
      {"page down at the end", 18, juce::KeyPress::pageDownKey, {}, 19},
      {"home", 10, juce::KeyPress::homeKey, {}, 0},
      {"end", 3, juce::KeyPress::endKey, {}, 19},
      {"ctrl up", 10, juce::KeyPress::upKey, ctrl, 0},
      {"ctrl down", 3, juce::KeyPress::downKey, ctrl, 19},
      {"return", 3, juce::KeyPress::returnKey, {}, 4},
      {"shift return", 3, juce::KeyPress::returnKey, shift, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    press(c.start, 2);
    // This leaves the anchor on the start row and the cursor on the next one, so each case also
    // shows which of the two the move counts from. For Down from 3 the cursor is on 4, and the
    // expected 4 is one below the anchor; counting from the cursor would give 5.
    press(c.start == 19 ? 18 : c.start + 1, 2, shift);  // a range that the move collapses
    EXPECT_TRUE(key(c.code, c.mods));
    EXPECT_EQ(box->getAnchorRow(), c.expected);
    EXPECT_EQ(box->getCursorRow(), c.expected);
    EXPECT_EQ(rows(), juce::Array<int>({c.expected}));
    EXPECT_EQ(box->getAnchorColumnId(), 2);
  }
}

TEST_F(Keys, ReturnAtTheEndsKeepsTheAnchorAndCollapsesTheSelection) {
  press(19, 1);
  press(17, 1, shift);
  // The anchor has no row to move to, but the key is still consumed and the range 17 to 19 shrinks
  // to row 19.
  EXPECT_TRUE(key(juce::KeyPress::returnKey));
  EXPECT_EQ(box->getAnchorRow(), 19);
  EXPECT_EQ(rows(), juce::Array<int>({19}));

  press(0, 1);
  press(2, 1, shift);
  EXPECT_TRUE(key(juce::KeyPress::returnKey, shift));
  EXPECT_EQ(box->getAnchorRow(), 0);
  EXPECT_EQ(rows(), juce::Array<int>({0}));

  EXPECT_FALSE(key(juce::KeyPress::returnKey, ctrl)) << "Ctrl+Return is left to others";
  EXPECT_FALSE(key('x'));
}

TEST(KeysInSmallView, PageDownInAViewSmallerThanARowMovesOne) {
  GridModel model(20);
  auto box = model.makeBox();
  // No whole row fits in 10 pixels, and 10 / 22 rounds down to 0. The step has to be at least 1,
  // or Page Down would do nothing here.
  box->setSize(420, 24 + 10);
  box->selectCellsBasedOnModifierKeys(3, 1, {});
  EXPECT_TRUE(box->keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey)));
  EXPECT_EQ(box->getAnchorRow(), 4);
}

TEST_F(Keys, ShiftRowKeysExtendFromTheAnchor) {
  press(5, 1);
  EXPECT_TRUE(key(juce::KeyPress::downKey, shift));
  EXPECT_TRUE(key(juce::KeyPress::downKey, shift));
  EXPECT_EQ(rows(), juce::Array<int>({5, 6, 7}));
  EXPECT_EQ(box->getAnchorRow(), 5);
  EXPECT_EQ(box->getCursorRow(), 7);
  // The range runs from the anchor to the cursor and is not added to the old one. When the cursor
  // jumps from 7 to 0, rows 6 and 7 drop out and rows 0 to 5 remain.
  EXPECT_TRUE(key(juce::KeyPress::homeKey, shift));
  EXPECT_EQ(rows(), juce::Array<int>({0, 1, 2, 3, 4, 5}));
}

TEST_F(Keys, ColumnKeysStopAtTheEnds) {
  press(2, 1);
  press(4, 1, shift);
  EXPECT_TRUE(key(juce::KeyPress::tabKey, shift));
  EXPECT_EQ(box->getAnchorColumnId(), 1) << "Shift+Tab stays on the first column";
  EXPECT_EQ(rows(), juce::Array<int>({2})) << "an open Shift range of rows collapses";
  EXPECT_TRUE(key(juce::KeyPress::tabKey));
  EXPECT_TRUE(key(juce::KeyPress::rightKey));
  EXPECT_TRUE(key(juce::KeyPress::tabKey));
  EXPECT_EQ(box->getAnchorColumnId(), 4);
  EXPECT_TRUE(key(juce::KeyPress::tabKey));
  EXPECT_EQ(box->getAnchorColumnId(), 4) << "Tab stays on the last column";
  // Ctrl+Left jumps from the last column straight to the first, and leaves row 2 as the one
  // selected row for the Ctrl press that follows.
  EXPECT_TRUE(key(juce::KeyPress::leftKey, ctrl));
  EXPECT_EQ(box->getAnchorColumnId(), 1);

  // Shift+Right widens the columns from the anchor; the rows stay.
  press(3, 1, ctrl);
  EXPECT_TRUE(key(juce::KeyPress::rightKey, shift));
  EXPECT_TRUE(key(juce::KeyPress::rightKey, shift));
  EXPECT_EQ(columns(), juce::Array<int>({1, 2, 3}));
  EXPECT_EQ(box->getCursorColumnId(), 3);
  EXPECT_TRUE(key(juce::KeyPress::rightKey, juce::ModifierKeys(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier)));
  EXPECT_EQ(columns(), juce::Array<int>({1, 2, 3, 4}));
  EXPECT_EQ(rows(), juce::Array<int>({2, 3}));
}

TEST_F(Keys, CtrlASelectsEveryRowAndVisibleColumn) {
  box->getHeader()->setColumnVisible(GridModel::go, false);
  press(6, 2);
  EXPECT_TRUE(key('a', ctrl));
  // The total range alone would allow gaps. Together with the size of 20 it proves that every row
  // is selected.
  EXPECT_EQ(box->getSelectedRows().getTotalRange(), juce::Range<int>(0, 20));
  EXPECT_EQ(box->getSelectedRows().size(), 20);
  EXPECT_EQ(columns(), juce::Array<int>({1, 2, 4}));
  EXPECT_EQ(box->getCursorColumnId(), 4);
  // Selecting everything moves the cursor column to the last visible column, but row 6, pressed
  // before, stays the last row selected.
  EXPECT_EQ(box->getLastRowSelected(), 6);
}

TEST(KeysWithoutRows, AnEmptyModelConsumesNoNavigationKey) {
  GridModel model(0);
  auto box = model.makeBox();
  box->setSize(300, 100);
  // Row 0 does not exist in an empty model, so this press must select nothing. The keys below then
  // return false, which leaves them to the parent components.
  box->selectCellsBasedOnModifierKeys(0, 1, {});
  EXPECT_TRUE(box->getUsedRowComponents().empty());
  EXPECT_TRUE(box->getSelectedRows().isEmpty());
  for (int code : {juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::pageDownKey,
                   juce::KeyPress::homeKey, juce::KeyPress::endKey, juce::KeyPress::tabKey,
                   juce::KeyPress::returnKey, juce::KeyPress::rightKey})
    EXPECT_FALSE(box->keyPressed(juce::KeyPress(code))) << code;
}

// A command target with one command on the Down key.
struct DownCommand : juce::ApplicationCommandTarget {
  bool enabled = true;
  int performed = 0;
  // A null next target ends the chain, so a command is answered here or not at all.
  juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
  void getAllCommands(juce::Array<juce::CommandID>& ids) override { ids.add(4711); }
  void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo& info) override {
    info.setInfo("Down Command", "", "Test", 0);
    // Registering the target turns this default key into a mapping in the manager's key mapping
    // set, which the box is then given.
    info.addDefaultKeypress(juce::KeyPress::downKey, {});
    info.setActive(enabled);
  }
  bool perform(const InvocationInfo&) override {
    ++performed;
    return true;
  }
};

TEST_F(Keys, AKeyMappedToAnEnabledCommandGoesToTheCommandFirst) {
  TestLookAndFeel look;
  box->setLookAndFeel(&look);
  juce::ApplicationCommandManager commands;
  DownCommand target;
  commands.registerAllCommandsForTarget(&target);
  commands.setFirstCommandTarget(&target);
  box->keyMappings = commands.getKeyMappings();
  press(3, 1);

  EXPECT_TRUE(key(juce::KeyPress::downKey));
  // Key mappings invoke their command asynchronously, so the count rises after messages have been
  // pumped and not during the key press.
  pumpUntil([&] { return target.performed == 1; }, 2000);
  EXPECT_EQ(target.performed, 1);
  EXPECT_EQ(box->getAnchorRow(), 3);

  target.enabled = false;
  commands.commandStatusChanged();
  EXPECT_TRUE(key(juce::KeyPress::downKey));
  EXPECT_EQ(box->getAnchorRow(), 4) << "a disabled command leaves the key to the navigation";
  // Pumping gives a wrongly queued command time to arrive before the count is checked again.
  pumpFor(20);
  EXPECT_EQ(target.performed, 1);
  // The mappings belong to the local command manager, and the look is local too, while the box
  // lives on in the fixture. The box must let go of both before this body ends.
  box->keyMappings = nullptr;
  commands.setFirstCommandTarget(nullptr);
  box->setLookAndFeel(nullptr);
}

}  // namespace
}  // namespace loquen::test
