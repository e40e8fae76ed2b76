#pragma once

// The main editor: the content and menu bar of the main window, the command
// target of every menu item, tool-bar button and key press, the one
// selection of the user interface (a list of clips, or one empty track), the
// status-bar container of the panels, and the voice download and removal
// faces the voice chooser uses.
//
// LoquenProcessorEditor is defined across these files of editor/:
//   loquen_processor_editor_construction.cpp  construction, teardown, panels
//   editor_command_table.cpp     one row per command: id, name, keys, state
//   editor_perform.cpp           perform: each command's action
//   editor_menus.cpp             the menu bar and its menus
//   editor_selection.cpp         the selection and the monitors' callbacks
//   editor_accessors.cpp         edits, the command manager, settings, undo
//   editor_layout_status.cpp     layout, side panels, the status messages
//   editor_callbacks.cpp         buttons, undo and redo, the history menu
//   editor_file_commands.cpp     new, open, save; the import and export choosers
//   editor_clipboard_commands.cpp  cut, copy, paste, delete, select all
//   editor_export_commands.cpp   export targets, quick export, the dialogs
//   editor_speaker_control.cpp   voice and vocoder downloads and removal
//   editor_update_check.cpp      the update check and installer download
// The preferences dialog host is EditorPreferencesHost
// (editor_preferences_host.h).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/clipboard_backend.h"
#include "data/audio_track.h"
#include "data/clip.h"
#include "data/clipboard.h"
#include "data/monitors/audio_clip_monitor.h"
#include "data/monitors/audio_track_monitor.h"
#include "data/monitors/plugin_data_monitor.h"
#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "data/scoped_undo_transaction.h"
#include "data/selection_host.h"
#include "data/speech_track.h"
#include "data/track.h"
#include "data/utterance.h"
#include "editor/foreign_project_importer.h"
#include "editor/panel_placeholders.h"
#include "processor/editor_audio_processors.h"
#include "editor/selection_listener.h"
#include "editor/quick_export.h"
#include "editor/update_check.h"
#include "ui/editor_cursors.h"
#include "ui/editor_status_bar.h"
#include "ui/icon_buttons.h"
#include "ui/loquen_viewport.h"
#include "ui/news_list.h"
#include "ui/preferences/preferences_host.h"
#include "ui/progress_component.h"
#include "voices/speaker_control.h"

