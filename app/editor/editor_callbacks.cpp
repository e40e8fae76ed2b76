// The editor's tool-button clicks, its change notifications (project, undo
// history, key mappings, players) and the undo and redo histories.

#include "editor/command_ids.h"
#include "editor/key_mapping_file.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "editor/undo_history.h"
#include "processor/loquen_processor.h"

namespace loquen {

void LoquenProcessorEditor::buttonClicked(juce::Button* button) {
  if (button == nullptr) return;
  if (button == undoHistoryButton.get()) {
    showHistoryMenu(true);
  } else if (button == redoHistoryButton.get()) {
    showHistoryMenu(false);
  } else if (button == userDictionaryButton.get()) {
    if (button->getToggleState() && globalParametersButton != nullptr && globalParametersButton->getToggleState())
      globalParametersButton->setToggleState(false, juce::sendNotificationSync);
    updateSidePanels();
  } else if (button == globalParametersButton.get()) {
    if (button->getToggleState() && userDictionaryButton != nullptr && userDictionaryButton->getToggleState())
      userDictionaryButton->setToggleState(false, juce::sendNotificationSync);
    if (LoquenConfig* settings = getSettings()) settings->setShowParameterPanel(button->getToggleState());
    updateSidePanels();
  } else if (button == loopButton.get()) {
    getMixPlayer().looping = loopButton->getToggleState();
    if (auto* commands = getCommandManager()) commands->commandStatusChanged();
  } else if (button == selectionToolButton.get() || button == timeSelectionToolButton.get()) {
    currentTool = timeSelectionToolButton != nullptr && timeSelectionToolButton->getToggleState() ? 1 : 0;
  }
}

void LoquenProcessorEditor::showHistoryMenu(bool undo) {
  using namespace LoquenProcessorEditorImpl;
  juce::Component::SafePointer<LoquenProcessorEditor> editor(this);
  auto& undoManager = getUndoManager();
  const auto names = undo ? undoManager.getUndoDescriptions() : undoManager.getRedoDescriptions();
  auto menu = makeHistoryMenu(names, [editor, undo](int i) {
    if (editor == nullptr) return;
    if (undo)
      editor->undoSteps(i);
    else
      editor->redoSteps(i);
  });
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(undo ? undoButton.get() : redoButton.get()));
}

void LoquenProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster* source) {
  auto* commands = getCommandManager();
  if (source == &loquenProcessor) {
    selectAfterProjectChange();
  } else if (source == &getUndoManager()) {
    updateUndoRedoButtons();
  } else if (source == &getMixPlayer() || source == &getSentencePlayer()) {
    if (commands != nullptr) commands->commandStatusChanged();
  } else if (commands != nullptr && source == commands->getKeyMappings()) {
    if (LoquenConfig* settings = getSettings())
      LoquenProcessorEditorImpl::saveKeyMappingsFile(*commands->getKeyMappings(), settings->getKeymapFile());
    updateUndoRedoButtons();
    updateTooltips();
  }
}

void LoquenProcessorEditor::undoSteps(int count) {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  LoquenProcessorEditorImpl::undoSteps(getUndoManager(), count);
}

void LoquenProcessorEditor::redoSteps(int count) {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  LoquenProcessorEditorImpl::redoSteps(getUndoManager(), count);
}

void LoquenProcessorEditor::updateUndoRedoButtons() {
  if (auto* commands = getCommandManager()) {
    for (juce::CommandID id : {CommandIds::undo, CommandIds::redo}) {
      juce::ApplicationCommandInfo info(id);
      getCommandInfo(id, info);
      commands->registerCommand(info);
    }
  }
  const bool undoable = getUndoManager().canUndo(), redoable = getUndoManager().canRedo();
  if (undoButton != nullptr) undoButton->setEnabled(undoable);
  if (undoHistoryButton != nullptr) undoHistoryButton->setEnabled(undoable);
  if (redoButton != nullptr) redoButton->setEnabled(redoable);
  if (redoHistoryButton != nullptr) redoHistoryButton->setEnabled(redoable);
}

}  // namespace loquen
