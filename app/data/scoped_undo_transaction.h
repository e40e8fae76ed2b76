#pragma once

// One named undo step. The constructor begins the step and records the
// editor's selection as the step's first action, so undo and redo bring that
// selection back; the destructor records nothing (later actions join the
// step until someone begins the next one). A null undo manager does nothing.

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "data/selection_host.h"

namespace loquen::LoquenProcessorImpl {

class ScopedUndoTransaction {
 public:
  ScopedUndoTransaction(juce::UndoManager* undoManager, const juce::String& name, SelectionHost* editor);
  ScopedUndoTransaction(const ScopedUndoTransaction&) = default;
  ScopedUndoTransaction& operator=(const ScopedUndoTransaction&) = default;
  ~ScopedUndoTransaction() = default;

  // Records the position of the track among the project's tracks (-1 when
  // it is not found); restores the track found there again.
  class SelectTrackCommonAction : public juce::UndoableAction {
   public:
    SelectTrackCommonAction(SelectionHost* editor, const Track& track);
    void restoreSelection();
    int64_t getTrackIndex() const noexcept { return trackIndex; }

   private:
    juce::WeakReference<SelectionHost> editor;
    int64_t trackIndex = -1;
  };

  // Records (track index, clip index) per clip in selection order; restores
  // the clips that still resolve, and leaves the selection alone when none does.
  class SelectClipsCommonAction : public juce::UndoableAction {
   public:
    SelectClipsCommonAction(SelectionHost* editor, const std::vector<Clip>& clips);
    void restoreSelection();
    const std::vector<std::pair<int64_t, int64_t>>& getPositions() const noexcept { return positions; }

   private:
    juce::WeakReference<SelectionHost> editor;
    std::vector<std::pair<int64_t, int64_t>> positions;
  };

  class SelectTrackAction : public SelectTrackCommonAction {
   public:
    using SelectTrackCommonAction::SelectTrackCommonAction;
    bool perform() override {
      restoreSelection();
      return true;
    }
    bool undo() override {
      restoreSelection();
      return true;
    }
  };

  class SelectClipsAction : public SelectClipsCommonAction {
   public:
    using SelectClipsCommonAction::SelectClipsCommonAction;
    bool perform() override {
      restoreSelection();
      return true;
    }
    bool undo() override {
      restoreSelection();
      return true;
    }
  };

 private:
  juce::UndoManager* undoManager = nullptr;
  SelectionHost* editor = nullptr;
};

}  // namespace loquen::LoquenProcessorImpl
