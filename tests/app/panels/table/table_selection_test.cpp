// The box's two-dimensional selection: presses on cells with and without
// Ctrl and Shift, row clicks, the column set, shrinking models and changes
// made from inside the model's callback.

#include "app/panels/table/table_fixture.h"

namespace loquen::test {
namespace {

using Table = TableFixture;

struct Press {
  int row, column;
  juce::ModifierKeys mods;
};
// Anchor, cursor, rows and columns describe the state after the last press of the list; nothing is
// compared in between.
struct PressCase {
  const char* name;
  std::vector<Press> presses;
  int anchorRow, anchorColumn, cursorRow, cursorColumn;
  // The anchor column comes first and the others follow in ascending order: a span from column 3
  // back to 1 gives {3, 1, 2}.
  std::vector<int> rows, columns;  // columns as getSelectedColumns orders them
};

TEST_F(Table, CellPressesMoveAnchorCursorRowsAndColumns) {
  // Ctrl acts on the column only while the pressed row is the sole selected one; with more rows it
  // flips the row. When the flipped row was the anchor, the anchor moves to the first row left:
  // from {2, 4, 6} with anchor 2, another Ctrl press on 2 leaves {4, 6} and anchor 4. A right
  // press keeps the selection only if both its row and its column are selected.
  const std::vector<PressCase> cases = {
      {"plain press", {{3, 1, {}}}, 3, 1, 3, 1, {3}, {1}},
      {"plain press replaces", {{3, 1, {}}, {5, 2, {}}}, 5, 2, 5, 2, {5}, {2}},
      {"ctrl adds a row and a column", {{3, 1, {}}, {5, 4, ctrl}}, 5, 4, 5, 4, {3, 5}, {4, 1}},
      {"shift spans rows and columns", {{2, 1, {}}, {5, 4, shift}}, 2, 1, 5, 4, {2, 3, 4, 5}, {1, 2, 3, 4}},
      {"shift again shrinks the span", {{2, 1, {}}, {5, 4, shift}, {3, 2, shift}}, 2, 1, 3, 2, {2, 3}, {1, 2}},
      {"shift spans backwards", {{6, 3, {}}, {4, 1, shift}}, 6, 3, 4, 1, {4, 5, 6}, {3, 1, 2}},
      {"ctrl on the only selected cell adds its column", {{3, 1, {}}, {3, 2, ctrl}}, 3, 2, 3, 2, {3}, {2, 1}},
      {"ctrl on the only selected row with two columns removes the column",
       {{3, 1, {}}, {3, 4, ctrl}, {3, 4, ctrl}}, 3, 1, 3, 1, {3}, {1}},
      {"ctrl on a selected column of another row adds the row", {{2, 1, {}}, {4, 1, ctrl}}, 4, 1, 4, 1, {2, 4}, {1}},
      {"ctrl on the anchor row deselects it and the anchor goes to the first row",
       {{2, 1, {}}, {4, 1, ctrl}, {4, 1, ctrl}}, 2, 1, 2, 1, {2}, {1}},
      {"ctrl on the first row as anchor moves the anchor to the second",
       {{4, 1, {}}, {6, 1, ctrl}, {2, 1, ctrl}, {2, 1, ctrl}}, 4, 1, 4, 1, {4, 6}, {1}},
      {"right press inside the selection keeps it", {{2, 1, {}}, {4, 1, shift}, {3, 1, rightButton}}, 2, 1, 4, 1,
       {2, 3, 4}, {1}},
      {"right press on another column of the selection selects that cell",
       {{2, 1, {}}, {4, 1, shift}, {3, 4, rightButton}}, 3, 4, 3, 4, {3}, {4}},
      {"right press elsewhere selects that cell", {{2, 1, {}}, {4, 1, shift}, {8, 2, rightButton}}, 8, 2, 8, 2, {8}, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one box, so rows and columns are both emptied first; otherwise a Ctrl or
    // Shift press could build on the previous case.
    box->deselectAllRows(true);
    box->setSelectedColumns({});
    for (const Press& p : c.presses) press(p.row, p.column, p.mods);
    EXPECT_EQ(box->getAnchorRow(), c.anchorRow);
    EXPECT_EQ(box->getAnchorColumnId(), c.anchorColumn);
    EXPECT_EQ(box->getCursorRow(), c.cursorRow);
    EXPECT_EQ(box->getCursorColumnId(), c.cursorColumn);
    EXPECT_EQ(rows(), juce::Array<int>(c.rows.data(), static_cast<int>(c.rows.size())));
    EXPECT_EQ(columns(), juce::Array<int>(c.columns.data(), static_cast<int>(c.columns.size())));
  }
}

TEST_F(Table, EverySelectionChangeReachesTheModelWithTheLastRow) {
  press(3, 1);
  press(5, 1, ctrl);
  press(5, 1, ctrl);
  // The second Ctrl press removes row 5 again, so the last call reports the remaining row 3 and
  // not the pressed one.
  EXPECT_EQ(model.selectionCalls, (std::vector<int>{3, 5, 3}));
  press(3, 2);  // the same single row: only the columns change
  EXPECT_EQ(model.selectionCalls.size(), 3u);
}

TEST_F(Table, APressOnASelectedRowChangesTheSelectionOnlyOnRelease) {
  press(2, 1);
  press(4, 1, shift);
  auto* cell = dynamic_cast<GridToggleCell*>(box->getCellComponent(GridModel::on, 3));
  ASSERT_NE(cell, nullptr);
  cell->mouseDown(makeMouseEvent(*cell, {1, 1}));
  // Row 3 lies inside the span 2 to 4, so the press alone must leave all three rows selected; the
  // release then reduces them to row 3.
  EXPECT_EQ(rows(), juce::Array<int>({2, 3, 4}));
  cell->mouseUp(makeMouseEvent(*cell, {1, 1}));
  EXPECT_EQ(rows(), juce::Array<int>({3}));
  EXPECT_EQ(box->getAnchorColumnId(), GridModel::on);

  auto* other = dynamic_cast<GridToggleCell*>(box->getCellComponent(GridModel::on, 1));
  ASSERT_NE(other, nullptr);
  other->mouseDown(makeMouseEvent(*other, {1, 1}));
  EXPECT_EQ(rows(), juce::Array<int>({1})) << "an unselected row is selected at once";
}

TEST_F(Table, RowClicksFlipExtendOrKeepAndAlwaysReachTheModel) {
  // A failed ASSERT leaves only this lambda, not the test; the click it skipped then shows up in
  // the count of model clicks.
  auto click = [&](int row, juce::ModifierKeys mods) {
    auto* component = box->getRowComponentForRow(row);
    ASSERT_NE(component, nullptr);
    box->rowClicked(row, makeMouseEvent(*component, {300, 5}, mods));
  };
  click(1, {});
  EXPECT_EQ(rows(), juce::Array<int>({1}));
  click(3, ctrl);
  EXPECT_EQ(rows(), juce::Array<int>({1, 3}));
  click(1, ctrl);
  EXPECT_EQ(rows(), juce::Array<int>({3}));
  // The anchor is still row 3, because the Ctrl click before it removed row 1, which was not the
  // anchor. The span therefore runs from 3 back to 0.
  click(0, shift);
  EXPECT_EQ(rows(), juce::Array<int>({0, 1, 2, 3}));
  click(2, rightButton);
  EXPECT_EQ(rows(), juce::Array<int>({0, 1, 2, 3}));
  click(4, rightButton);
  EXPECT_EQ(rows(), juce::Array<int>({4}));
  ASSERT_EQ(model.clicks.size(), 6u);
  EXPECT_EQ(model.clicks.back(), (GridModel::At{4, 0}));
}

TEST_F(Table, BackgroundAndBoxPresses) {
  press(2, 1);
  press(4, 3, shift);
  // A press on the box itself reduces the selection to its anchor cell, here row 2 and column 1.
  box->mouseDown(makeMouseEvent(*box, {5, 5}));
  EXPECT_EQ(rows(), juce::Array<int>({2}));
  EXPECT_EQ(columns(), juce::Array<int>({1}));

  box->backgroundClicked(makeMouseEvent(*box, {5, 5}, shift));
  EXPECT_EQ(rows(), juce::Array<int>({2}));
  box->backgroundClicked(makeMouseEvent(*box, {5, 5}));
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(Table, SetSelectedColumnsKeepsOrReplacesTheAnchorColumn) {
  press(2, 1);
  box->setSelectedColumns({1, 3});
  EXPECT_EQ(columns(), juce::Array<int>({1, 3}));
  // Anchor column 1 is not in the new set, so the first column given takes over, 4 and not the
  // lowest, 3.
  box->setSelectedColumns({4, 3});
  EXPECT_EQ(box->getAnchorColumnId(), 4);
  EXPECT_EQ(box->getCursorColumnId(), 4);
  EXPECT_EQ(columns(), juce::Array<int>({4, 3}));
  box->setSelectedColumns({});
  EXPECT_EQ(box->getAnchorColumnId(), 0);
}

TEST_F(Table, ShrinkingTheModelDropsRowsMovesTheLastRowAndClampsTheCursor) {
  press(3, 1);
  press(7, 1, ctrl);
  press(9, 1, ctrl);
  ASSERT_EQ(box->getLastRowSelected(), 9);
  // Eight rows leave 0 to 7 valid. Row 9 was both the anchor and the last selected row, and both
  // fall back to 3, the first row that remains.
  model.rows.resize(8);
  box->updateContent();
  EXPECT_EQ(rows(), juce::Array<int>({3, 7}));
  EXPECT_EQ(box->getLastRowSelected(), 3);
  EXPECT_EQ(box->getAnchorRow(), 3);

  press(2, 1);
  press(7, 1, shift);
  // Here the anchor, row 2, survives, while the cursor on row 7 is clamped to 4, the new last row.
  model.rows.resize(5);
  box->updateContent();
  EXPECT_EQ(rows(), juce::Array<int>({2, 3, 4}));
  EXPECT_EQ(box->getAnchorRow(), 2);
  EXPECT_EQ(box->getCursorRow(), 4);
  for (auto* row : box->getUsedRowComponents()) EXPECT_LT(row->getRow(), 5);
}

TEST_F(Table, ASelectionChangeInsideTheModelCallbackMovesNoAnchorAndDoesNotScroll) {
  bool inside = false;
  model.onSelectedRowsChanged = [&](int) {
    // Selecting rows in here changes the selection again and so calls back into this lambda; the
    // flag ends that nested call.
    if (inside) return;
    inside = true;
    box->setSelectedRows(set({1, 8}), true, false);
    inside = false;
  };
  press(1, 2);
  EXPECT_EQ(rows(), juce::Array<int>({1, 8}));
  EXPECT_EQ(box->getAnchorRow(), 1);
  EXPECT_EQ(box->getViewport().getViewPositionY(), 0);
}

TEST_F(Table, SetSelectedRowsMovesAnAnchorOutsideTheSetToItsFirstRow) {
  press(2, 1);
  box->setSelectedRows(set({6, 7}), true, true);
  EXPECT_EQ(box->getAnchorRow(), 6);
  // The last selected row is the first of the new set as well, not its highest.
  EXPECT_EQ(box->getLastRowSelected(), 6);
  box->setSelectedRows(set({6, 7, 12}), false, true);
  EXPECT_EQ(rows(), juce::Array<int>({6, 7})) << "rows past the end are dropped";
}

}  // namespace
}  // namespace loquen::test
