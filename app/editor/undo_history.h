#pragma once

// The short undo and redo histories of the tool bar's drop-down buttons, and
// undoing or redoing several transactions in one go.

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen::LoquenProcessorEditorImpl {

// How many transactions a history drop-down lists at most.
inline constexpr int historyMenuLength = 10;

// Undoes (redoes) count + 1 transactions, stopping when none is left. Each
// step is the undo manager's own: a failing action clears the history, and
// every step starts a new transaction and reports the change.
void undoSteps(juce::UndoManager& undoManager, int count);
void redoSteps(juce::UndoManager& undoManager, int count);

// A menu of the first historyMenuLength names (translated), newest first;
// choosing item i calls `steps` with i.
juce::PopupMenu makeHistoryMenu(const juce::StringArray& newestFirst, std::function<void(int)> steps);

}  // namespace loquen::LoquenProcessorEditorImpl
