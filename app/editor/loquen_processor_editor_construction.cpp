// The editor's construction and destruction: translations, tool bar,
// panels, status bar, commands, key mappings, panel heights, the version
// message, the listeners and the automatic update check.

#include "editor/loquen_processor_editor.h"

#include "data/constants/application_info.h"
#include "editor/command_ids.h"
#include "editor/settings/loquen_config.h"
#include "editor/translations/translations.h"
#include "processor/loquen_processor.h"
#include "processor/web_services.h"

namespace loquen {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;

}  // namespace

LoquenProcessorEditor::LoquenProcessorEditor(LoquenProcessor& processorToEdit)
    : LoquenProcessorEditor(processorToEdit, processorToEdit.createEditorAudioProcessors()) {}

LoquenProcessorEditor::LoquenProcessorEditor(LoquenProcessor& processorToEdit, EditorProcessors& editorPlayers)
    : juce::AudioProcessorEditor(processorToEdit), loquenProcessor(processorToEdit), players(editorPlayers) {
  if (LoquenConfig* settings = getSettings()) installTranslations(settings->getEffectiveDisplayLanguage());

  createToolBar();
  createPanels();

  statusBar = std::make_unique<StatusBar>();
  addAndMakeVisible(*statusBar);
  addAndMakeVisible(informationLabel);

  clipboardHook = std::make_unique<ClipboardOwnerHook>(clipboardBackend);
  assetDownloader = &loquenProcessor.getWebServices().getDownloader();

  registerAllCommands();
  restoreKeyMappings();

  if (LoquenConfig* settings = getSettings()) {
    trackPanel->setSize(kDefaultWidth, settings->getTrackListHeight());
    utteranceEditorPanel->setSize(kDefaultWidth, settings->getUtteranceEditorHeight());
  }

  utteranceMonitor.addListener(static_cast<UtteranceListener*>(this));
  audioClipMonitor.addListener(static_cast<AudioClipListener*>(this));
  pluginDataMonitor.setNode(loquenProcessor.getPluginData());
  pluginDataMonitor.addListener(static_cast<PluginDataListener*>(this));
  loquenProcessor.addChangeListener(this);
  getUndoManager().addChangeListener(this);
  if (auto* commands = getCommandManager()) commands->getKeyMappings()->addChangeListener(this);
  getMixPlayer().addChangeListener(this);
  getSentencePlayer().addChangeListener(this);
  trackPanel->addComponentListener(this);
  utteranceEditorPanel->addComponentListener(this);

  setSize(kDefaultWidth, kDefaultHeight);
  showStatus(false, 3, ApplicationInfo::name + " Version " + ApplicationInfo::version);

  selectAfterProjectChange();
  updateUndoRedoButtons();
  checkForUpdate(true);
}

LoquenProcessorEditor::~LoquenProcessorEditor() {
  if (LoquenConfig* settings = getSettings()) {
    if (utteranceEditorPanel != nullptr) settings->setUtteranceEditorHeight(utteranceEditorPanel->getHeight());
    if (trackPanel != nullptr) settings->setTrackListHeight(trackPanel->getHeight());
  }
  loquenProcessor.removeChangeListener(this);
  getUndoManager().removeChangeListener(this);
  if (auto* commands = getCommandManager()) commands->getKeyMappings()->removeChangeListener(this);
  getMixPlayer().removeChangeListener(this);
  getSentencePlayer().removeChangeListener(this);
  pluginDataMonitor.removeListener(static_cast<PluginDataListener*>(this));
  detachTrackMonitors();
  utteranceMonitor.removeListener(static_cast<UtteranceListener*>(this));
  audioClipMonitor.removeListener(static_cast<AudioClipListener*>(this));
  if (trackPanel != nullptr) trackPanel->removeComponentListener(this);
  if (utteranceEditorPanel != nullptr) utteranceEditorPanel->removeComponentListener(this);
  for (auto* button : {undoButton.get(), undoHistoryButton.get(), redoButton.get(), redoHistoryButton.get(),
                       selectionToolButton.get(), timeSelectionToolButton.get(), rewindButton.get(),
                       playButton.get(), pauseButton.get(), loopButton.get(), userDictionaryButton.get(),
                       globalParametersButton.get()})
    if (button != nullptr) button->removeListener(this);
  clipboardHook.reset();
  // The dialogs the editor opened go with it.
  for (auto* dialog : {aboutWindow.getComponent(), systemInfoWindow.getComponent(), mixdownExportWindow.getComponent()})
    delete dialog;
}

