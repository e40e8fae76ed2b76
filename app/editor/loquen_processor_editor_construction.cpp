// The editor's construction and destruction, in the order the parts depend
// on each other: the project monitor, theme, commands and key mappings,
// language, the news button, the tool bar, the panels and the status bar,
// sizes, listeners, the first selection, the clipboard store, the version
// message, the download overlay and the start-up update check. The
// destructor undoes every registration and keeps the two panel heights.

#include "editor/loquen_processor_editor.h"
#include "editor/panel_factories.h"
#include "editor/style_waypoint_selection_listener.h"

#include "constants/application_info.h"
#include "editor/command_ids.h"
#include "settings/loquen_config.h"
#include "translations/translations.h"
#include "processor/loquen_processor.h"
#include "processor/web_services.h"
#include "ui/icon_buttons.h"
#include "ui/look_and_feel_pl.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/news_component.h"
#include "ui/news_info_button.h"
#include "ui/tool_bar_buttons.h"

namespace loquen {

namespace {

constexpr int editorWidth = 1024;
constexpr int minimumEditorHeight = 576;
constexpr int defaultUtteranceEditorHeight = 216;
constexpr int defaultTrackListHeight = 162;
constexpr int newsWidth = 400;
constexpr int newsTop = 32;
constexpr int newsHeaderHeight = 33;
const juce::String newsEngineType{"PLLoquen"};

// Inside a plug-in host (the wrapper is neither standalone nor unknown).
bool runsInPluginHost(const juce::AudioProcessor& processor) {
  return processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone &&
         processor.wrapperType != juce::AudioProcessor::wrapperType_Undefined;
}

// The web service's address for the news, empty when no service is set.
juce::String newsAddress(LoquenConfig& settings) {
  return settings.getWebServiceBase().isEmpty() ? juce::String() : settings.getWebServiceBaseUrl();
}

}  // namespace

Track getSelectedTrackOfEditor(const LoquenProcessorEditor* editor) {
  return editor != nullptr ? editor->getSelectedTrack() : Track();
}

LoquenProcessorEditor::LoquenProcessorEditor(LoquenProcessor& processorToEdit)
    : LoquenProcessorEditor(processorToEdit, processorToEdit.createEditorAudioProcessors()) {}

LoquenProcessorEditor::LoquenProcessorEditor(LoquenProcessor& processorToEdit, EditorProcessors& editorPlayers)
    : juce::AudioProcessorEditor(processorToEdit), loquenProcessor(processorToEdit), players(editorPlayers) {
  LoquenConfig* settings = getSettings();
  currentTool = 0;
  foreignImporter = ForeignProjectImporter::create();
  assetDownloader = &loquenProcessor.getWebServices().getDownloader();

  // The project and the broadcaster of project file changes.
  pluginDataMonitor.setNode(loquenProcessor.getPluginData());
  loquenProcessor.addChangeListener(this);

  // Colour theme.
  if (auto* own = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()))
    own->setDarkMode(settings == nullptr || settings->getColorMode() == 0);

  // Commands and their keys; changed mappings are saved back.
  registerAllCommands();
  if (auto* commands = getCommandManager()) {
    restoreKeyMappings();
    auto* mappings = commands->getKeyMappings();
    getTopLevelComponent()->addKeyListener(mappings);
    keyListenerTarget = getTopLevelComponent();
    mappings->addChangeListener(this);
  }

  // Display language.
  if (settings != nullptr) installTranslations(settings->getEffectiveDisplayLanguage());

  auto news = std::make_unique<NewsInfoButton>();
  news->setName("NewsInfoButton");
  news->setComponentID("NewsInfoButton");
  news->setWantsKeyboardFocus(false);
  news->setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
  news->setHasNewArrivals(false);
  newsButton = std::move(news);

  if (runsInPluginHost(loquenProcessor)) {
    menuButton = std::make_unique<MenuButton>("menu button");
    menuButton->setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                                  juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
  }

  createToolBar();
  addAndMakeVisible(*newsButton);

  // News: fetched now, on the message thread; a failed request leaves no news.
  if (settings != nullptr) {
    newsList.setCredential(settings->getWebServiceCredential());
    newsList.setCaFile(settings->getWebServiceCaFile());
    newsList.download(newsAddress(*settings), newsEngineType);
    if (auto* button = getNewsButton())
      button->setHasNewArrivals(newsList.hasNewArrivals(settings->getAlreadyReadNewsList()));
  }
  newsButton->onClick = [this] { showNewsPopup(); };

