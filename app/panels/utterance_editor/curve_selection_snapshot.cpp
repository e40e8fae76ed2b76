/*
 * Remembers which sentence, tab and curve selection a surface had, and brings them back when edits
 * are undone or redone. The constructor records the state, restore() re-applies it, and the two
 * undoable actions each hold one snapshot and call restore() from their own direction.
 */
#include "panels/utterance_editor/curve_selection_snapshot.h"

#include "data/plugin_data.h"
#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"
#include "panels/utterance_editor/curve_panel_access.h"

namespace loquen::UtteranceEditorImpl {

namespace {
using Surface = TimeseriesParameterEditorBase::EditorComponent;
using Tool = Surface::SelectionToolImpl;
}  // namespace

SelectionSnapshot::SelectionSnapshot(Surface& owner) : surface(&owner) {
  LoquenProcessorEditor* editor = owner.getMainEditor();
  juce::Component* panel = owner.findPanel();
  if (editor == nullptr || panel == nullptr) return;
  const PluginData project = editor->getPluginData();
  const Utterance sentence = owner.getSentence();
  const LockedDataNode<Utterance> locked(sentence);
  if (!project.isValid() || !sentenceExists(sentence)) return;
  const SpeechTrack track = sentence.getTrack();
  if (!track.isValid()) return;
  // Positions are stored, not the nodes, so restore() relies on the project having the same track
  // and clip order as now.
  trackIndex = project.indexOfTrack(track);
  clipIndex = track.indexOfClip(sentence.toClip());
  tabIndex = CurvePanelAccess::getTabIndex(*panel);
  // Without a visible box, the selection and ranges keep their initial values.
  if (Tool* tool = owner.getSelectionTool(); tool != nullptr && tool->isBoxShown()) {
    captured = tool->getCapturedSelection();
    boxTimeRange = tool->getBoxTimeRange();
    boxValueRange = tool->getBoxValueRange();
  }
}

void SelectionSnapshot::restore() const {
  Surface* owner = surface.get();
  // The surface may be gone by the time the action is replayed.
  if (owner == nullptr) return;
  LoquenProcessorEditor* editor = owner->getMainEditor();
  if (editor == nullptr || trackIndex < 0 || clipIndex < 0) return;
  const Track track = editor->getPluginData().getTrack(static_cast<int>(trackIndex));
  const SpeechTrack speech = track.asSpeechTrack();
  if (!speech.isValid()) return;
  const Clip clip = speech.getClipNode(static_cast<int>(clipIndex));
  juce::Component* panel = owner->findPanel();
  if (!clip.isValid() || panel == nullptr) return;
  editor->setSelectedClip(clip);
  CurvePanelAccess::turnOnSelectionTool(*panel);
  CurvePanelAccess::showTab(*panel, tabIndex);
  // Needed when the button was already on and sent no notification while this surface held another
  // tool. setTool() leaves the panel's choice unchanged.
  if (owner->getSelectionTool() == nullptr) owner->setTool(Surface::selectionToolId);
  if (Tool* tool = owner->getSelectionTool()) tool->restoreSelection(captured, boxTimeRange, boxValueRange);
}

Tool::SelectForUndoAction::SelectForUndoAction(EditorComponent& owner, TickRange timeRange, ValueRange valueRange)
    : snapshot(owner) {
  // The given ranges replace the captured ones, so undo puts the box where the caller says.
  snapshot.setBoxRanges(timeRange, valueRange);
}

bool Tool::SelectForUndoAction::undo() {
  snapshot.restore();
  // True even when nothing could be restored, because JUCE clears the undo history when an action
  // fails.
  return true;
}

Tool::SelectForRedoAction::SelectForRedoAction(EditorComponent& owner) : snapshot(owner) {}

// JUCE's undo manager also calls this when the action is first performed, not just on redo.
bool Tool::SelectForRedoAction::perform() {
  snapshot.restore();
  return true;
}

}  // namespace loquen::UtteranceEditorImpl
