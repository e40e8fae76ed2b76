#pragma once

// The program's own table component, written on juce::Component (not on
// juce::ListBox or juce::TableListBox). What it adds to a plain table:
//
// - a two-dimensional selection: selected rows plus selected columns, an
//   anchor cell that holds the keyboard focus and a cursor cell at the
//   moving end of Shift ranges; a cell is selected when its row is and its
//   column is the anchor column or one of `selectedColumns`;
// - every cell is a live component made by the model (text editor, button,
//   combo box); only the rows in view, the anchor row and the row holding
//   the keyboard focus have row components, which are recycled;
// - spreadsheet keys (arrows, Tab, Return, Page keys, Home, End, Ctrl+A)
//   that move the focused cell, with the application's key mappings first;
// - its own scroll bars outside the viewport; the horizontal one can turn a
//   vertical wheel into sideways scrolling (the editor's setting), and
//   scrolling keeps the cursor row, the anchor and the selection in view;
// - a header whose layout is stored under stable column keys.
//
// Usage:
//   LoquenTableListBox box(&model);
//   box.setHeader(std::make_unique<LoquenTableHeaderComponent>(columns));
//   box.setHeaderHeight(box.rowHeight + 2);
//   box.getHeader()->resetColumns();
//   box.multipleSelection = true;
//   box.updateContent();  // again whenever the model's rows change
//
// File map: construction, layout and painting in loquen_table_list_box.cpp;
// row components and updateContent in loquen_table_list_box_rows.cpp; the
// selection operations and the mouse in loquen_table_list_box_selection.cpp;
// keys in loquen_table_list_box_keys.cpp; scrolling and the wheel in
// loquen_table_list_box_scrolling.cpp; accessibility in
// loquen_table_list_box_accessibility.cpp. The cell templates are in
// table_cells.h.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "panels/table/loquen_table_header_component.h"
#include "ui/look_and_feel_interfaces.h"