  if (menuButton != nullptr) {
    addAndMakeVisible(*menuButton);
    menuButton->setClickingTogglesState(false);
    menuButton->onClick = [this] { showMenuPopup(); };
  }

  createPanels();
  statusBar = std::make_unique<LoquenProcessorEditorImpl::EditorBase::StatusBar>();
  addAndMakeVisible(*statusBar);

  setResizeLimits(720, 400, 32768, 32768);

  int utteranceEditorHeight = settings != nullptr ? settings->getUtteranceEditorHeight() : -1;
  if (utteranceEditorHeight < 0) utteranceEditorHeight = defaultUtteranceEditorHeight;
  int trackListHeight = settings != nullptr ? settings->getTrackListHeight() : -1;
  if (trackListHeight < 0) trackListHeight = defaultTrackListHeight;

  setResizable(true, false);
  const int height = runsInPluginHost(loquenProcessor)
                         ? minimumEditorHeight
                         : juce::jmax(minimumEditorHeight, 2 * utteranceEditorHeight + 54);
  setSize(editorWidth, height);

  // Seed heights of the stacked panels; the layout puts them under the tool bar.
  {
    const int w = getWidth();
    const int h = getHeight();
    const int e = juce::jmin(utteranceEditorHeight, h);
    const int r = h - e;
    const int t = juce::jmin(trackListHeight, r);
    utteranceEditorPanel->setBounds(0, h - e, w, e);
    trackPanel->setBounds(0, 0, w, t);
    utteranceListPanel->setBounds(0, t, w, r - t);
  }

  getUndoManager().addChangeListener(this);

  resized();
  updateTooltips();
  updateUndoRedoButtons();

  pluginDataMonitor.addListener(static_cast<PluginDataListener*>(this));
  utteranceMonitor.addListener(static_cast<UtteranceListener*>(this));
  audioClipMonitor.addListener(static_cast<AudioClipListener*>(this));

  if (const auto& project = loquenProcessor.getPluginData(); project.isValid() && project.getNumTracks() > 0)
    setSelectedTrack(project.getTrack(0));

  getMixPlayer().addChangeListener(this);
  getSentencePlayer().addChangeListener(this);

  // The clipboard store of this program's own kinds.
  clipboardHook = std::make_unique<ClipboardOwnerHook>(clipboardBackend);

  sendLookAndFeelChange();

  if (utteranceListPanel != nullptr) {
    utteranceListPanel->rebuildRows();
    utteranceListPanel->updateContent();
  }
  if (trackPanel != nullptr) trackPanel->updateTrackList();

  statusBar->hideMessage();
  statusBar->showMessage(3, ApplicationInfo::name + " Version " + ApplicationInfo::version,
                         StatusBar::defaultDurationMs);

  progressOverlay = std::make_unique<ProgressComponent>();
  addChildComponent(*progressOverlay);

  installWebServiceUpdateCheck();
  checkForUpdate(true);
}

LoquenProcessorEditor::~LoquenProcessorEditor() {
  // First the importer, which closes a track selector it left open.
  foreignImporter.reset();
  if (auto* listener = dynamic_cast<UtteranceEditorImpl::StyleWaypointSelectionListener*>(parameterPanel.get()))
    if (utteranceEditorPanel != nullptr) utteranceEditorPanel->removeStyleWaypointSelectionListener(listener);
  if (LoquenConfig* settings = getSettings()) {
    if (utteranceEditorPanel != nullptr) settings->setUtteranceEditorHeight(utteranceEditorPanel->getHeight());
    if (trackPanel != nullptr) settings->setTrackListHeight(trackPanel->getHeight());
  }
  // The dialogs the editor opened go with it.
  for (auto* dialog : {aboutWindow.getComponent(), systemInfoWindow.getComponent(), mixdownExportWindow.getComponent()})
    delete dialog;
  if (newsCallOut != nullptr) delete newsCallOut.getComponent();
  loquenProcessor.removeChangeListener(this);
  getUndoManager().removeChangeListener(this);
  if (auto* commands = getCommandManager()) {
    commands->getKeyMappings()->removeChangeListener(this);
    if (keyListenerTarget != nullptr) keyListenerTarget->removeKeyListener(commands->getKeyMappings());
  }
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
}

void installLoquenEditorFactory() {
  LoquenStandaloneProcessor::setEditorFactory(
      [](LoquenStandaloneProcessor& processor) -> juce::AudioProcessorEditor* {
        return new LoquenProcessorEditor(processor);
      });
}

