// Button cells: Return on a focused toggle cell clicks it unless the key
// mappings take Return, the square variant's geometry, a press on the
// button itself leaves the selection alone, and the outline of focused and
// selected cells.

#include "app/panels/table/gui/gui_table_fixture.h"

namespace loquen::test {
namespace {

using ButtonCell = GuiTableFixture;

// A margin of 2 on each side leaves 22 - 4 = 18 for the button's side, centred at (60 - 18) / 2 =
// 21; for width 61 the 21.5 rounds down to 21. A cell narrower than it is high, 20 by 40, limits
// only the width, so the button becomes 16 by 36 and is not square.
TEST(SquareButtonCell, A60By22CellPutsAn18By18ButtonAt21And2) {
  GridModel model(1);
  struct Case {
    int width, height;
    juce::Rectangle<int> button;
  };
  for (const Case& c : {Case{60, 22, {21, 2, 18, 18}}, Case{61, 22, {21, 2, 18, 18}}, Case{22, 22, {2, 2, 18, 18}},
                        Case{20, 40, {2, 2, 16, 36}}}) {
    GridGoCell cell(&model);
    cell.setSize(c.width, c.height);
    EXPECT_EQ(cell.getButton().getBounds(), c.button) << c.width << "x" << c.height;
  }
  // The plain variant keeps the same margin but fills the width: 60 - 4 = 56.
  GridToggleCell toggle(&model);
  toggle.setSize(60, 22);
  EXPECT_EQ(toggle.getButton().getBounds(), juce::Rectangle<int>(2, 2, 56, 18));
}

TEST_F(ButtonCell, ReturnOnAFocusedToggleCellClicksIt) {
  auto* toggle = cell(2, GridModel::on);
  ASSERT_NE(toggle, nullptr);
  clickToFocus(*toggle, 2, GridModel::on, {1.0f, 1.0f});  // on the cell's edge, outside the button
  // Read before the key press, because the click flips this value in the model.
  const bool before = model.rows[2].on;
  EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::returnKey)));
  // The click may arrive through the message loop after the key press has returned, so the test
  // waits for it.
  ASSERT_TRUE(pumpUntil([&] { return !model.buttonClicks.empty(); }, 2000));
  EXPECT_EQ(model.buttonClicks[0], (GridModel::At{2, GridModel::on}));
  EXPECT_NE(model.rows[2].on, before);
  EXPECT_EQ(box->getAnchorRow(), 2) << "Return clicked the button instead of moving";
}

// A command on the Return key.
struct ReturnCommand : juce::ApplicationCommandTarget {
  int performed = 0;
  // Ends the command chain at this target.
  juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
  void getAllCommands(juce::Array<juce::CommandID>& ids) override { ids.add(4712); }
  void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo& info) override {
    info.setInfo("Return Command", "", "Test", 0);
    // Registering the target with a command manager turns this default into an actual key mapping,
    // which the box then consults.
    info.addDefaultKeypress(juce::KeyPress::returnKey, {});
  }
  bool perform(const InvocationInfo&) override {
    ++performed;
    return true;
  }
};

TEST_F(ButtonCell, KeyMappingsThatTakeReturnComeFirst) {
  juce::ApplicationCommandManager commands;
  ReturnCommand target;
  commands.registerAllCommandsForTarget(&target);
  // Names the target directly, so the manager does not have to find it from the focused component.
  commands.setFirstCommandTarget(&target);
  box->keyMappings = commands.getKeyMappings();
  auto* toggle = cell(2, GridModel::on);
  clickToFocus(*toggle, 2, GridModel::on, {1.0f, 1.0f});
  EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::returnKey)));
  EXPECT_TRUE(pumpUntil([&] { return target.performed == 1; }, 2000));
  // Gives a late button click time to arrive; without the wait, the empty list would prove little.
  pumpFor(30);
  EXPECT_TRUE(model.buttonClicks.empty());
  // The box belongs to the fixture and outlives the local command manager, so its pointer to the
  // mappings is cleared first.
  box->keyMappings = nullptr;
  commands.setFirstCommandTarget(nullptr);
}

TEST_F(ButtonCell, APressOnTheButtonItselfDoesNotChangeTheSelection) {
  box->selectCell(0, GridModel::name);
  auto* go = dynamic_cast<GridGoCell*>(cell(3, GridModel::go));
  ASSERT_NE(go, nullptr);
  // The point is relative to the button, not to the cell, so the press misses the cell's margin.
  click(go->getButton(), {5.0f, 5.0f});
  EXPECT_EQ(model.buttonClicks, (std::vector<GridModel::At>{{3, GridModel::go}}));
  EXPECT_EQ(box->getNumSelectedRows(), 1);
  EXPECT_TRUE(box->isRowSelected(0));
}

TEST_F(ButtonCell, ADisabledCellsButtonIsDisabledAndReturnMovesOn) {
  model.disabledRow = 4;
  // Makes the box bring its cells up to date with the changed disabledRow before the button is
  // examined.
  box->updateContent();
  auto* toggle = dynamic_cast<GridToggleCell*>(cell(4, GridModel::on));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->getButton().isEnabled());
  clickToFocus(*toggle, 4, GridModel::on, {1.0f, 1.0f});
  EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::returnKey)));
  pumpFor(30);
  EXPECT_TRUE(model.buttonClicks.empty());
  // With no button to click, Return falls back to moving the anchor down, from row 4 to 5.
  EXPECT_EQ(box->getAnchorRow(), 5);
}

TEST_F(ButtonCell, FocusedCellsHaveAThickOutlineAndSelectedCellsAThinOne) {
  look.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
  box->selectCellsBasedOnModifierKeys(1, GridModel::note, {});
  // Shift extends the selection to row 2 while the focus stays on row 1, which gives one focused
  // cell and one that is only selected.
  box->selectCellsBasedOnModifierKeys(2, GridModel::note, juce::ModifierKeys::shiftModifier);
  auto* focused = cell(1, GridModel::note);
  auto* selectedOnly = cell(2, GridModel::note);
  auto* unselected = cell(3, GridModel::note);
  // Focus may sit in a child of the cell, hence the true, and it must have arrived before the
  // snapshot is taken.
  ASSERT_TRUE(pumpUntil([&] { return focused->hasKeyboardFocus(true); }, 2000));
  auto image = [](juce::Component& c) { return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f); };
  const juce::Image f = image(*focused), s = image(*selectedOnly), u = image(*unselected);
  // Samples the left edge halfway down, clear of the top and bottom outlines. Red at x 1 means at
  // least two pixels; red at x 0 but not at x 1 means exactly one.
  EXPECT_EQ(f.getPixelAt(1, 10), juce::Colours::red) << "two pixels of outline";
  EXPECT_EQ(s.getPixelAt(0, 10), juce::Colours::red);
  EXPECT_NE(s.getPixelAt(1, 10), juce::Colours::red) << "one pixel of outline";
  EXPECT_NE(u.getPixelAt(0, 10), juce::Colours::red);
}

}  // namespace
}  // namespace loquen::test
