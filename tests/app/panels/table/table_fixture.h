/*
 * Lets tests drive a table box directly, with no window and no real mouse or keyboard events. The
 * fixture has the model make the box and gives it a size, after which the helpers pass presses and
 * keys straight to the box and return its selection as arrays that compare easily.
 */
#pragma once

// A box over a GridModel, laid out without a window.

#include <gtest/gtest.h>

#include "app/panels/table/grid_model.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"

namespace loquen::test {

class TableFixture : public ::testing::Test {
 protected:
  // The default height is the 24 pixel header plus five rows of 22, so ten rows do not all fit.
  explicit TableFixture(int rowCount = 10, int width = 420, int height = 24 + 22 * 5) : model(rowCount) {
    box = model.makeBox();
    box->setSize(width, height);
  }

  juce::Array<int> rows() const {
    juce::Array<int> selected;
    const auto& set = box->getSelectedRows();
    for (int i = 0; i < set.size(); ++i) selected.add(set[i]);
    return selected;
  }
  juce::Array<int> columns() const { return box->getSelectedColumns(); }
  void press(int row, int column, juce::ModifierKeys mods = {}) { box->selectCellsBasedOnModifierKeys(row, column, mods); }
  bool key(int code, juce::ModifierKeys mods = {}) { return box->keyPressed(juce::KeyPress(code, mods, 0)); }
  static juce::SparseSet<int> set(std::initializer_list<int> members) {
    juce::SparseSet<int> made;
    for (int m : members) made.addRange({m, m + 1});
    return made;
  }

  // Members are destroyed in reverse order, so the model outlives the box it made.
  GridModel model;
  std::unique_ptr<LoquenTableListBox> box;
};

inline const juce::ModifierKeys ctrl = juce::ModifierKeys::ctrlModifier;
inline const juce::ModifierKeys shift = juce::ModifierKeys::shiftModifier;
inline const juce::ModifierKeys rightButton = juce::ModifierKeys::rightButtonModifier;

}  // namespace loquen::test