void LoquenProcessorEditor::createPanels() {
  // Each panel is made with the editor, by the maker the program installed
  // (editor/panel_factories.h) or, without one, as the panel's base.
  const PanelFactories& factories = getPanelFactories();
  auto make = [this](const auto& maker, auto fallback) {
    using Panel = typename decltype(fallback())::element_type;
    std::unique_ptr<Panel> panel = maker ? maker(*this) : nullptr;
    return panel != nullptr ? std::move(panel) : fallback();
  };
  userDictionaryPanel = make(factories.userDictionaryPanel, [] { return std::make_unique<juce::Component>(); });
  userDictionaryPanel->setName("UserDictPanel");
  addAndMakeVisible(*userDictionaryPanel);
  parameterPanel = make(factories.parameterPanel, [] { return std::make_unique<juce::Component>(); });
  parameterPanel->setName("ParameterPanel");
  addChildComponent(*parameterPanel);
  trackPanel = make(factories.trackPanel,
                    [this] { return std::make_unique<TrackPanelBase>(loquenProcessor, &getMixPlayer()); });
  trackPanel->setName("TrackPanel");
  addAndMakeVisible(*trackPanel);
  trackPanel->addComponentListener(this);
  utteranceListPanel = make(factories.utteranceListPanel, [] { return std::make_unique<UtteranceListPanelBase>(); });
  utteranceListPanel->setName("UtteranceListPanel");
  addAndMakeVisible(*utteranceListPanel);
  utteranceEditorPanel = make(factories.utteranceEditorPanel, [this] {
    return std::make_unique<UtteranceEditorPanelBase>(loquenProcessor, &getSentencePlayer());
  });
  utteranceEditorPanel->setName("UtteranceEditorPanel");
  addAndMakeVisible(*utteranceEditorPanel);
  utteranceEditorPanel->addComponentListener(this);
  // The parameter panel edits the style row's selected waypoint: it hears
  // each selection of the row and is told the current one now.
  if (auto* listener = dynamic_cast<UtteranceEditorImpl::StyleWaypointSelectionListener*>(parameterPanel.get())) {
    utteranceEditorPanel->addStyleWaypointSelectionListener(listener);
    listener->selectedStyleWaypointChanged(utteranceEditorPanel->getSelectedWaypoint());
  }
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

NewsInfoButton* LoquenProcessorEditor::getNewsButton() const noexcept {
  return dynamic_cast<NewsInfoButton*>(newsButton.get());
}

void LoquenProcessorEditor::showNewsPopup() {
  LoquenConfig* settings = getSettings();
  if (settings == nullptr || newsButton == nullptr) return;
  const int w = getWidth();
  const int h = getHeight();
  auto content = std::make_unique<NewsComponent>(newsList, settings->getAlreadyReadNewsList(), newsWidth, h - newsTop,
                                                 newsHeaderHeight, juce::Font(15.0f),
                                                 settings->getEffectiveDisplayLanguage());
  content->setSize(newsWidth, h - newsTop);
  juce::Component::SafePointer<LoquenProcessorEditor> safe(this);
  content->onClose = [safe, settings](const juce::Array<int>& readIds) {
    if (safe == nullptr) return;
    settings->setAlreadyReadNewsList(readIds);
    if (auto* button = safe->getNewsButton()) button->setHasNewArrivals(safe->newsList.hasNewArrivals(readIds));
  };
  const int fitWidth = juce::jmin(newsWidth, w);
  const juce::Rectangle<int> area(w - fitWidth, newsTop, fitWidth, juce::jmax(h - newsTop, 0));
  auto& box = juce::CallOutBox::launchAsynchronously(std::move(content), newsButton->getBounds(), this);
  box.setArrowSize(0.0f);
  box.setDismissalMouseClicksAreAlwaysConsumed(true);
  box.updatePosition(newsButton->getBounds(), area);
  newsCallOut = &box;
}

void LoquenProcessorEditor::showMenuPopup() {
  juce::PopupMenu menu;
  const auto names = getMenuBarNames();
  for (int i = 0; i < names.size(); ++i) menu.addSubMenu(TRANS(names[i]), getMenuForIndex(i, names[i]));
  juce::Component::SafePointer<LoquenProcessorEditor> safe(this);
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(menuButton.get()), [safe](int result) {
    if (safe != nullptr && result != 0) safe->menuItemSelected(result, 0);
  });
}

}  // namespace loquen
