// The editor's painting, layout, theme changes, tooltips, side panels and
// its face as the panels' status-bar container.

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "translations/translations.h"
#include "processor/loquen_processor.h"
#include "ui/editor_layout.h"
#include "ui/look_and_feel_pl.h"

namespace loquen {

namespace {

constexpr int editorBackgroundColourId = 1034;
constexpr int newsBackgroundColourId = 1118;
constexpr int newsTextColourId = 1120;

// " [key]" for every key press assigned to `command`, in order.
juce::String keysOf(juce::ApplicationCommandManager* commands, juce::CommandID command) {
  // The result stays empty without a command manager or an assigned key, so callers can append it
  // to a tooltip without a test.
  juce::String keys;
  if (commands == nullptr) return keys;
  for (const auto& key : commands->getKeyMappings()->getKeyPressesAssignedToCommand(command))
    keys << " [" << key.getTextDescriptionWithIcons() << "]";
  return keys;
}

}  // namespace

void LoquenProcessorEditor::paint(juce::Graphics& g) { g.fillAll(findColour(editorBackgroundColourId)); }

void LoquenProcessorEditor::resized() {
  using namespace LoquenProcessorEditorImpl::EditorBase;
  // computeEditorLayout works on plain values, so what it depends on is gathered here first: the
  // editor's size, the two toggle states, the status bar height and the present panel heights.
  EditorLayoutInput in;
  in.width = getWidth();
  in.height = getHeight();
  // The button's toggle state decides whether the panel is shown, not the panel's own visibility.
  // A missing button counts as hidden.
  in.parameterPanelShown = globalParametersButton != nullptr && globalParametersButton->getToggleState();
  in.dictionaryPanelShown = userDictionaryButton != nullptr && userDictionaryButton->getToggleState();
  // A look and feel without these methods leaves the height at the input's own default.
  if (auto* methods = dynamic_cast<StatusBarLookAndFeelMethods*>(&getLookAndFeel()))
    in.statusBarHeight = methods->getStatusBarHeight();
  // The present height of the panel is an input, so a height it has taken on since the last pass
  // enters the new layout.
  if (trackPanel != nullptr) in.trackPanelHeight = trackPanel->getHeight();
  if (utteranceEditorPanel != nullptr) in.utteranceEditorHeight = utteranceEditorPanel->getHeight();
  const auto layout = computeEditorLayout(in);
  if (progressOverlay != nullptr) progressOverlay->setBounds(layout.progress);

  const auto place = [](juce::Component* component, juce::Rectangle<int> bounds) {
    if (component != nullptr) component->setBounds(bounds);
  };
  place(undoButton.get(), layout.undo);
  place(undoHistoryButton.get(), layout.undoHistory);
  place(redoButton.get(), layout.redo);
  place(redoHistoryButton.get(), layout.redoHistory);
  place(selectionToolButton.get(), layout.selectionTool);
  place(timeSelectionToolButton.get(), layout.timeSelectionTool);
  place(newsButton.get(), layout.news);
  place(globalParametersButton.get(), layout.globalParameters);
  place(userDictionaryButton.get(), layout.userDictionary);
  place(rewindButton.get(), layout.transport[0]);
  place(playButton.get(), layout.transport[1]);
  place(pauseButton.get(), layout.transport[2]);
  place(loopButton.get(), layout.transport[3]);
  if (parameterPanel != nullptr) {
    // A hidden panel keeps its old bounds and gets new ones from the layout pass that shows it
    // again.
    parameterPanel->setVisible(in.parameterPanelShown);
    if (in.parameterPanelShown) parameterPanel->setBounds(layout.parameterPanel);
  }
  if (userDictionaryPanel != nullptr) {
    userDictionaryPanel->setVisible(in.dictionaryPanelShown);
    if (in.dictionaryPanelShown) userDictionaryPanel->setBounds(layout.dictionaryPanel);
  }
  place(statusBar.get(), layout.statusBar);
  // Placing the watched panels calls componentMovedOrResized again; their
  // heights then already match, so the second pass changes nothing.
  place(utteranceEditorPanel.get(), layout.utteranceEditor);
  place(trackPanel.get(), layout.trackPanel);
  place(utteranceListPanel.get(), layout.utteranceList);
}

void LoquenProcessorEditor::lookAndFeelChanged() {
  LoquenConfig* settings = getSettings();
  // The translations have to be installed before updateTooltips runs below, since that builds its
  // texts with TRANS and would otherwise use the former language.
  if (settings != nullptr) installTranslations(settings->getEffectiveDisplayLanguage());
  // The mode is set before the colours are looked up, so that findColour answers from the new
  // scheme. Missing settings give the dark scheme, just as colour mode 0 does.
  if (auto* own = dynamic_cast<LookAndFeel_PL*>(&getLookAndFeel()))
    own->setDarkMode(settings == nullptr || settings->getColorMode() == 0);
  if (newsButton != nullptr) {
    // setColour stores a colour in the button itself, where it no longer follows the look and
    // feel. The copy therefore has to be renewed on a theme change.
    newsButton->setColour(juce::TextButton::buttonColourId, findColour(newsBackgroundColourId));
    newsButton->setColour(juce::TextButton::textColourOffId, findColour(newsTextColourId));
  }
  updateTooltips();
}

void LoquenProcessorEditor::handleCommandMessage(int commandId) {
  if (commandId == ProgressComponent::cancelDownloadCommandId) {
    cancelInstallerDownload();
    return;
  }
  if (commandId == CommandIds::refreshSpeakerListsMessage && trackPanel != nullptr)
    trackPanel->updateSpeakerLists(loquenProcessor.getSpeakers());
}

// A change to a watched panel lays out the whole editor again, because the neighbours have to give
// way to its new height.
void LoquenProcessorEditor::componentMovedOrResized(juce::Component&, bool, bool) { resized(); }

void LoquenProcessorEditor::updateTooltips() {
  // The texts are composed here and stored in the buttons, so this must run again when the
  // language, the assigned keys or a toggle state changes.
  auto* commands = getCommandManager();
  auto set = [](juce::Button* button, const juce::String& text) {
    if (button != nullptr) button->setTooltip(text);
  };
  set(selectionToolButton.get(), TRANS("Selection Tool"));
  set(timeSelectionToolButton.get(), TRANS("Time Selection Tool"));
  if (userDictionaryButton != nullptr)
    set(userDictionaryButton.get(),
        TRANS(userDictionaryButton->getToggleState() ? "Hide User Dictionary" : "Show User Dictionary") +
            keysOf(commands, CommandIds::showHideUserDictionary));
  if (globalParametersButton != nullptr)
    set(globalParametersButton.get(),
        TRANS(globalParametersButton->getToggleState() ? "Hide Global Parameters" : "Show Global Parameters") +
            keysOf(commands, CommandIds::showHideParameterPanel));
  if (commands != nullptr) {
    juce::String loopName;
    // For an unregistered loop command the name stays empty and the tooltip consists of the
    // assigned keys alone.
    if (const auto* info = commands->getCommandForID(CommandIds::loopPlayback)) loopName = TRANS(info->shortName);
    set(loopButton.get(), loopName + keysOf(commands, CommandIds::loopPlayback));
    // The command-bound buttons make their tooltips from their commands
    // (description and keys) when theirs is empty.
    for (auto* button : {undoButton.get(), redoButton.get(), rewindButton.get(), playButton.get(), pauseButton.get()})
      if (button != nullptr) {
        // The id is read back from the button, so the loop needs no table of which command belongs
        // to which button.
        const auto id = button->getCommandID();
        button->setTooltip({});
        // In a JUCE button setTooltip switches the automatic tooltip off, and passing true here
        // switches it on again. The order matters: clearing the text afterwards would leave the
        // button without a tooltip.
        button->setCommandToTrigger(commands, id, true);
      }
  }
}

void LoquenProcessorEditor::updateSidePanels() {
  // Both calls read the toggle states: the tooltips change between Show and Hide, and the layout
  // shows or hides the panels. Call this after the button has changed, not before.
  updateTooltips();
  resized();
}

// ---- Status-bar container ----

void LoquenProcessorEditor::showMessage(int kind, const juce::String& text) { showStatus(false, kind, text); }

juce::int64 LoquenProcessorEditor::beginTemporaryMessage(const juce::String& text) {
  // Without a status bar the token is 0. It may still be passed to endTemporaryMessage, which does
  // nothing while there is no status bar.
  return statusBar != nullptr ? statusBar->beginTemporaryMessage(text) : 0;
}

void LoquenProcessorEditor::endTemporaryMessage(juce::int64 token) {
  if (statusBar != nullptr) statusBar->endTemporaryMessage(token);
}

void LoquenProcessorEditor::showStatus(bool information, int kind, const juce::String& text) {
  if (statusBar == nullptr) return;
  if (information)
    statusBar->setInformation(text);
  else
    statusBar->showMessage(kind, text);
}

}  // namespace loquen
