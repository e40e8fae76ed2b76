// PLACEHOLDER bodies of the editor's tool bar, layout, status-bar container,
// file, clipboard, export, update and preferences operations and of its
// button and change callbacks. They do the least that keeps the editor
// usable (the project broadcasts re-select, the undo buttons follow the
// history) until their own files replace this one.

#include "editor/loquen_processor_editor.h"

#include "editor/command_ids.h"
#include "editor/settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

// ---- Layout ----

void LoquenProcessorEditor::paint(juce::Graphics& g) { g.fillAll(findColour(juce::ResizableWindow::backgroundColourId)); }

void LoquenProcessorEditor::resized() {
  // Strips are cut from `area` one after the other, so the order of the steps decides who gets
  // room first: tool bar, status bar, sentence editor, track panel, and the list last.
  auto area = getLocalBounds();
  // The jmin calls keep a strip within the space that is left. In an editor 20 pixels high the
  // tool bar gets 20 instead of 32, and the panels end up with height 0.
  auto toolBar = area.removeFromTop(juce::jmin(area.getHeight(), 32));
  // A missing button takes no slot, so the later ones move up. With a width of 100 the first three
  // buttons get 32 pixels, the fourth 4 and the rest 0.
  for (auto* button : {undoButton.get(), undoHistoryButton.get(), redoButton.get(), redoHistoryButton.get(),
                       selectionToolButton.get(), timeSelectionToolButton.get(), rewindButton.get(),
                       playButton.get(), pauseButton.get(), loopButton.get(), userDictionaryButton.get(),
                       globalParametersButton.get(), newsButton.get()})
    if (button != nullptr) button->setBounds(toolBar.removeFromLeft(juce::jmin(toolBar.getWidth(), 32)));
  // Taken off before the panels, so that a tall panel cannot push the status bar out of the
  // editor.
  if (statusBar != nullptr) statusBar->setBounds(area.removeFromBottom(juce::jmin(area.getHeight(), 22)));
  // Panels keep their own height (at least 45), as far as there is room.
  if (utteranceEditorPanel != nullptr)
    utteranceEditorPanel->setBounds(
        area.removeFromBottom(juce::jmin(area.getHeight(), juce::jmax(utteranceEditorPanel->getHeight(), 45))));
  // The height is raised to 45 first and limited by the room second: a height of 10 with room for
  // 300 gives 45, a height of 200 with room for 120 gives 120.
  if (trackPanel != nullptr)
    trackPanel->setBounds(area.removeFromTop(juce::jmin(area.getHeight(), juce::jmax(trackPanel->getHeight(), 45))));
  // The list has no height of its own to keep and takes what the other strips leave, so it must
  // come last.
  if (utteranceListPanel != nullptr) utteranceListPanel->setBounds(area);
}

void LoquenProcessorEditor::lookAndFeelChanged() {}

void LoquenProcessorEditor::handleCommandMessage(int commandId) {
  // The speakers are fetched from the processor when the message arrives, so the message itself
  // carries no data.
  if (commandId == CommandIds::refreshSpeakerListsMessage && trackPanel != nullptr)
    trackPanel->updateSpeakerLists(loquenProcessor.getSpeakers());
}

void LoquenProcessorEditor::componentMovedOrResized(juce::Component&, bool, bool) {}

// ---- Status-bar container ----

void LoquenProcessorEditor::showMessage(int kind, const juce::String& text) { showStatus(false, kind, text); }

juce::int64 LoquenProcessorEditor::beginTemporaryMessage(const juce::String& text) {
  // The text is shown as an ordinary message of kind 3. The returned token carries no meaning, as
  // endTemporaryMessage ignores it.
  showStatus(false, 3, text);
  return 0;
}

void LoquenProcessorEditor::endTemporaryMessage(juce::int64) {}

void LoquenProcessorEditor::showStatus(bool information, int kind, const juce::String& text) {
  // Information goes to the label and does not need the status bar; the other texts are dropped
  // while there is no status bar.
  if (information)
    informationLabel.setText(text, juce::dontSendNotification);
  else if (statusBar != nullptr)
    statusBar->showMessage(kind, text);
}

// ---- File commands ----

void LoquenProcessorEditor::newProjectWithPrompt() { newProject(); }

void LoquenProcessorEditor::openProjectWithPrompt() { openProjectWithChooser(); }

void LoquenProcessorEditor::newProject() { loquenProcessor.newProject(); }

void LoquenProcessorEditor::saveCurrentProject(bool useKnownFile, std::function<void(bool)> done) {
  loquenProcessor.saveProjectAs(this, std::move(done), useKnownFile);
}

