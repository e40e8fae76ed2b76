#pragma once

// The model of a LoquenTableListBox: a juce::TableListBoxModel whose cells
// are components made through createCellComponent. Besides the operations
// here, the cell templates (table_cells.h) call these members of the model
// class they are given, as far as the model's cells need them:
//
//   juce::String getCellText(int row, int columnId, bool forEditing);
//   void setCellText(int row, int columnId, const juce::String& text);
//   bool isCellEnabled(int row, int columnId);
//   void cellButtonClicked(int row, int columnId);
//
// The box calls only getNumRows, paintRowBackground, refreshComponentForCell,
// cellClicked (column 0 after a row click), sortOrderChanged and
// selectedRowsChanged; never paintCell.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class LoquenTableListBox;

class LoquenTableListBoxModel : public juce::TableListBoxModel {
 public:
  ~LoquenTableListBoxModel() override = default;

  juce::Component* refreshComponentForCell(int row, int columnId, bool isRowSelected,
                                           juce::Component* existingComponent) override {
    return createCellComponent(row, columnId, isRowSelected, existingComponent);
  }
  // Cells are components; the box never asks for painted cells.
  void paintCell(juce::Graphics&, int, int, int, int, bool) override {}

  // The cell component of a cell: normally `existing` refreshed, or a new
  // one when `existing` is null or of another kind (the model then destroys
  // `existing`). Null makes the box destroy `existing`.
  virtual juce::Component* createCellComponent(int row, int columnId, bool isRowSelected,
                                               juce::Component* existing) = 0;
  // The box that shows the model, or null.
  virtual LoquenTableListBox* getTableListBox() = 0;
};

}  // namespace loquen
