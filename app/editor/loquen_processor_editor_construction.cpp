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
#include "ui/tool_bar_buttons.h"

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

  statusBar = std::make_unique<LoquenProcessorEditorImpl::EditorBase::StatusBar>();
  addAndMakeVisible(*statusBar);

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
  updateTooltips();
  installWebServiceUpdateCheck();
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
  using namespace LoquenProcessorEditorImpl::EditorBase;
  auto add = [this](std::unique_ptr<juce::Button> button) {
    button->addListener(this);
    addAndMakeVisible(*button);
    return button;
  };
  auto tool = [&](const juce::String& id, int icon) { return add(std::make_unique<ToolButton>(id, icon)); };
  auto toggle = [&](const juce::String& id, int off, int on) {
    return add(std::make_unique<ToggleToolButton>(id, off, on));
  };
  undoButton = tool("undo button", 1);
  undoHistoryButton = add(std::make_unique<DropDownButton>("undo history"));
  redoButton = tool("redo button", 2);
  redoHistoryButton = add(std::make_unique<DropDownButton>("redo history"));
  // Each pair looks like one split button.
  undoButton->setConnectedEdges(juce::Button::ConnectedOnRight);
  redoButton->setConnectedEdges(juce::Button::ConnectedOnRight);
  undoHistoryButton->setConnectedEdges(juce::Button::ConnectedOnLeft);
  redoHistoryButton->setConnectedEdges(juce::Button::ConnectedOnLeft);
  selectionToolButton = toggle("selection tool button", 10, 11);
  timeSelectionToolButton = toggle("time selection tool button", 18, 19);
  selectionToolButton->setRadioGroupId(3);
  timeSelectionToolButton->setRadioGroupId(3);
  selectionToolButton->setToggleState(true, juce::dontSendNotification);
  rewindButton = tool("rewind button", 5);
  playButton = tool("play button", 3);
  pauseButton = tool("pause button", 4);
  loopButton = toggle("loop button", 32, 33);
  loopButton->setToggleState(getMixPlayer().looping.load(), juce::dontSendNotification);
  userDictionaryButton = toggle("user dictionary", 6, 7);
  globalParametersButton = toggle("global parameters", 8, 9);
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
