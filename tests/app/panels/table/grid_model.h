/*
 * Supplies table tests with row data, the cell types that show it and a box wired to both. The box
 * asks createCellComponent for each cell, which is reused or replaced by type and then refreshed;
 * the cells read and write the rows back through the model. Calls from the box and the cells land
 * in public records, and public switches such as disabledRow change the model's answers. Run
 * makeBox first, because until then getTableListBox has no box to return.
 */
#pragma once

// A small model for the table tests: a grid of rows, each with a text, a
// toggle, a square "Go" button and a note, shown in four columns (ids 1 to
// 4: "Name", "On", "Go", "Note"). It records what the box and the cells
// tell it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "panels/table/loquen_table_list_box.h"
#include "panels/table/loquen_table_list_box_model.h"
#include "panels/table/table_cells.h"

namespace loquen::test {

// Declared early because the cell classes take the model as a template argument, while the model
// in turn creates those cells.
class GridModel;

// Text in the table's text colour (1179) where the look and feel has one.
class GridTextCell : public LoquenTableListBox::EditableTextCellComponentImpl<GridTextCell, GridModel, juce::TextEditor> {
 public:
  explicit GridTextCell(GridModel* model) : EditableTextCellComponentImpl(model, juce::Font(16.0f)) {
    // Applies the colour at construction; inside a constructor this call resolves to the override
    // below, not to one in a subclass.
    lookAndFeelChanged();
  }
  void lookAndFeelChanged() override {
    EditableTextCellComponentImpl::lookAndFeelChanged();
    // Comes after the base call so that this colour wins. The check matters because findColour
    // asserts in JUCE for an id that is not specified.
    if (getLookAndFeel().isColourSpecified(1179)) applyColourToAllText(getLookAndFeel().findColour(1179), true);
  }
};

class GridToggleCell
    : public LoquenTableListBox::ButtonCellComponentImpl<GridToggleCell, GridModel, juce::ToggleButton, juce::Component> {
 public:
  explicit GridToggleCell(GridModel* model) : ButtonCellComponentImpl(model) {}
  // Only declared here: the body reads the model's rows and so needs the complete GridModel.
  void refresh(int newRow, int newColumnId) override;
};

class GridGoCell : public LoquenTableListBox::SquareButtonCellComponentImpl<GridGoCell, GridModel, juce::TextButton,
                                                                             juce::Component> {
 public:
  explicit GridGoCell(GridModel* model) : SquareButtonCellComponentImpl(model, "+") {}
};

struct GridRow {
  juce::String name;
  bool on = false;
  juce::String note;
};

class GridModel : public LoquenTableListBoxModel {
 public:
  // The definitions in columns() carry no number, so these ids rely on their order there;
  // reordering one list means reordering the other.
  enum Column { name = 1, on = 2, go = 3, note = 4 };

  static std::vector<LoquenTableHeaderComponent::ColumnDefinition> columns() {
    using H = juce::TableHeaderComponent;
    const int usual = H::visible | H::resizable | H::draggable | H::appearsOnColumnMenu;
    return {{"Name", "Name", 120, 30, -1, usual | H::sortable},
            {"On", "On", -2, -2, -2, usual},
            {"Go", "Go", 60, 30, 100, usual},
            {"Note", "Note", 160, 30, -1, usual | H::sortable}};
  }

  explicit GridModel(int rowCount) {
    for (int i = 0; i < rowCount; ++i) rows.push_back({"row " + juce::String(i), i % 2 == 0, "note " + juce::String(i)});
  }

  // A box over this model with the header set up as the program's tables do.
  std::unique_ptr<LoquenTableListBox> makeBox() {
    auto made = std::make_unique<LoquenTableListBox>(this);
    // The caller owns the box and the model keeps a plain pointer. It is set before the header and
    // content calls, so getTableListBox already answers during them. A second makeBox redirects
    // the pointer to the newer box.
    box = made.get();
    made->setHeader(std::make_unique<LoquenTableHeaderComponent>(columns()));
    // With rows 22 pixels high this gives a header of 24.
    made->setHeaderHeight(made->rowHeight + 2);
    made->getHeader()->resetColumns();
    made->multipleSelection = true;
    made->setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    made->updateContent();
    return made;
  }

