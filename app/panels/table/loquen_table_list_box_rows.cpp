// Row components: which rows have one, their cells, and updateContent.

#include "panels/table/loquen_table_list_box.h"
#include "panels/table/loquen_table_list_box_model.h"

#include <algorithm>

namespace loquen {

// Maintains a pool of row components and keeps it in step with the model. updateRowComponents
// works out which rows need a component, frees the others by setting their row to −1 and reuses
// free ones before creating more. updateCellsOf lets the model create or refresh the cells of one
// row, and layoutCellsOf lines them up with the header's columns. updateContent takes the new row
// count, trims selection, anchor and cursor to it, refreshes the rows in use, and only then redoes
// the layout and restores the focus.
juce::Component* LoquenTableListBox::RowComponent::getCell(int columnId) const {
  const auto found = cells.find(columnId);
  return found != cells.end() ? found->second.get() : nullptr;
}

void LoquenTableListBox::RowComponent::mouseDown(const juce::MouseEvent& event) { owner.rowClicked(row, event); }

void LoquenTableListBox::RowComponent::paint(juce::Graphics& g) {
  if (row >= 0 && row < owner.numRows && owner.model != nullptr)
    owner.model->paintRowBackground(g, row, getWidth(), getHeight(), selectedFlag);
}

void LoquenTableListBox::RowComponent::resized() { owner.layoutCellsOf(*this); }

std::vector<LoquenTableListBox::RowComponent*> LoquenTableListBox::getUsedRowComponents() const {
  std::vector<RowComponent*> used;
  for (const auto& row : rows)
    if (row->row >= 0) used.push_back(row.get());
  return used;
}

LoquenTableListBox::RowComponent* LoquenTableListBox::getRowComponentForRow(int row) const {
  // Free components carry −1, so without this test a search for row −1 would return one of them.
  if (row < 0) return nullptr;
  for (const auto& component : rows)
    if (component->row == row) return component.get();
  return nullptr;
}

juce::Component* LoquenTableListBox::getCellComponent(int columnId, int row) const {
  const RowComponent* component = getRowComponentForRow(row);
  return component != nullptr ? component->getCell(columnId) : nullptr;
}

void LoquenTableListBox::updateCellsOf(RowComponent& row) {
  const juce::Array<int> columns = getVisibleColumnIds();
  // Cells of columns no longer visible are destroyed here; they are made anew when the column
  // returns.
  for (auto it = row.cells.begin(); it != row.cells.end();)
    it = columns.contains(it->first) ? std::next(it) : row.cells.erase(it);

  for (int id : columns) {
    // The old cell is taken out of the map while the model runs, so getCell returns null for this
    // column during the call. If the model returns another component it has already deleted the
    // old one, and release() prevents a second deletion. If it returns null, `existing` deletes
    // the old cell at the end of this pass.
    std::unique_ptr<juce::Component> existing;
    if (auto found = row.cells.find(id); found != row.cells.end()) existing = std::move(found->second);
    juce::Component* result = nullptr;
    if (model != nullptr) result = model->refreshComponentForCell(row.row, id, row.selectedFlag, existing.get());
    if (result == existing.get()) {
      row.cells[id] = std::move(existing);
    } else {
      // A new component replaces the old one: the model has disposed of the
      // old one (or wants the box to, when it returned nothing).
      if (result != nullptr) (void)existing.release();
      row.cells[id].reset(result);
    }
    // Removes the empty entry made by the lookup above, so that code walking the cells can use
    // each pointer without a null test.
    if (result == nullptr) {
      row.cells.erase(id);
      continue;
    }
    if (result->getParentComponent() != &row) row.addAndMakeVisible(result);
  }
  // Needed even when the row's size is unchanged, as resized() does not run then and new cells
  // would have no bounds.
  layoutCellsOf(row);
}

void LoquenTableListBox::layoutCellsOf(RowComponent& row) {
  if (header == nullptr) {
    for (auto& [id, cell] : row.cells) cell->setVisible(false);
    return;
  }
  for (auto& [id, cell] : row.cells) {
    if (!header->isColumnVisible(id)) {
      cell->setVisible(false);
      continue;
    }
    const auto bounds = header->getColumnPosition(header->getIndexOfColumnId(id, true));
    cell->setBounds(bounds.getX(), 0, bounds.getWidth(), rowHeight);
    cell->setVisible(true);
  }
}

void LoquenTableListBox::updateRowComponents() {
  // Also guards the divisions below against a height of zero.
  if (rowHeight < 1) return;

  std::vector<int> needed;
  const auto area = viewport->getViewArea();
  if (numRows > 0 && area.getHeight() > 0) {
    // With rows of 22 and a view at y 50 of height 100, first is 50 / 22 = 2 and last is 149 / 22
    // = 6. The −1 keeps out a row that merely touches the bottom edge.
    const int first = juce::jlimit(0, numRows - 1, area.getY() / rowHeight);
    const int last = juce::jlimit(0, numRows - 1, (area.getY() + area.getHeight() - 1) / rowHeight);
    for (int r = first; r <= last; ++r) needed.push_back(r);
  }
  if (anchorRow >= 0 && anchorRow < numRows) needed.push_back(anchorRow);
  // A row holding the focus keeps its component when scrolled out of view; freeing it would hide
  // the focused widget and could hand it to another row.
  if (auto* focused = juce::Component::getCurrentlyFocusedComponent()) {
    for (const auto& row : rows)
      if (row->row >= 0 && row->row < numRows && (row.get() == focused || row->isParentOf(focused)))
        needed.push_back(row->row);
  }
  // The anchor and focused rows are often in view too. Duplicates would get two components, and
  // the search below needs sorted numbers.
  std::sort(needed.begin(), needed.end());
  needed.erase(std::unique(needed.begin(), needed.end()), needed.end());

  bool changed = false;
  // Afterwards `needed` holds just the rows still without a component. Rows that keep theirs are
  // not refreshed here.
  for (const auto& row : rows) {
    if (row->row < 0) continue;
    const auto found = std::lower_bound(needed.begin(), needed.end(), row->row);
    if (found != needed.end() && *found == row->row) {
      needed.erase(found);
    } else {
      row->row = -1;
      row->setVisible(false);
      changed = true;
    }
  }

  for (int r : needed) {
    RowComponent* component = nullptr;
    for (const auto& row : rows)
      if (row->row < 0) {
        component = row.get();
        break;
      }
    if (component == nullptr) {
      rows.push_back(std::make_unique<RowComponent>(*this));
      component = rows.back().get();
      content->addChildComponent(*component);
    }
    component->row = r;
    // Has to precede updateCellsOf, which passes the flag to the model.
    component->selectedFlag = selected.contains(r);
    component->setVisible(true);
    updateCellsOf(*component);
    component->repaint();
    changed = true;
  }

  for (const auto& row : rows)
    if (row->row >= 0) row->setBounds(0, row->row * rowHeight, content->getWidth(), rowHeight);

  // During updateContent the event is held back, because that method sends its own at the end.
  if (changed && !updating)
    if (auto* handler = getAccessibilityHandler()) handler->notifyAccessibilityEvent(juce::AccessibilityEvent::structureChanged);
}

void LoquenTableListBox::updateContent() {
  const juce::ScopedValueSetter<bool> updatingScope(updating, true);

  numRows = model != nullptr ? model->getNumRows() : 0;

  // The set is in ascending order, so its last element is the highest selected row. With rows 2, 5
  // and 9 selected and 6 rows left, 9 is dropped and 2 and 5 remain.
  const bool shrank = !selected.isEmpty() && selected[selected.size() - 1] >= numRows;
  if (shrank) selected.removeRange({numRows, std::numeric_limits<int>::max()});

  // The order matters: the last selected row falls back to the lowest one still selected, or −1,
  // and the anchor then takes that value. A cursor still past the end goes to the last row, which
  // is −1 in an empty table.
  if (lastRowSelected >= numRows) lastRowSelected = selected.isEmpty() ? -1 : selected[0];
  if (anchorRow >= numRows) anchorRow = cursorRow = lastRowSelected;
  if (cursorRow >= numRows) cursorRow = numRows - 1;

  for (const auto& row : rows) {
    if (row->row < 0) continue;
    if (row->row >= numRows) {
      row->row = -1;
      row->setVisible(false);
      continue;
    }
    row->selectedFlag = selected.contains(row->row);
    row->setVisible(true);
    // Cells are refreshed even where the row number is unchanged, since the model may now have
    // other data at that index.
    updateCellsOf(*row);
    row->repaint();
  }

  resized();

  // The refresh may have replaced the focused cell. The focus returns to the anchor cell if its
  // row is still selected; otherwise a focused child gives it up, while the box itself may keep
  // it.
  if (hasFocusInside()) {
    if (anchorRow >= 0 && anchorColumnId > 0 && selected.contains(anchorRow)) {
      focusCell(anchorRow, anchorColumnId);
    } else if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && focused != this) {
      focused->giveAwayKeyboardFocus();
    }
  }

  if (auto* handler = getAccessibilityHandler()) {
    if (shrank) handler->notifyAccessibilityEvent(juce::AccessibilityEvent::rowSelectionChanged);
    handler->notifyAccessibilityEvent(juce::AccessibilityEvent::structureChanged);
  }
  repaint();
}

}  // namespace loquen