void LoquenProcessorEditor::openProjectWithChooser(std::function<void(bool)> done) {
  // Reporting false tells the caller that no project was opened.
  if (done) done(false);
}

void LoquenProcessorEditor::launchExportChooser(const juce::String&, const juce::String&, const juce::String&,
                                                std::function<void(const juce::File&)> chosen) {
  // An empty file is also what a cancelled chooser delivers, so callers that test for it do
  // nothing.
  if (chosen) chosen({});
}

void LoquenProcessorEditor::launchImportChooser(std::function<void(const juce::File&)> chosen) {
  if (chosen) chosen({});
}

// ---- Clipboard and selection commands ----

bool LoquenProcessorEditor::deleteSelectedClips() { return getPluginData().isValid(); }
// perform returns this value as its own result, so the command counts as handled as long as the
// project data is valid.
bool LoquenProcessorEditor::cutSelectedClips() { return getPluginData().isValid(); }
bool LoquenProcessorEditor::copySelectedClips() { return getPluginData().isValid(); }
bool LoquenProcessorEditor::pasteClips() { return getPluginData().isValid(); }
bool LoquenProcessorEditor::selectAllClips() { return getPluginData().isValid(); }
bool LoquenProcessorEditor::canPaste() { return false; }

// ---- Exports ----

std::vector<Utterance> LoquenProcessorEditor::collectExportTargets(int) { return {}; }
// Derived from the same collection that an export would use, so the two cannot disagree about
// whether there is something to export.
bool LoquenProcessorEditor::hasExportTargets(int scope) { return !collectExportTargets(scope).empty(); }
void LoquenProcessorEditor::showExportDialog(int, int, int) {}
void LoquenProcessorEditor::quickExport() {}

// ---- Update check and preferences ----

void LoquenProcessorEditor::checkForUpdate(bool) {}
void LoquenProcessorEditor::showPreferences(juce::Component*, int) {}

// ---- Callbacks ----

void LoquenProcessorEditor::buttonClicked(juce::Button* button) {
  if (button == loopButton.get()) {
    // The button holds the state and the player follows it. The command manager is told
    // afterwards, so that it queries the loop command again.
    getMixPlayer().looping = loopButton->getToggleState();
    if (auto* commands = getCommandManager()) commands->commandStatusChanged();
  } else if (button == selectionToolButton.get() || button == timeSelectionToolButton.get()) {
    // Either tool button may have been clicked; the state of the time selection button alone
    // settles which tool is current, 1 when it is on and 0 otherwise.
    currentTool = timeSelectionToolButton->getToggleState() ? 1 : 0;
  }
}

void LoquenProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster* source) {
  // One callback serves several broadcasters, told apart by address. A project change renews the
  // selection, a history change the undo buttons, and a player change the command states.
  if (source == &loquenProcessor) {
    selectAfterProjectChange();
  } else if (source == &getUndoManager()) {
    updateUndoRedoButtons();
  } else if (source == &getMixPlayer() || source == &getSentencePlayer()) {
    if (auto* commands = getCommandManager()) commands->commandStatusChanged();
  }
}

void LoquenProcessorEditor::undoSteps(int count) {
  // The bound is inclusive: a count of 0 undoes one step and a count of 2 up to three. The loop
  // ends early when the history runs out.
  for (int i = 0; i <= count && getUndoManager().canUndo(); ++i) getUndoManager().undo();
}

void LoquenProcessorEditor::redoSteps(int count) {
  // Counts in the same way as undoSteps, so an entry's position in a list starting at 0 can be
  // passed directly.
  for (int i = 0; i <= count && getUndoManager().canRedo(); ++i) getUndoManager().redo();
}

void LoquenProcessorEditor::updateUndoRedoButtons() {
  if (auto* commands = getCommandManager()) {
    for (juce::CommandID id : {CommandIds::undo, CommandIds::redo}) {
      // getCommandInfo fills in the present state of the command, and registering the same id
      // again replaces the info the manager has stored for it.
      juce::ApplicationCommandInfo info(id);
      getCommandInfo(id, info);
      commands->registerCommand(info);
    }
  }
  // The history buttons share the condition of their main buttons, because without a step to undo
  // or redo there is nothing to list.
  const bool undoable = getUndoManager().canUndo(), redoable = getUndoManager().canRedo();
  if (undoButton != nullptr) undoButton->setEnabled(undoable);
  if (undoHistoryButton != nullptr) undoHistoryButton->setEnabled(undoable);
  if (redoButton != nullptr) redoButton->setEnabled(redoable);
  if (redoHistoryButton != nullptr) redoHistoryButton->setEnabled(redoable);
}

void LoquenProcessorEditor::updateTooltips() {}

}  // namespace loquen