void installLoquenEditorFactory() {
  LoquenStandaloneProcessor::setEditorFactory(
      [](LoquenStandaloneProcessor& processor) -> juce::AudioProcessorEditor* {
        return new LoquenProcessorEditor(processor, processor.createEditorAudioProcessors());
      });
}

void LoquenProcessorEditor::createPanels() {
  trackPanel = std::make_unique<TrackPanel>(loquenProcessor, &getMixPlayer());
  utteranceListPanel = std::make_unique<UtteranceListPanel>();
  utteranceEditorPanel = std::make_unique<UtteranceEditorPanel>(loquenProcessor, &getSentencePlayer());
  parameterPanel = std::make_unique<juce::Component>();
  userDictionaryPanel = std::make_unique<juce::Component>();
  addAndMakeVisible(*trackPanel);
  addAndMakeVisible(*utteranceListPanel);
  addAndMakeVisible(*utteranceEditorPanel);
  addChildComponent(*parameterPanel);
  addChildComponent(*userDictionaryPanel);
}

void LoquenProcessorEditor::createToolBar() {
  auto makeButton = [this](const juce::String& id, bool toggle) {
    auto button = std::make_unique<juce::TextButton>(id);
    button->setComponentID(id);
    button->setClickingTogglesState(toggle);
    button->addListener(this);
    addAndMakeVisible(*button);
    return button;
  };
  undoButton = makeButton("undo button", false);
  undoHistoryButton = makeButton("undo history", false);
  redoButton = makeButton("redo button", false);
  redoHistoryButton = makeButton("redo history", false);
  selectionToolButton = makeButton("selection tool button", true);
  timeSelectionToolButton = makeButton("time selection tool button", true);
  selectionToolButton->setRadioGroupId(3);
  timeSelectionToolButton->setRadioGroupId(3);
  selectionToolButton->setToggleState(true, juce::dontSendNotification);
  rewindButton = makeButton("rewind button", false);
  playButton = makeButton("play button", false);
  pauseButton = makeButton("pause button", false);
  loopButton = makeButton("loop button", true);
  loopButton->setToggleState(getMixPlayer().looping.load(), juce::dontSendNotification);
  userDictionaryButton = makeButton("user dictionary", true);
  globalParametersButton = makeButton("global parameters", true);
  LoquenConfig* settings = getSettings();
  globalParametersButton->setToggleState(settings == nullptr || settings->isShowParameterPanel(),
                                         juce::dontSendNotification);
  newsButton = std::make_unique<juce::TextButton>("NewsInfoButton");
  newsButton->setComponentID("NewsInfoButton");
  addAndMakeVisible(*newsButton);

  if (auto* commands = getCommandManager()) {
    undoButton->setCommandToTrigger(commands, CommandIds::undo, true);
    redoButton->setCommandToTrigger(commands, CommandIds::redo, true);
    rewindButton->setCommandToTrigger(commands, CommandIds::resetPlaybackPosition, true);
    playButton->setCommandToTrigger(commands, CommandIds::play, true);
    pauseButton->setCommandToTrigger(commands, CommandIds::pause, true);
  }
}

void LoquenProcessorEditor::restoreKeyMappings() {
  auto* commands = getCommandManager();
  LoquenConfig* settings = getSettings();
  if (commands == nullptr || settings == nullptr) return;
  const juce::File file = settings->getKeymapFile();
  if (!file.existsAsFile()) return;
  if (auto xml = juce::XmlDocument::parse(file)) commands->getKeyMappings()->restoreFromXml(*xml);
}

}  // namespace loquen
