/*
 * Ties a cell widget to the selection and keys of the box around it. A press on an unselected row
 * changes the selection at once, while a press on a selected row only sets clickPending and leaves
 * the change to the release. The box is looked up through the parents on each call, so a cell
 * outside a box ignores presses and passes its keys on unhandled.
 */
#include "panels/table/table_cells.h"

namespace loquen {
namespace {

// Draws the outline when the look and feel does not.
struct DefaultOutline : LoquenTableListBox::LookAndFeelMethods {
  void drawTableListBoxOutline(juce::Graphics& g, int width, int height, bool isFocused,
                               juce::Component* cell) override {
    if (cell == nullptr) return;
    g.setColour(cell->findColour(juce::TextEditor::focusedOutlineColourId));
    g.drawRect(0, 0, width, height, isFocused ? 2 : 1);
  }
};

}  // namespace

void LoquenTableListBox::Cell::cellMouseDown(juce::Component& component, const juce::MouseEvent& event) {
  // Cleared first, so that a press whose release never arrived cannot act on a later one.
  clickPending = false;
  LoquenTableListBox* box = findBox(component);
  if (box == nullptr) return;
  if (box->isRowSelected(row))
    clickPending = true;
  else
    box->selectCellsBasedOnModifierKeys(row, columnId, event.mods);
}

// Uses the modifiers held at the release, not those of the press.
void LoquenTableListBox::Cell::cellMouseUp(juce::Component& component, const juce::MouseEvent& event) {
  if (LoquenTableListBox* box = findBox(component); box != nullptr && clickPending)
    box->selectCellsBasedOnModifierKeys(row, columnId, event.mods);
  clickPending = false;
}

void LoquenTableListBox::Cell::paintCellOutline(juce::Component& component, juce::Graphics& g) {
  DefaultOutline fallback;
  auto* methods = dynamic_cast<LookAndFeelMethods*>(&component.getLookAndFeel());
  if (methods == nullptr) methods = &fallback;
  // Focus in a child, such as a cell's button, counts too. The focus outline replaces the
  // selection outline, so the two are not drawn together.
  if (component.hasKeyboardFocus(true)) {
    methods->drawTableListBoxOutline(g, component.getWidth(), component.getHeight(), true, &component);
    return;
  }
  LoquenTableListBox* box = findBox(component);
  if (box != nullptr && box->isRowSelected(row) && box->getSelectedColumns().contains(columnId))
    methods->drawTableListBoxOutline(g, component.getWidth(), component.getHeight(), false, &component);
}

bool LoquenTableListBox::Cell::forwardNavigationKey(juce::Component& component, const juce::KeyPress& key) {
  LoquenTableListBox* box = findBox(component);
  return box != nullptr && box->handleNavigationKey(key);
}

bool LoquenTableListBox::Cell::keyMappingsTake(juce::Component& component, const juce::KeyPress& key) {
  LoquenTableListBox* box = findBox(component);
  return box != nullptr && box->keyMappings != nullptr && box->keyMappings->keyPressed(key, &component);
}

bool LoquenTableListBox::Cell::isOnlySelectedRow(const juce::Component& component) const {
  const LoquenTableListBox* box = findBox(component);
  return box == nullptr || (box->getNumSelectedRows() == 1 && box->isRowSelected(row));
}

}  // namespace loquen