namespace loquen {

class EditorPreferencesHost;
class LoquenConfig;
class LoquenProcessor;
class NewsInfoButton;
class SpeakerAssetDownloader;

// The editor's pair of players (mix and sentence) and the sentence played.
using EditorProcessors = EditorAudioProcessors;

class LoquenProcessorEditor : public juce::AudioProcessorEditor,
                              public juce::MenuBarModel,
                              public juce::ApplicationCommandTarget,
                              public LoquenProcessorEditorImpl::EditorBase::StatusBar::Container,
                              public SelectionHost,
                              public ISpeakerControl,
                              public IVocoderManager,
                              public juce::ChangeListener,
                              public juce::Button::Listener,
                              public juce::ComponentListener,
                              public VerticalWheelSetting,
                              private SpeechTrackListener,
                              private AudioTrackListener,
                              private UtteranceListener,
                              private AudioClipListener,
                              private PluginDataListener {
 public:
  // `players` (not owned) are the processors the editor plays through; the
  // processor keeps them as long as the editor lives.
  LoquenProcessorEditor(LoquenProcessor& processor, EditorProcessors& players);
  // With a new pair of players made by the processor (replacing any
  // earlier pair).
  explicit LoquenProcessorEditor(LoquenProcessor& processor);
  ~LoquenProcessorEditor() override;

  // ---- Accessors ----
  LoquenProcessor& getProcessor() const noexcept { return loquenProcessor; }
  juce::UndoManager& getUndoManager() const;
  juce::ApplicationCommandManager* getCommandManager() const;
  LoquenConfig* getSettings() const;
  EditorProcessors& getPlayers() const noexcept { return players; }
  NestedAudioProcessorPlayer& getMixPlayer() const noexcept { return players.mixPlayer; }
  NestedAudioProcessorPlayer& getSentencePlayer() const noexcept { return players.sentencePlayer; }
  // An undo step named `name` that records the selection.
  LoquenProcessorImpl::ScopedUndoTransaction beginEdit(const juce::String& name);
  ClipboardOwnerHook* getClipboardHook() const noexcept { return clipboardHook.get(); }

  TrackPanelBase* getTrackPanel() const noexcept { return trackPanel.get(); }
  UtteranceListPanelBase* getUtteranceListPanel() const noexcept { return utteranceListPanel.get(); }
  UtteranceEditorPanelBase* getUtteranceEditorPanel() const noexcept { return utteranceEditorPanel.get(); }
  juce::Component* getUserDictionaryPanel() const noexcept { return userDictionaryPanel.get(); }
  juce::Component* getParameterPanel() const noexcept { return parameterPanel.get(); }
  StatusBar* getStatusBar() const noexcept { return statusBar.get(); }
  // True while the time-selection tool button is on.
  bool isTimeSelectionToolActive() const noexcept { return currentTool == 1; }

  // ---- juce::Component ----
  void paint(juce::Graphics& g) override;
  void resized() override;
  void lookAndFeelChanged() override;
  void handleCommandMessage(int commandId) override;

  // ---- juce::ComponentListener (track panel, sentence editor) ----
  void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

  // ---- juce::MenuBarModel ----
  juce::StringArray getMenuBarNames() override;
  juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
  void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

  // ---- juce::ApplicationCommandTarget ----
  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;
  // Registers every command of getAllCommands with the command manager.
  void registerAllCommands();

  // ---- Status-bar container ----
  void showMessage(int kind, const juce::String& text) override;
  juce::int64 beginTemporaryMessage(const juce::String& text) override;
  void endTemporaryMessage(juce::int64 token) override;
  // With `information` the text goes to the information label and stays;
  // otherwise it is shown with `kind` for 15 s.
  void showStatus(bool information, int kind, const juce::String& text) override;

  // ---- Selection (SelectionHost) ----
  PluginData getPluginData() const override;
  std::vector<Clip> getSelectedClips() const override;
  // The selection itself, read in place (message thread only).
  const std::vector<Clip>& getSelectedClipList() const noexcept { return selectedClips; }
  Track getSelectedTrack() const override;
  void setSelectedTrack(const Track& track) override;
  void setSelectedClips(const std::vector<Clip>& clips) override;
  void setSelectedClip(const Clip& clip);
  Clip getFirstSelectedClip() const;
  bool areAllSelectedClipsSentences() const;
  std::vector<Clip> getSelectedClipsInProjectOrder() const;
  // Change the selection of the editor above `component` from a later
  // message; nothing happens when the component is gone by then.
  static void setSelectedClipsAsync(juce::Component* component, std::vector<Clip> clips);
  static void setSelectedClipAsync(juce::Component* component, Clip clip);
  static void setSelectedTrackAsync(juce::Component* component, Track track);
  bool selectStyleWaypoint(const StyleWaypoint& waypoint);
  void addSelectionListener(SelectionListener* listener) { selectionListeners.add(listener); }
  void removeSelectionListener(SelectionListener* listener) { selectionListeners.remove(listener); }
  // After a new or opened project: clears the selection and selects the
  // first track.
  void selectAfterProjectChange();

  // ---- ISpeakerControl / IVocoderManager ----
  void downloadVoice(int voiceId) override;
  bool isVoiceDownloading(const VoiceInformation_V2& voice) override;
  int getVoiceDownloadProgress(const VoiceInformation_V2& voice) override;
  void downloadSpeakerFile(const juce::URL& address, const SpeakerInformation_V2& speaker) override;
  void deleteVoice(const VoiceInformation_V2& voice) override;
  bool isVoiceInUse(const VoiceInformation_V2& voice) override;
  void downloadVocoder(const VocoderInformation_V2& vocoder) override;
  void deleteVocoder(const VocoderInformation_V2& vocoder) override;
  bool isVocoderDownloading(const VocoderInformation_V2& vocoder) override;
  int getVocoderDownloadProgress(const VocoderInformation_V2& vocoder) override;
  // The downloader the voice faces forward to; null while there is none.
  void setSpeakerAssetDownloader(SpeakerAssetDownloader* downloader) noexcept { assetDownloader = downloader; }
  // Voices and speakers asked for through the voice faces, in order.
  const std::vector<SpeakerVoice>& getRequestedVoices() const noexcept { return requestedVoices; }
  const std::vector<SpeakerInformation_V2>& getRequestedSpeakers() const noexcept { return requestedSpeakers; }

  // ---- File commands ----
  // New Project and Open Project with the save prompt for unsaved changes.
  void newProjectWithPrompt();
  void openProjectWithPrompt();
  // Starts a new project.
  void newProject();
  // Saves to the current file when `useKnownFile` and one is known, else
  // asks for a target; `done` receives the outcome (never called when the
  // chooser is cancelled).
  void saveCurrentProject(bool useKnownFile, std::function<void(bool)> done = {});
  // The "Open Project" chooser; `done` receives whether a project opened.
  void openProjectWithChooser(std::function<void(bool)> done = {});
  // The export chooser (title, suggested name, filter); `chosen` receives
  // the file, or an empty one when the chooser was cancelled.
  void launchExportChooser(const juce::String& title, const juce::String& suggestedName, const juce::String& filter,
                           std::function<void(const juce::File&)> chosen);
  // The chooser of a foreign project file to import.
  void launchImportChooser(std::function<void(const juce::File&)> chosen);

  // ---- Clipboard and selection commands ----
  // Each answers false without a project tree.
  bool deleteSelectedClips();
  bool cutSelectedClips();
  bool copySelectedClips();
  bool pasteClips();
  bool selectAllClips();
  bool canPaste();

  // ---- Exports ----
  // Scope 0: the selected sentences; 1: every sentence of the project.
  std::vector<Utterance> collectExportTargets(int scope);
  bool hasExportTargets(int scope);
  void showExportDialog(int commandId, int scope, int fileTypePreset);
  void quickExport();

  // ---- Update check and preferences ----
  void checkForUpdate(bool automatic);
  void showPreferences(juce::Component* centreAround, int page);

  // ---- Tool bar and callbacks ----
  void buttonClicked(juce::Button* button) override;
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;
  void undoSteps(int count);
  void redoSteps(int count);
  void updateUndoRedoButtons();
  void updateTooltips();
  // Flips a toggle button of the tool bar and sends its click notification.
  static void flipToggle(juce::Button* toggle);

  // Tool-bar buttons (made by the construction; null until then).
  juce::Button* getLoopButton() const noexcept { return loopButton.get(); }
  juce::Button* getGlobalParametersButton() const noexcept { return globalParametersButton.get(); }
  juce::Button* getUserDictionaryButton() const noexcept { return userDictionaryButton.get(); }

  // ---- Transport ----
  // Samples of the playback rate to seconds (0 without a rate) and seconds
  // to ticks.
  double samplesToSeconds(juce::int64 samples) const;
  static int64_t secondsToTicksRounded(double seconds);

 protected:
  // ---- Construction steps ----
  void createPanels();
  void createToolBar();
  void restoreKeyMappings();

  LoquenProcessor& loquenProcessor;
  EditorProcessors& players;

  // ---- Selection state ----
  Track selectedTrack;
  std::vector<Clip> selectedClips;
  std::vector<std::unique_ptr<SpeechTrackMonitor>> speechTrackMonitors;
  std::vector<std::unique_ptr<AudioTrackMonitor>> audioTrackMonitors;
  UtteranceMonitor utteranceMonitor;
  AudioClipMonitor audioClipMonitor;
  PluginDataMonitor pluginDataMonitor;
  juce::ListenerList<SelectionListener> selectionListeners;

  // ---- Voice faces ----
  SpeakerAssetDownloader* assetDownloader = nullptr;
  std::vector<SpeakerVoice> requestedVoices;
  std::vector<SpeakerInformation_V2> requestedSpeakers;

  // ---- Widgets ----
  std::unique_ptr<juce::Button> undoButton, undoHistoryButton, redoButton, redoHistoryButton;
  std::unique_ptr<juce::Button> selectionToolButton, timeSelectionToolButton;
  std::unique_ptr<juce::Button> rewindButton, playButton, pauseButton, loopButton;
  std::unique_ptr<juce::Button> userDictionaryButton, globalParametersButton, newsButton;
  std::unique_ptr<TrackPanelBase> trackPanel;
  std::unique_ptr<UtteranceListPanelBase> utteranceListPanel;
  std::unique_ptr<UtteranceEditorPanelBase> utteranceEditorPanel;
  std::unique_ptr<juce::Component> parameterPanel, userDictionaryPanel;
  std::unique_ptr<LoquenProcessorEditorImpl::EditorBase::StatusBar> statusBar;
  // 0 selection tool, 1 time-selection tool.
  int currentTool = 0;

  // ---- Clipboard ----
  SystemClipboardBackend clipboardBackend;
  std::unique_ptr<ClipboardOwnerHook> clipboardHook;

  // ---- Dialogs and choosers ----
  juce::File rememberedExportFolder;
  std::unique_ptr<juce::Component> mixdownExportComponent;
  juce::Component::SafePointer<juce::DialogWindow> aboutWindow, systemInfoWindow, mixdownExportWindow;

  // ---- News, menu button, download overlay, tooltips, preferences ----
 public:
  // The news button's click: the news list in a call-out at the right edge.
  void showNewsPopup();
  // The menu button's click (inside a plug-in host only): the menu bar's menus.
  void showMenuPopup();
  NewsInfoButton* getNewsButton() const noexcept;
  const NewsList& getNewsList() const noexcept { return newsList; }
  const EditorCursors& getEditingCursors() const noexcept { return editingCursors; }
  // The editor's tip window: panels show tips at once through it.
  juce::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
  // The setting "vertical_wheel_on_horizontal_scrollbar" (false without
  // settings).
  bool isVerticalWheelOnHorizontalScrollbar() override;

 protected:
  EditorCursors editingCursors;
  juce::TooltipWindow tooltipWindow{nullptr, 700};
  std::unique_ptr<MenuButton> menuButton;
  NewsList newsList;
  juce::Component::SafePointer<juce::CallOutBox> newsCallOut;
  // The component the key mappings listen on (the top-level one at construction).
  juce::Component::SafePointer<juce::Component> keyListenerTarget;

  // ---- Exports, update check and installer download ----
 public:
  // Makes the export dialog (mode 0) or the quick-export form (mode 1, over
  // a running export when one is given) for the sentences.
  using ExportComponentFactory = std::function<std::unique_ptr<juce::Component>(
      LoquenProcessorEditor& editor, const std::vector<Utterance>& targets, int mode, int fileTypePreset,
      std::shared_ptr<LoquenProcessorEditorImpl::SentenceExportJob> running)>;
  void setExportComponentFactory(ExportComponentFactory factory) { exportComponentFactory = std::move(factory); }
  void setSentenceExporterFactory(LoquenProcessorEditorImpl::SentenceExporterFactory factory) {
    sentenceExporterFactory = std::move(factory);
  }
  // Installs the update checker and installer downloader of the processor's
  // web-service client.
  void installWebServiceUpdateCheck();
  void setUpdateChecker(LoquenProcessorEditorImpl::UpdateChecker checker) { updateChecker = std::move(checker); }
  void setInstallerDownloader(LoquenProcessorEditorImpl::InstallerDownloader downloader) {
    installerDownloader = std::move(downloader);
  }
  std::shared_ptr<LoquenProcessorEditorImpl::SentenceExportJob> getCurrentExporter() const { return currentExporter; }
  juce::Component* getCurrentExportComponent() const noexcept { return currentExportComponent.get(); }
  bool isInstallerDownloadRunning() const noexcept { return installerDownload.isRunning(); }
  ProgressComponent* getProgressOverlay() const noexcept { return progressOverlay.get(); }
  juce::DialogWindow* getPreferencesWindow() const noexcept { return preferencesWindow.window.getComponent(); }
  // One poll of the running installer download (the download timer's step).
  void pollInstallerDownload();
  // The overlay's Cancel: stops the download and removes what it wrote.
  void cancelInstallerDownload();
  // The answer to the download question (0 Yes, 1 No, 2 Ignore).
  void answerUpdateQuestion(int answer, const juce::String& latestVersion);

 protected:
  ExportComponentFactory exportComponentFactory;
  LoquenProcessorEditorImpl::SentenceExporterFactory sentenceExporterFactory;
  std::unique_ptr<juce::Component> currentExportComponent;
  std::shared_ptr<LoquenProcessorEditorImpl::SentenceExportJob> currentExporter;
  juce::Component::SafePointer<juce::DialogWindow> exportWindow;
  LoquenProcessorEditorImpl::UpdateChecker updateChecker;
  LoquenProcessorEditorImpl::InstallerDownloader installerDownloader;
  LoquenProcessorEditorImpl::InstallerDownload installerDownload;
  LoquenProcessorEditorImpl::CallbackTimer downloadTimer;
  // Covers the editor while the installer downloads (made on first use).
  std::unique_ptr<ProgressComponent> progressOverlay;
  // The preferences dialog's view of the editor, and the open dialog, which
  // is closed before the view goes.
  std::unique_ptr<PreferencesHost> preferencesHost;
  struct ClosingDialog {
    juce::Component::SafePointer<juce::DialogWindow> window;
    ~ClosingDialog() { delete window.getComponent(); }
  } preferencesWindow;
  // Launches `content` as the export dialog titled `title`.
  void showExportComponent(std::unique_ptr<juce::Component> content, const juce::String& title);
  void showHistoryMenu(bool undo);
  void updateSidePanels();

 private:
  // ---- Data listeners (selection repair) ----
  void utteranceRemoved(const SpeechTrack& track, int64_t formerIndex) override;
  void audioClipRemoved(const AudioTrack& track, int64_t formerIndex) override;
  void trackAdded(const PluginData& root, const Track& track) override;
  void trackRemoved(const PluginData& root, int64_t formerIndex) override;
  void pluginDataReplaced(const PluginData& root) override;
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;
  void utteranceAnalysedDataChanged(const Utterance& utterance) override;

  // ---- Selection helpers ----
  void detachTrackMonitors();
  void watchTrackOf(const Clip& clip);
  void watchTrack(const Track& track);
  void clearClipMonitors();
  void keepAttachedSelectedClips();
  void postSentencePlayerLoad(const Utterance& utterance);
  void postSentencePlayerReset(bool stop);

  // ---- Command helpers ----
  bool isCommandActive(juce::CommandID id);
  bool performTrackEdit(juce::CommandID id);
  bool insertNewSentence(bool below);
  bool resetPronunciation();
  bool freezeExportNames();
  void performPlay();
  void performPlaySentence();
  void performResetPlaybackPosition();
  void performResetSentencePlaybackPosition();
  void openWebPage(const juce::String& address);
  void openApiReference();
  void showAboutDialog();
  void showSystemInformation();
  void importForeignProject(const SpeechTrack& track, const juce::File& file);
  // The importer of foreign project files, made from the installed factory;
  // null without one.
  std::unique_ptr<ForeignProjectImporter> foreignImporter;
  void exportMixdownTo(const juce::File& file);
  juce::DialogWindow* launchDialog(std::unique_ptr<juce::Component> content, const juce::String& title);

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenProcessorEditor)
};

// Makes the standalone processor create this editor.
void installLoquenEditorFactory();

// The editor's selected track; an empty handle without an editor.
Track getSelectedTrackOfEditor(const LoquenProcessorEditor* editor);

}  // namespace loquen
