// The two-dimensional selection: row operations, columns, the anchor and
// cursor cells, and what presses on rows, cells and the box do to them.

#include "panels/table/loquen_table_list_box.h"
#include "panels/table/loquen_table_list_box_model.h"
#include "panels/table/table_cells.h"

#include <algorithm>

namespace loquen {
namespace {

// Takes the two rows in either order and includes both: rangeSet(5, 2) holds rows 2 to 5, since
// the end of a juce::Range is exclusive.
juce::SparseSet<int> rangeSet(int first, int last) {
  juce::SparseSet<int> set;
  set.addRange({juce::jmin(first, last), juce::jmax(first, last) + 1});
  return set;
}

}  // namespace

// The anchor column comes first; the others follow by ascending id, the order of std::set.
juce::Array<int> LoquenTableListBox::getSelectedColumns() const {
  juce::Array<int> columns;
  if (anchorColumnId > 0) columns.add(anchorColumnId);
  for (int id : selectedColumns)
    if (id != anchorColumnId) columns.add(id);
  return columns;
}

// Runs after `selected` has changed and brings the anchor, the model, the rows and the cells in
// line with it. A lastRow of -1 with moveAnchor set clears both anchor and cursor row. While the
// model is being called, inCallback keeps a nested change from moving an anchor that is already
// set.
void LoquenTableListBox::handleSelectionChange(int lastRow, bool moveAnchor) {
  if ((moveAnchor && !inCallback) || anchorRow < 0) anchorRow = cursorRow = lastRow;
  if (header != nullptr && anchorRow >= 0 && anchorColumnId == 0) {
    const int column = getDefaultFocusColumnId(lastRow, moveAnchor);
    if (column > 0) {
      anchorColumnId = cursorColumnId = column;
      selectedColumns.insert(column);
    }
  }
  if (model != nullptr) {
    const juce::ScopedValueSetter<bool> callback(inCallback, true);
    model->selectedRowsChanged(lastRow);
  }

  updateRowComponents();
  for (RowComponent* row : getUsedRowComponents()) {
    const bool isSelectedNow = selected.contains(row->row);
    if (row->selectedFlag != isSelectedNow) {
      row->selectedFlag = isSelectedNow;
      row->repaint();
    }
    // Cells are told even when their own row kept its state, because a change in another row can
    // alter the answer of isOnlySelectedRow.
    for (auto& [id, cell] : row->cells)
      if (auto* tableCell = dynamic_cast<Cell*>(cell.get())) tableCell->selectionChanged();
  }
  if (auto* handler = getAccessibilityHandler())
    handler->notifyAccessibilityEvent(juce::AccessibilityEvent::rowSelectionChanged);
}

void LoquenTableListBox::selectRow(int row, bool deselectOthersFirst, bool moveAnchor) {
  // Without multipleSelection a new row replaces the old one, whatever deselectOthersFirst says.
  const bool keep = !deselectOthersFirst && multipleSelection;
  // Returning here leaves the anchor where it is and the model uncalled. With rows 3 and 4
  // selected, selecting 3 alone gets past this line and drops 4.
  if (selected.contains(row) && (keep || selected.size() <= 1)) return;
  if (row >= 0 && row < numRows) {
    if (!keep) selected.clear();
    selected.addRange({row, row + 1});
    lastRowSelected = row;
    handleSelectionChange(row, moveAnchor);
  } else if (!keep) {
    deselectAllRows(moveAnchor);
  }
}

void LoquenTableListBox::deselectRow(int row, bool moveAnchor) {
  if (!selected.contains(row)) return;
  selected.removeRange({row, row + 1});
  // The lowest remaining row takes over: removing 5 from rows 2, 5 and 7 when 5 was the last
  // selected gives 2. With moveAnchor the anchor follows to that row, not to the removed one.
  if (row == lastRowSelected) lastRowSelected = selected.isEmpty() ? -1 : selected[0];
  handleSelectionChange(lastRowSelected, moveAnchor);
}

void LoquenTableListBox::flipRowSelection(int row, bool moveAnchor) {
  if (selected.contains(row))
    deselectRow(row, moveAnchor);
  else
    selectRow(row, false, moveAnchor);
}

void LoquenTableListBox::deselectAllRows(bool moveAnchor) {
  if (selected.isEmpty()) return;
  selected.clear();
  lastRowSelected = -1;
  handleSelectionChange(-1, moveAnchor);
}

// `selected` becomes `rows` without the rows past the end; the last selected
// row stays when it is still selected.
void LoquenTableListBox::applySelection(const juce::SparseSet<int>& rowsToSelect) {
  selected = rowsToSelect;
  selected.removeRange({numRows, std::numeric_limits<int>::max()});
  selected.removeRange({std::numeric_limits<int>::min(), 0});
  if (!selected.contains(lastRowSelected)) lastRowSelected = selected.isEmpty() ? -1 : selected[0];
}

void LoquenTableListBox::setSelectedRows(const juce::SparseSet<int>& rowsToSelect, bool moveAnchor, bool dontScroll) {
  applySelection(rowsToSelect);
  // Unlike selectRow, this calls the model even when the set is the same as before.
  handleSelectionChange(lastRowSelected, moveAnchor);
  if (moveAnchor && !inCallback && !rowsToSelect.isEmpty() && (anchorRow < 0 || !rowsToSelect.contains(anchorRow)))
    anchorRow = cursorRow = rowsToSelect[0];
  if (!dontScroll) scrollToShowSelection(rowsToSelect);
  if (hasFocusInside() && anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
}

// Scrolls even when selectRow returns early because the row is already selected.
void LoquenTableListBox::selectAndShowRow(int row, bool deselectOthersFirst) {
  selectRow(row, deselectOthersFirst, true);
  juce::SparseSet<int> shown;
  shown.addRange({row, row + 1});
  scrollToShowSelection(shown);
}

void LoquenTableListBox::selectCell(int row, int columnId) {
  if (row < 0 || row >= numRows) return;
  // Set before the row is selected, because selectRow returns early when this row is the only one
  // selected and would then leave the anchor behind.
  anchorRow = cursorRow = row;
  anchorColumnId = cursorColumnId = columnId;
  selectedColumns.insert(columnId);
  selectAndShowRow(row, true);
  if (hasFocusInside() && anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
}

void LoquenTableListBox::setSelectedColumns(const juce::Array<int>& columnIds) {
  const std::set<int> wanted(columnIds.begin(), columnIds.end());
  if (wanted != selectedColumns) selectedColumns = wanted;
  // An anchor still among the columns stays. Otherwise the first id in the caller's order takes
  // over, not the lowest: ids 7, 3 with anchor 5 give anchor 7.
  if (anchorColumnId == 0 || selectedColumns.count(anchorColumnId) == 0)
    anchorColumnId = columnIds.isEmpty() ? 0 : columnIds.getFirst();
  cursorColumnId = anchorColumnId;
  if (hasFocusInside() && anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
  repaintSelectedRows();
}

// Does nothing when the cell cannot take the focus or already has it. Focus held by a child of the
// cell does not count, so the cell takes it from the child.
void LoquenTableListBox::focusCell(int row, int columnId) {
  juce::Component* cell = getCellComponent(columnId, row);
  if (cell != nullptr && cell->getWantsKeyboardFocus() && cell->isEnabled() && cell->isShowing() &&
      !cell->hasKeyboardFocus(false))
    cell->grabKeyboardFocus();
}

// For changes of columns alone, which do not go through handleSelectionChange and so flip no row's
// flag.
void LoquenTableListBox::repaintSelectedRows() {
  for (RowComponent* row : getUsedRowComponents())
    if (selected.contains(row->row)) row->repaint();
}

void LoquenTableListBox::backgroundClicked(const juce::MouseEvent& event) {
  if (!event.mods.isShiftDown() && !event.mods.isCtrlDown()) deselectAllRows(true);
}

// 0 means no column, so handleSelectionChange leaves the anchor column unset unless a subclass
// overrides this.
int LoquenTableListBox::getDefaultFocusColumnId(int, bool) { return 0; }

void LoquenTableListBox::rowClicked(int row, const juce::MouseEvent& event) {
  if (row >= 0 && row < numRows) {
    if (multipleSelection && event.mods.isCtrlDown()) {
      flipRowSelection(row, true);
    } else if (multipleSelection && event.mods.isShiftDown() && anchorRow >= 0) {
      // The span from anchor to old cursor is swapped for the one from anchor to the clicked row,
      // so cursorRow may change only after the removal. With anchor 2, cursor 5 and row 9 also
      // selected, a click on 3 leaves 2, 3 and 9.
      juce::SparseSet<int> rowsToSelect = selected;
      rowsToSelect.removeRange(rangeSet(cursorRow, anchorRow).getRange(0));
      cursorRow = row;
      rowsToSelect.addRange(rangeSet(row, anchorRow).getRange(0));
      setSelectedRows(rowsToSelect, false, true);
    } else if (event.mods.isRightButtonDown()) {
      if (!selected.contains(row)) selectRow(row, true, true);
    } else {
      selectRow(row, true, true);
    }
  }
  if (model != nullptr) model->cellClicked(row, 0, event);
}

// Collapses the selection to the anchor cell: rows 3 to 8 and columns 2, 4 and 6 with the anchor
// at row 3, column 4 become that one cell.
void LoquenTableListBox::mouseDown(const juce::MouseEvent&) {
  bool collapsed = false;
  if (selectedColumns.size() >= 2 && anchorColumnId > 0) {
    cursorColumnId = anchorColumnId;
    selectedColumns = {anchorColumnId};
    collapsed = true;
  }
  if (selected.size() > 1 && anchorRow >= 0) {
    cursorRow = anchorRow;
    selectAndShowRow(anchorRow, true);
  } else if (collapsed) {
    repaintSelectedRows();
  }
  if (anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
}

// The selection is every selected row crossed with every selected column, so a click changes whole
// rows or columns of it. Ctrl is tested first and wins over Shift. In a single selected row Ctrl
// toggles columns; otherwise it adds a new column, or toggles the row when the column is already
// selected.
void LoquenTableListBox::selectCellsBasedOnModifierKeys(int row, int columnId, juce::ModifierKeys mods) {
  // A cell outside the rows (a model that shrank under a press) is ignored.
  if (row < 0 || row >= numRows) return;
  const juce::SparseSet<int> before = selected;

  if (mods.isCtrlDown()) {
    if (selected.size() == 1 && selected[0] == row) {
      anchorRow = cursorRow = row;
      if (selectedColumns.size() > 1 && selectedColumns.count(columnId) != 0) {
        selectedColumns.erase(columnId);
        // The size test above guarantees that a column remains. Erasing 4 from 2, 4 and 7 puts the
        // anchor on 2.
        anchorColumnId = cursorColumnId = *selectedColumns.begin();
      } else {
        anchorColumnId = cursorColumnId = columnId;
        selectedColumns.insert(columnId);
      }
      repaintSelectedRows();
    } else if (selectedColumns.count(columnId) == 0) {
      anchorRow = cursorRow = row;
      anchorColumnId = cursorColumnId = columnId;
      selectedColumns.insert(columnId);
      if (before.contains(row))
        repaintSelectedRows();
      else
        selectAndShowRow(anchorRow, false);
    } else {
      // When the anchor row itself is about to be deselected, the anchor moves to the lowest other
      // selected row: with rows 3, 5 and 8, a click on anchor 3 gives 5, and on anchor 5 gives 3.
      int newAnchor = row;
      if (selected.contains(row) && row == anchorRow) {
        if (selected.size() > 1)
          newAnchor = selected[0] == anchorRow ? selected[1] : selected[0];
        else
          newAnchor = selected[0];
      }
      anchorRow = cursorRow = newAnchor;
      flipRowSelection(row, false);
      if (!selected.isEmpty()) {
        anchorColumnId = cursorColumnId = columnId;
      } else {
        anchorColumnId = cursorColumnId = 0;
        selectedColumns.clear();
      }
    }
  } else if (!mods.isShiftDown() || anchorRow < 0) {
    if (mods.isRightButtonDown() && selected.contains(row) && selectedColumns.count(columnId) != 0) {
      // The selection stays for the context menu.
    } else {
      // Compared before selectedColumns is overwritten. If the row is already the only one
      // selected, selectRow would return early, so a change of columns has to be repainted here.
      const bool columnsChanged = selectedColumns != std::set<int>{columnId};
      anchorRow = cursorRow = row;
      anchorColumnId = cursorColumnId = columnId;
      selectedColumns = {columnId};
      if (before.size() == 1 && before[0] == row) {
        if (columnsChanged) repaintSelectedRows();
      } else {
        selectAndShowRow(row, true);
      }
    }
  } else {
    // Spans run over visible positions, not ids. With visible columns 4, 1, 9, 6, anchor 4 and
    // cursor 9, a click on 1 erases 4, 1 and 9, then inserts 4 and 1. Selected columns outside
    // both spans stay.
    const int anchorIndex = getVisibleIndexOf(anchorColumnId);
    const int oldCursorIndex = getVisibleIndexOf(cursorColumnId);
    const int newCursorIndex = getVisibleIndexOf(columnId);
    const juce::Array<int> visible = getVisibleColumnIds();
    for (int i = juce::jmin(anchorIndex, oldCursorIndex); i <= juce::jmax(anchorIndex, oldCursorIndex); ++i)
      if (i >= 0 && i < visible.size()) selectedColumns.erase(visible[i]);
    cursorColumnId = columnId;
    for (int i = juce::jmin(anchorIndex, newCursorIndex); i <= juce::jmax(anchorIndex, newCursorIndex); ++i)
      if (i >= 0 && i < visible.size()) selectedColumns.insert(visible[i]);

    juce::SparseSet<int> rowsToSelect = before;
    rowsToSelect.removeRange(rangeSet(cursorRow, anchorRow).getRange(0));
    cursorRow = row;
    rowsToSelect.addRange(rangeSet(row, anchorRow).getRange(0));
    // Equal rows mean that only columns can have changed, so the model is not called.
    if (rowsToSelect == selected) {
      repaintSelectedRows();
    } else {
      applySelection(rowsToSelect);
      handleSelectionChange(lastRowSelected, false);
    }
  }

  // The focus goes to the anchor cell, so after a Shift click it is not on the clicked one.
  if (anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
}

}  // namespace loquen
