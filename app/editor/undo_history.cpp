/*
 * Builds the history drop-downs and runs the multi-step undo or redo behind them; an item's
 * zero-based index doubles as the step count.
 */
#include "editor/undo_history.h"

namespace loquen::LoquenProcessorEditorImpl {

// Index 0 undoes one transaction, index 2 three; a negative count undoes nothing.
void undoSteps(juce::UndoManager& undoManager, int count) {
  for (int i = 0; i <= count && undoManager.canUndo(); ++i) undoManager.undo();
}

void redoSteps(juce::UndoManager& undoManager, int count) {
  for (int i = 0; i <= count && undoManager.canRedo(); ++i) undoManager.redo();
}

juce::PopupMenu makeHistoryMenu(const juce::StringArray& newestFirst, std::function<void(int)> steps) {
  juce::PopupMenu menu;
  const int items = juce::jmin(historyMenuLength, newestFirst.size());
  for (int i = 0; i < items; ++i) {
    juce::PopupMenu::Item item(TRANS(newestFirst[i]));
    // JUCE reserves ID 0 for a dismissed menu, so IDs start at 1.
    item.setID(i + 1);
    item.setAction([steps, i] {
      if (steps) steps(i);
    });
    menu.addItem(std::move(item));
  }
  return menu;
}

}  // namespace loquen::LoquenProcessorEditorImpl
