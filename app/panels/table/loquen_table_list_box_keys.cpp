// Spreadsheet keys: the key mappings first, Ctrl+A, then the navigation
// keys that move the focused cell.

#include "panels/table/loquen_table_list_box.h"

namespace loquen {
namespace {

// Translates key presses into moves of the anchor and cursor cells. keyPressed picks the handler
// for a key, and passes navigation keys on only while there is an anchor cell. In
// handleNavigationKey a plain move takes the anchor along and collapses the selected columns to
// it, while Shift with an arrow, Page key, Home or End moves just the cursor and selects the range
// between the two. Each handled key ends with the focus on the anchor cell, even when a range was
// extended.
bool isCtrlA(const juce::KeyPress& key) {
  const int code = key.getKeyCode();
  return (code == 'a' || code == 'A') && key.getModifiers().withoutMouseButtons() == juce::ModifierKeys::ctrlModifier;
}

// Must list each key that handleNavigationKey acts on; keyPressed leaves a key missing here
// unhandled.
bool isNavigationKeyCode(int code) {
  return code == juce::KeyPress::tabKey || code == juce::KeyPress::returnKey || code == juce::KeyPress::pageUpKey ||
         code == juce::KeyPress::pageDownKey || code == juce::KeyPress::endKey || code == juce::KeyPress::homeKey ||
         code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey ||
         code == juce::KeyPress::downKey;
}

// The key mappings take a key that invokes an enabled command.
bool invokeMappedCommand(juce::KeyPressMappingSet* mappings, const juce::KeyPress& key, juce::Component* origin) {
  return mappings != nullptr && mappings->keyPressed(key, origin);
}

}  // namespace

bool LoquenTableListBox::keyPressed(const juce::KeyPress& key) {
  if (invokeMappedCommand(keyMappings, key, this)) return true;

  if (isCtrlA(key)) {
    selectAllCells();
    return true;
  }
  // Without an anchor cell the key is reported as unused, so JUCE offers it to the parent
  // components.
  if (anchorRow >= 0 && anchorColumnId > 0 && isNavigationKeyCode(key.getKeyCode())) return handleNavigationKey(key);
  return false;
}

// Anchors the selection at the first visible column of row 0 and puts the cursor at the last
// visible column of the last row. With no visible column both ids become 0, which stands for no
// column.
void LoquenTableListBox::selectAllCells() {
  const juce::Array<int> visible = getVisibleColumnIds();
  selectedColumns = std::set<int>(visible.begin(), visible.end());
  anchorColumnId = visible.isEmpty() ? 0 : visible.getFirst();
  cursorColumnId = visible.isEmpty() ? 0 : visible.getLast();
  if (numRows > 0) {
    anchorRow = 0;
    cursorRow = numRows - 1;
    selected.clear();
    selected.addRange({0, numRows});
    if (lastRowSelected < 0 || lastRowSelected >= numRows) lastRowSelected = 0;
    handleSelectionChange(lastRowSelected, true);
    // The focus moves only if it was already inside the box, and only if there is a column to
    // focus.
    if (hasFocusInside() && anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
  } else {
    repaintSelectedRows();
  }
}

// Gives the target row without moving anything. With 100 rows, a view 220 high and rows of 22, a
// page is 10 rows: Page Down from row 95 reaches 105 and is limited to 99. An empty table returns
// `row` unchanged. Any key not tested here counts as one row down, so callers filter keys first.
int LoquenTableListBox::getRowForNavigationKey(int row, const juce::KeyPress& key) const {
  const int last = numRows - 1;
  if (last < 0) return row;
  const int code = key.getKeyCode();
  const bool ctrl = key.getModifiers().isCtrlDown();
  if (code == juce::KeyPress::homeKey || (ctrl && code == juce::KeyPress::upKey)) return 0;
  if (code == juce::KeyPress::endKey || (ctrl && code == juce::KeyPress::downKey)) return last;
  int step = 1;
  // The inner limit prevents a division by zero; the outer one makes a page at least one row when
  // the view is lower than a row.
  if (code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey)
    step = juce::jmax(1, viewport->getViewHeight() / juce::jmax(1, rowHeight));
  if (code == juce::KeyPress::upKey || code == juce::KeyPress::pageUpKey) step = -step;
  return juce::jlimit(0, last, row + step);
}

// Moves the free end of a Shift range. With the anchor at 5 and the end going from 8 to 6, rows 5
// to 8 are removed and 5 to 6 added, while a separately selected row 20 stays. Removal has to come
// first, or it would take out the overlap again.
void LoquenTableListBox::replaceRowRange(juce::SparseSet<int>& rowSet, int oldEnd, int newEnd) const {
  rowSet.removeRange({juce::jmin(oldEnd, anchorRow), juce::jmax(oldEnd, anchorRow) + 1});
  rowSet.addRange({juce::jmin(newEnd, anchorRow), juce::jmax(newEnd, anchorRow) + 1});
}

// Call it after `anchorColumnId` has its new value, since both other column fields are derived
// from it.
void LoquenTableListBox::collapseColumnsToAnchor() {
  cursorColumnId = anchorColumnId;
  selectedColumns = {anchorColumnId};
}

bool LoquenTableListBox::handleNavigationKey(const juce::KeyPress& key) {
  const int code = key.getKeyCode();
  const juce::ModifierKeys mods = key.getModifiers();
  const juce::Array<int> visible = getVisibleColumnIds();

  // Covers direct callers. It cannot loop, because keyPressed deals with Ctrl+A before it reaches
  // the navigation keys.
  if (isCtrlA(key)) return keyPressed(key);

  const bool horizontal = code == juce::KeyPress::tabKey || code == juce::KeyPress::leftKey ||
                          code == juce::KeyPress::rightKey;
  const bool vertical = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
                        code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey ||
                        code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey;

  if (horizontal) {
    if (visible.isEmpty()) return false;
    const bool isTab = code == juce::KeyPress::tabKey;
    const bool backwards = isTab ? mods.isShiftDown() : code == juce::KeyPress::leftKey;
    const bool extend = !isTab && mods.isShiftDown();
    // Extending continues from the moving end, a plain move from the anchor. The result is limited
    // to the visible columns, so Tab in the last column stays there and does not wrap to the next
    // row.
    const int from = getVisibleIndexOf(extend ? cursorColumnId : anchorColumnId);
    int to = 0;
    if (!isTab && mods.isCtrlDown())
      to = backwards ? 0 : visible.size() - 1;
    else
      to = juce::jlimit(0, visible.size() - 1, (from < 0 ? 0 : from) + (backwards ? -1 : 1));
    // The range is rebuilt from the anchor each time, so it can shrink or change sides: anchor
    // index 2 and target 0 select indexes 0, 1 and 2. The test on `i` skips the −1 of an anchor
    // column that is not visible.
    if (extend) {
      cursorColumnId = visible[to];
      const int anchorIndex = getVisibleIndexOf(anchorColumnId);
      selectedColumns.clear();
      for (int i = juce::jmin(anchorIndex, to); i <= juce::jmax(anchorIndex, to); ++i)
        if (i >= 0) selectedColumns.insert(visible[i]);
      repaintSelectedRows();
    } else {
      anchorColumnId = visible[to];
      collapseColumnsToAnchor();
      // Differing rows mean a Shift range over several rows, which collapses to the anchor row.
      // Otherwise the row selection is left as it is.
      if (cursorRow != anchorRow) {
        cursorRow = anchorRow;
        selectAndShowRow(anchorRow, true);
      } else {
        repaintSelectedRows();
      }
    }
  } else if (vertical) {
    if (mods.isShiftDown()) {
      const int newCursor = getRowForNavigationKey(cursorRow, key);
      juce::SparseSet<int> rowSet = selected;
      replaceRowRange(rowSet, cursorRow, newCursor);
      cursorRow = newCursor;
      setSelectedRows(rowSet, false, false);
    } else {
      anchorRow = getRowForNavigationKey(anchorRow, key);
      cursorRow = anchorRow;
      collapseColumnsToAnchor();
      selectAndShowRow(anchorRow, true);
    }
  } else if (code == juce::KeyPress::returnKey && !mods.isCtrlDown() && !mods.isAltDown()) {
    // At the first or last row the anchor stays put, but the selection still collapses to that
    // cell.
    if (mods.isShiftDown()) {
      if (anchorRow > 0) --anchorRow;
    } else if (anchorRow + 1 < numRows) {
      ++anchorRow;
    }
    cursorRow = anchorRow;
    collapseColumnsToAnchor();
    selectAndShowRow(anchorRow, true);
  } else {
    // Return with Ctrl or Alt ends here and stays available to other handlers.
    return false;
  }

  // Comes after the selection change, which has brought the target row up to date.
  if (anchorRow >= 0 && anchorColumnId > 0) focusCell(anchorRow, anchorColumnId);
  return true;
}

}  // namespace loquen