  // ---- LoquenTableListBoxModel ----
  int getNumRows() override { return static_cast<int>(rows.size()); }
  // The sentence table's row colours where the look and feel has them.
  void paintRowBackground(juce::Graphics& g, int row, int, int, bool selected) override {
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    // Selection wins over striping: a selected row 3 asks for 1184, an unselected one for 1178,
    // and an unselected row 2 for 1177.
    const int id = selected ? 1184 : (row % 2 != 0 ? 1178 : 1177);
    if (look.isColourSpecified(id))
      g.fillAll(look.findColour(id));
    else if (selected)
      g.fillAll(juce::Colours::lightblue.withAlpha(0.5f));
  }
  // Past the switch, existing has been either returned or deleted, so callers may go on using only
  // the returned pointer.
  juce::Component* createCellComponent(int row, int columnId, bool, juce::Component* existing) override {
    // Counted before any early return, so refused requests show up too.
    ++cellRequests;
    if (returnNoCells) return nullptr;
    juce::Component* cell = nullptr;
    switch (columnId) {
      case name:
      case note: cell = reuse<GridTextCell>(existing); break;
      case on: cell = reuse<GridToggleCell>(existing); break;
      case go: cell = reuse<GridGoCell>(existing); break;
      default: delete existing; return nullptr;
    }
    // Runs for reused cells as well, since a text cell may have served another row or the other
    // text column before.
    dynamic_cast<LoquenTableListBox::Cell*>(cell)->refresh(row, columnId);
    return cell;
  }
  LoquenTableListBox* getTableListBox() override { return box; }
  void selectedRowsChanged(int lastRowSelected) override {
    selectionCalls.push_back(lastRowSelected);
    // Called after the record is made, so the callback already finds its own call in
    // selectionCalls.
    if (onSelectedRowsChanged) onSelectedRowsChanged(lastRowSelected);
  }
  void sortOrderChanged(int columnId, bool forwards) override {
    sortColumn = columnId;
    sortForwards = forwards;
    ++sortCalls;
  }
  void cellClicked(int row, int columnId, const juce::MouseEvent&) override { clicks.push_back({row, columnId}); }

  // ---- What the cell templates call ----
  juce::String getCellText(int row, int columnId, bool) {
    // A row outside the data reads as empty text instead of indexing past the vector.
    if (row < 0 || row >= getNumRows()) return {};
    return columnId == name ? rows[static_cast<size_t>(row)].name : rows[static_cast<size_t>(row)].note;
  }
  void setCellText(int row, int columnId, const juce::String& text) {
    // Recorded before the range check, so a commit to a row that no longer exists is still visible
    // to a test.
    commits.push_back({row, columnId, text});
    if (row < 0 || row >= getNumRows()) return;
    (columnId == name ? rows[static_cast<size_t>(row)].name : rows[static_cast<size_t>(row)].note) = text;
  }
  bool isCellEnabled(int row, int) { return row != disabledRow; }
  // Every click is recorded, but only the "On" column changes data; the toggle shows the new value
  // at its next refresh.
  void cellButtonClicked(int row, int columnId) {
    buttonClicks.push_back({row, columnId});
    if (columnId == on && row >= 0 && row < getNumRows()) rows[static_cast<size_t>(row)].on = !rows[static_cast<size_t>(row)].on;
  }

  struct Commit {
    int row, columnId;
    juce::String text;
  };
  struct At {
    int row, columnId;
    bool operator==(const At&) const = default;
  };

  std::vector<GridRow> rows;
  LoquenTableListBox* box = nullptr;
  bool returnNoCells = false;
  int disabledRow = -1;
  int cellRequests = 0;
  std::vector<int> selectionCalls;
  std::function<void(int)> onSelectedRowsChanged;
  int sortColumn = -1, sortCalls = 0;
  bool sortForwards = false;
  std::vector<At> clicks, buttonClicks;
  std::vector<Commit> commits;

 private:
  // A null existing needs no special case: the cast gives null and deleting null does nothing. A
  // toggle cell offered for a text column is deleted and replaced.
  template <class CellT>
  juce::Component* reuse(juce::Component* existing) {
    if (auto* same = dynamic_cast<CellT*>(existing)) return same;
    delete existing;
    return new CellT(this);
  }
};

inline void GridToggleCell::refresh(int newRow, int newColumnId) {
  ButtonCellComponentImpl::refresh(newRow, newColumnId);
  // Syncs the button with the row without a notification, so that showing a state does not count
  // as a click. A row out of range leaves the button as it was.
  if (newRow >= 0 && newRow < model->getNumRows())
    button.setToggleState(model->rows[static_cast<size_t>(newRow)].on, juce::dontSendNotification);
}

}  // namespace loquen::test