namespace loquen {

class LoquenTableListBoxModel;

class LoquenTableListBox : public juce::Component,
                           public juce::TableHeaderComponent::Listener,
                           public juce::ScrollBar::Listener {
 public:
  using LookAndFeelMethods = LoquenTableListBoxLookAndFeelMethods;

  class RowComponent;
  class ContentComponent;
  class Viewport;
  class TableScrollBar;
  class TableAccessibilityInterface;
  // Cell templates (table_cells.h).
  class Cell;
  template <class CellT, class ModelT, class WidgetBase>
  class CellComponentImpl;
  template <class CellT, class ModelT, class ButtonT, class Base>
  class ButtonCellComponentImpl;
  template <class CellT, class ModelT, class ButtonT, class Base>
  class SquareButtonCellComponentImpl;
  template <class CellT, class ModelT, class TextEditorT>
  class EditableTextCellComponentImpl;

  explicit LoquenTableListBox(LoquenTableListBoxModel* model);
  ~LoquenTableListBox() override;

  // ---- Setup ----
  void setHeader(std::unique_ptr<LoquenTableHeaderComponent> newHeader);
  LoquenTableHeaderComponent* getHeader() const noexcept { return header.get(); }
  void setHeaderHeight(int height);
  int getHeaderHeight() const noexcept { return headerHeight; }
  LoquenTableListBoxModel* getModel() const noexcept { return model; }

  // The application's key mappings (not owned); consulted before any key.
  juce::KeyPressMappingSet* keyMappings = nullptr;
  int rowHeight = 22;
  bool multipleSelection = false;

  // ---- Queries ----
  int getNumRows() const noexcept { return numRows; }
  juce::Component* getCellComponent(int columnId, int row) const;
  const juce::SparseSet<int>& getSelectedRows() const noexcept { return selected; }
  bool isRowSelected(int row) const { return selected.contains(row); }
  int getNumSelectedRows() const { return selected.size(); }
  int getLastRowSelected() const noexcept { return lastRowSelected; }
  // The anchor column first (when there is one), then the other selected
  // columns in ascending order.
  juce::Array<int> getSelectedColumns() const;
  juce::String getColumnKey(int columnId) const;
  int getAnchorRow() const noexcept { return anchorRow; }
  int getAnchorColumnId() const noexcept { return anchorColumnId; }
  int getCursorRow() const noexcept { return cursorRow; }
  int getCursorColumnId() const noexcept { return cursorColumnId; }
  bool isUpdatingContent() const noexcept { return updating; }
  bool isInSelectionCallback() const noexcept { return inCallback; }
  juce::Viewport& getViewport() const noexcept;
  juce::ScrollBar& getVerticalScrollBar() const noexcept;
  juce::ScrollBar& getHorizontalScrollBar() const noexcept;
  // The row components in use (row ≥ 0), for tests and accessibility.
  std::vector<RowComponent*> getUsedRowComponents() const;
  RowComponent* getRowComponentForRow(int row) const;

  // ---- Selection ----
  void selectRow(int row, bool deselectOthersFirst, bool moveAnchor);
  void deselectRow(int row, bool moveAnchor);
  void flipRowSelection(int row, bool moveAnchor);
  void deselectAllRows(bool moveAnchor);
  void setSelectedRows(const juce::SparseSet<int>& rows, bool moveAnchor, bool dontScroll);
  void selectAndShowRow(int row, bool deselectOthersFirst);
  void selectCell(int row, int columnId);
  void setSelectedColumns(const juce::Array<int>& columnIds);
  void focusCell(int row, int columnId);
  // Puts the anchor and the cursor on a row without changing the selection.
  void setAnchorAndCursorRow(int row) noexcept { anchorRow = cursorRow = row; }
  void repaintSelectedRows();
  // A press in a cell (the cells call it).
  void selectCellsBasedOnModifierKeys(int row, int columnId, juce::ModifierKeys mods);
  // A press on a row outside its cells.
  void rowClicked(int row, const juce::MouseEvent& event);

  // ---- Scrolling and content ----
  void scrollToShowSelection(const juce::SparseSet<int>& rows);
  void updateContent();

  // ---- Keys ----
  bool handleNavigationKey(const juce::KeyPress& key);
  int getRowForNavigationKey(int row, const juce::KeyPress& key) const;

  // ---- Own virtual operations ----
  virtual void backgroundClicked(const juce::MouseEvent& event);
  // The column that takes the focus when a row becomes the anchor while no
  // column is focused; 0 for none.
  virtual int getDefaultFocusColumnId(int row, bool moveAnchor);

  // ---- juce::Component ----
  void resized() override;
  void paint(juce::Graphics& g) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  bool keyPressed(const juce::KeyPress& key) override;
  void lookAndFeelChanged() override;
  std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

  // ---- Listeners ----
  void tableColumnsChanged(juce::TableHeaderComponent*) override;
  void tableColumnsResized(juce::TableHeaderComponent*) override;
  void tableSortOrderChanged(juce::TableHeaderComponent*) override;
  void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

 private:
  friend class RowComponent;
  friend class Viewport;
  friend class TableScrollBar;
  friend class TableAccessibilityInterface;

  // The visible column ids in display order.
  juce::Array<int> getVisibleColumnIds() const;
  int getVisibleIndexOf(int columnId) const;
  bool hasFocusInside() const;
  void handleSelectionChange(int lastRow, bool moveAnchor);
  void updateScrollBars();
  void updateRowComponents();
  void updateCellsOf(RowComponent& row);
  void layoutCellsOf(RowComponent& row);
  void selectAllCells();
  void replaceRowRange(juce::SparseSet<int>& rows, int oldEnd, int newEnd) const;
  void applySelection(const juce::SparseSet<int>& rows);
  void collapseColumnsToAnchor();

  LoquenTableListBoxModel* const model;
  std::unique_ptr<LoquenTableHeaderComponent> header;
  juce::Component headerHolder;
  std::unique_ptr<Viewport> viewport;
  std::unique_ptr<ContentComponent> content;
  std::unique_ptr<TableScrollBar> verticalBar, horizontalBar;
  std::vector<std::unique_ptr<RowComponent>> rows;

  int numRows = 0;
  int headerHeight = 28;
  bool updating = false;
  bool forwardingWheel = false;
  bool inCallback = false;

  juce::SparseSet<int> selected;
  int lastRowSelected = -1;
  std::set<int> selectedColumns;
  int anchorRow = -1, anchorColumnId = 0;
  int cursorRow = -1, cursorColumnId = 0;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenTableListBox)
};

// A row of the box: its cells by column id. Free while its row is −1.
class LoquenTableListBox::RowComponent : public juce::Component {
 public:
  explicit RowComponent(LoquenTableListBox& ownerBox) : owner(ownerBox) {}

  int getRow() const noexcept { return row; }
  bool isSelected() const noexcept { return selectedFlag; }
  juce::Component* getCell(int columnId) const;
  const std::map<int, std::unique_ptr<juce::Component>>& getCells() const noexcept { return cells; }

  void mouseDown(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;
  void resized() override;
  std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

  class RowAccessibilityHandler;

 private:
  friend class LoquenTableListBox;
  LoquenTableListBox& owner;
  int row = -1;
  bool selectedFlag = false;
  std::map<int, std::unique_ptr<juce::Component>> cells;
};

// The viewport's viewed component; a press on it outside the rows.
class LoquenTableListBox::ContentComponent : public juce::Component {
 public:
  explicit ContentComponent(LoquenTableListBox& ownerBox) : owner(ownerBox) {}
  void mouseDown(const juce::MouseEvent& event) override { owner.backgroundClicked(event); }

 private:
  LoquenTableListBox& owner;
};

class LoquenTableListBox::Viewport : public juce::Viewport {
 public:
  explicit Viewport(LoquenTableListBox& ownerBox) : owner(ownerBox) {}
  void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;

 private:
  LoquenTableListBox& owner;
};

class LoquenTableListBox::TableScrollBar : public juce::ScrollBar {
 public:
  TableScrollBar(LoquenTableListBox& ownerBox, bool vertical);
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

 private:
  LoquenTableListBox& owner;
  const bool isVerticalBar;
};

}  // namespace loquen
