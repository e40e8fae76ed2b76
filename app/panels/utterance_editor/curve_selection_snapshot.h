#pragma once

// The undo steps of the curve selection tool carry a snapshot of the box
// beside the curve change: where the sentence is (track and clip index, so
// the snapshot outlives the handles), the panel's tab, and the captured
// selection with the box's ranges. Undo of a change brings the box back as
// it was before the edit (SelectForUndoAction, first in the step), redo as
// it was after (SelectForRedoAction, last): the sentence is selected again,
// the selection tool chosen and the tab shown. A snapshot whose surface,
// sentence or panel is gone restores nothing.

#include "panels/utterance_editor/curve_selection_tool.h"

namespace loquen::UtteranceEditorImpl {

class SelectionSnapshot {
 public:
  using Surface = TimeseriesParameterEditorBase::EditorComponent;

  explicit SelectionSnapshot(Surface& surface);

  void setBoxRanges(TickRange time, ValueRange value) {
    boxTimeRange = time;
    boxValueRange = value;
  }
  void restore() const;

 private:
  juce::WeakReference<Surface> surface;
  int64_t trackIndex = -1;
  int64_t clipIndex = -1;
  int tabIndex = -1;
  CapturedSelection captured;
  TickRange boxTimeRange;
  ValueRange boxValueRange;
};

class TimeseriesParameterEditorBase::EditorComponent::SelectionToolImpl::SelectForUndoAction
    : public juce::UndoableAction {
 public:
  SelectForUndoAction(EditorComponent& surface, TickRange timeRange, ValueRange valueRange);
  bool perform() override { return true; }
  bool undo() override;
  int getSizeInUnits() override { return 10; }

 private:
  SelectionSnapshot snapshot;
};

class TimeseriesParameterEditorBase::EditorComponent::SelectionToolImpl::SelectForRedoAction
    : public juce::UndoableAction {
 public:
  explicit SelectForRedoAction(EditorComponent& surface);
  bool perform() override;
  bool undo() override { return true; }
  int getSizeInUnits() override { return 10; }

 private:
  SelectionSnapshot snapshot;
};

}  // namespace loquen::UtteranceEditorImpl
