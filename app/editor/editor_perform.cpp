// The editor's command dispatch: one case per command id, with the undo
// names of the edits it makes, its prompts and the order of the transport
// steps.

#include <cmath>
#include <optional>

#include "app/platform/message_boxes.h"
#include "app/platform/url_opener.h"
#include "constants/application_info.h"
#include "data/project_tree.h"
#include "data/ticks.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "editor/export_mixed_audio_file_component.h"
#include "processor/loquen_processor.h"
#include "ui/system_info_component.h"
#include "ui/version_info_content.h"

namespace loquen {

namespace {

bool isLeftToPanels(juce::CommandID id) {
  // perform asks this first and returns false for these ids, so they are not reported as handled
  // here and stay open to other command targets. An id listed here is refused even if the switch
  // in perform has a case for it.
  switch (id) {
    case 27: case 41: case 42:
    case CommandIds::insertPause: case CommandIds::joinAccentPhrases: case CommandIds::insert:
    case CommandIds::insertBelow: case CommandIds::freezeParameter: case CommandIds::resetParameter:
    case CommandIds::addAudioClip: case CommandIds::reload:
    case CommandIds::zoomInHorizontal: case CommandIds::zoomOutHorizontal:
    case CommandIds::zoomInVertical: case CommandIds::zoomOutVertical:
    case CommandIds::resetWordPronunciation: case CommandIds::resetMoraAccent: case CommandIds::resetWordAccent:
    case CommandIds::resetPhraseAccent: case CommandIds::resetSentenceAccent: case CommandIds::resetSyllableAccent:
      return true;
    default:
      // Ids outside 1 to 85 are refused too: 85 gets through, 86 does not. A command added with a
      // higher id is not reached until this bound is raised.
      return id < 1 || id > 85;
  }
}

// The start of the active range when the player's position lies outside it.
void moveIntoActiveRange(NestedAudioPlayer& player, const LoquenProcessorEditor& editor) {
  // Without an active range, or without a known position, the player is left where it is.
  const std::optional<NestedAudioPlayer::SampleRange> active = player.getActiveRange();
  if (!active) return;
  const auto position = player.getPosition();
  if (!position) return;
  const auto samples = position->getTimeInSamples();
  // The end is exclusive. With the range 100 to 200, position 199 stays, while 200 and 99 both go
  // back to 100.
  if (samples && (*samples < active->getStart() || *samples >= active->getEnd()))
    player.setPositionInSeconds(editor.samplesToSeconds(active->getStart()));
}

}  // namespace

double LoquenProcessorEditor::samplesToSeconds(juce::int64 samples) const {
  const double rate = loquenProcessor.getPlaybackSampleRate();
  // A rate of 0, as before playback has been set up, gives 0.0 and not a division by zero. At a
  // rate of 48000, 24000 samples give 0.5 seconds.
  return rate > 0.0 ? static_cast<double>(samples) / rate : 0.0;
}

int64_t LoquenProcessorEditor::secondsToTicksRounded(double seconds) {
  // Adding 0.5 before floor rounds to the nearest tick, with halves going up: 2.5 becomes 3 and
  // -2.5 becomes -2. A plain cast would cut towards zero, so that 2.9 became 2.
  return static_cast<int64_t>(std::floor(seconds * static_cast<double>(kTicksPerSecond) + 0.5));
}

void LoquenProcessorEditor::flipToggle(juce::Button* toggle) {
  // The synchronous notification makes the button's listeners run before this returns, just as
  // after a click. A command and a click on the button thus share one path, and the button keeps
  // the state.
  if (toggle != nullptr) toggle->setToggleState(!toggle->getToggleState(), juce::sendNotificationSync);
}

// Commands that this editor does not take are offered to the nearest parent component that is a
// command target.
juce::ApplicationCommandTarget* LoquenProcessorEditor::getNextCommandTarget() { return findFirstTargetParentComponent(); }

bool LoquenProcessorEditor::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  const juce::CommandID id = info.commandID;
  // This has to come before the two switches, since those ids must end in false and not in one of
  // the cases.
  if (isLeftToPanels(id)) return false;
  LoquenConfig* settings = getSettings();
  auto* commands = getCommandManager();

  // The cases of this first switch return on their own. Transport commands fall through to the
  // second switch, which shares the status update at its end.
  switch (id) {
    case CommandIds::newProject:
      newProjectWithPrompt();
      return true;
    case CommandIds::openProject:
      openProjectWithPrompt();
      return true;
    case CommandIds::saveProject:
      saveCurrentProject(true);
      return true;
    case CommandIds::saveProjectAs:
      saveCurrentProject(false);
      return true;
    case CommandIds::exportMixdown: {
      // An empty project opens no chooser, yet the command counts as handled.
      if (loquenProcessor.getProjectLength() < 1) return true;
      juce::Component::SafePointer<LoquenProcessorEditor> editor(this);
      // A project named Intro suggests "Intro.wav", one without a name "mixdown.wav".
      const juce::String name = loquenProcessor.getProjectName().isNotEmpty() ? loquenProcessor.getProjectName()
                                                                              : juce::String("mixdown");
      launchExportChooser(TRANS("Export Mixdown WAV File"), name + ".wav", "*.wav",
                          [editor](const juce::File& file) {
                            // The chooser reports a cancel as an empty file, which must not reach
                            // the export.
                            if (editor != nullptr && file != juce::File()) editor->exportMixdownTo(file);
                          });
      return true;
    }
    case CommandIds::exportAllSentences:
      showExportDialog(id, 1, 0);
      return true;
    case CommandIds::quit:
      // There is no application object when the editor runs inside a plug-in host, and the command
      // then does nothing.
      if (auto* application = juce::JUCEApplicationBase::getInstance()) application->systemRequestedQuit();
      return true;
    case CommandIds::undo:
    case CommandIds::redo: {
      juce::UndoManager& undoManager = getUndoManager();
      // The project lock is held across both the check and the step, so that a thread using the
      // same lock cannot change the project in between.
      const juce::ScopedLock held(loquenProcessor.getProjectLock());
      if (id == CommandIds::undo && undoManager.canUndo()) undoManager.undo();
      if (id == CommandIds::redo && undoManager.canRedo()) undoManager.redo();
      return true;
    }
    case CommandIds::preferences:
      showPreferences(this, 0);
      return true;
    case CommandIds::about:
      showAboutDialog();
      return true;
    case CommandIds::systemInformation:
      showSystemInformation();
      return true;
    case CommandIds::manual:
      // Without settings there is no address to open, but the command still counts as handled. The
      // same holds for the other pages below.
      if (settings != nullptr) openWebPage(settings->getManualUrl());
      return true;
    case CommandIds::termsOfUse:
      if (settings != nullptr) openWebPage(settings->getTermsOfUseUrl());
      return true;
    case CommandIds::privacyPolicy:
      if (settings != nullptr) openWebPage(settings->getPrivacyPolicyUrl());
      return true;
    case CommandIds::inquiry:
      if (settings != nullptr) openWebPage(settings->getInquiryUrl());
      return true;
    case CommandIds::apiReference:
      openApiReference();
      return true;
    case CommandIds::checkForUpdate:
      checkForUpdate(false);
      return true;
    case CommandIds::importRdx: {
      const Track track = getSelectedTrack();
      // Sentences can be imported only into a speech track; with another track selected, or none,
      // no chooser is opened.
      if (track.getKind() != Track::kSpeech) return true;
      juce::Component::SafePointer<LoquenProcessorEditor> editor(this);
      // The track is captured now, so the import goes into the track that was selected when the
      // command was given, even if the selection changes while the chooser is open.
      const SpeechTrack speechTrack = track.asSpeechTrack();
      launchImportChooser([editor, speechTrack](const juce::File& file) {
        if (editor != nullptr && file.existsAsFile()) editor->importForeignProject(speechTrack, file);
      });
      return true;
    }
    case CommandIds::insertTrack:
    case CommandIds::addTrack:
    case CommandIds::insertAudioTrack:
    case CommandIds::addAudioTrack:
    case CommandIds::deleteTrack:
      return performTrackEdit(id);
    case CommandIds::insertNewSentence:
    case CommandIds::insertNewSentenceBelow:
      return insertNewSentence(id == CommandIds::insertNewSentenceBelow);
    case CommandIds::resetPronunciation:
      return resetPronunciation();
    case CommandIds::freezeExportName:
      return freezeExportNames();
    case CommandIds::deleteClips:
      return deleteSelectedClips();
    case CommandIds::cut:
      return cutSelectedClips();
    case CommandIds::copy:
      return copySelectedClips();
    case CommandIds::paste:
      return pasteClips();
    case CommandIds::selectAll:
      return selectAllClips();
    case CommandIds::showHideParameterPanel:
      // The button is flipped instead of the panel being shown directly, because layout and
      // tooltips read the button's toggle state.
      flipToggle(globalParametersButton.get());
      return true;
    case CommandIds::showHideUserDictionary:
      flipToggle(userDictionaryButton.get());
      return true;
    case CommandIds::loopPlayback:
      flipToggle(loopButton.get());
      return true;
    case CommandIds::loopSentencePlayback:
      if (utteranceEditorPanel != nullptr) flipToggle(&utteranceEditorPanel->getLoopButton());
      return true;
    case CommandIds::editAccent:
    case CommandIds::editStyle:
    case CommandIds::editVolume:
    case CommandIds::editPitch:
    case CommandIds::editAlphaDetails:
    case CommandIds::editHuskiness:
      // The tab index is the distance from editAccent, which itself gives 0. The ids of the edit
      // commands must therefore stay consecutive and in the order of the tabs.
      if (utteranceEditorPanel != nullptr) utteranceEditorPanel->showTab(id - CommandIds::editAccent);
      return true;
    case CommandIds::showNextTab:
    case CommandIds::showPreviousTab:
      // True asks for the previous tab, false for the next one.
      if (utteranceEditorPanel != nullptr) utteranceEditorPanel->showAdjacentTab(id == CommandIds::showPreviousTab);
      return true;
    case CommandIds::selectSelectionTool:
    case CommandIds::selectDrawTool:
    case CommandIds::selectLineTool:
    case CommandIds::selectEraserTool:
    case CommandIds::selectTimeSelectionTool: {
      // Selection is tool 0, time selection 4 and drawing 1. The line and eraser tools get their
      // numbers from their distance to selectDrawTool, so those ids must stay next to each other
      // in that order.
      const int tool = id == CommandIds::selectSelectionTool       ? 0
                       : id == CommandIds::selectTimeSelectionTool ? 4
                                                                   : id - CommandIds::selectDrawTool + 1;
      if (utteranceEditorPanel != nullptr) utteranceEditorPanel->selectTool(tool);
      return true;
    }
    case CommandIds::exportWav:
      showExportDialog(id, 0, 1);
      return true;
    case CommandIds::exportText:
      showExportDialog(id, 0, 2);
      return true;
    case CommandIds::exportLab:
      showExportDialog(id, 0, 4);
      return true;
    case CommandIds::exportFilesPerSentence:
      showExportDialog(id, 0, 0);
      return true;
    case CommandIds::quickExport:
      quickExport();
      return true;
    default:
      break;
  }

  // Transport.
  switch (id) {
    case CommandIds::play:
      performPlay();
      break;
    case CommandIds::pause:
      getMixPlayer().stop();
      break;
    case CommandIds::playPause:
      // The state of the mix player alone decides between the two. performPlay also stops the
      // sentence player, which a bare call of play would not do.
      if (getMixPlayer().isPlaying())
        getMixPlayer().stop();
      else
        performPlay();
      break;
    case CommandIds::resetPlaybackPosition:
      performResetPlaybackPosition();
      break;
    case CommandIds::playSentence:
      performPlaySentence();
      break;
    case CommandIds::pauseSentence:
      getSentencePlayer().stop();
      break;
    case CommandIds::playPauseSentence:
      if (getSentencePlayer().isPlaying())
        getSentencePlayer().stop();
      else
        performPlaySentence();
      break;
    case CommandIds::resetSentencePlaybackPosition:
      performResetSentencePlaybackPosition();
      break;
    default:
      return false;
  }
  // Starting, stopping or moving a player can change what the commands should show, so the manager
  // is told to query them again.
  if (commands != nullptr) commands->commandStatusChanged();
  return true;
}

bool LoquenProcessorEditor::performTrackEdit(juce::CommandID id) {
  const PluginData root = getPluginData();
  // The lock is taken before validity is tested and is held to the end of the method, so the
  // selected index still fits when the track is inserted.
  const DataNode::ScopedLock held(root);
  if (!root.isValid()) return false;
  juce::UndoManager* undoManager = &getUndoManager();
  const Track track = getSelectedTrack();
  // The index is -1 without a selected track. The insert cases test the track first, so -1 does
  // not reach them.
  const int selectedIndex = track.isValid() ? root.indexOfTrack(track) : -1;

  switch (id) {
    case CommandIds::insertTrack: {
      // Refused before beginEdit, so that a command without effect opens no edit step.
      if (!track.isValid()) return false;
      const auto step = beginEdit("Insert Track");
      // The new track is given the index of the selected one, whereas addTrack appends and works
      // without a selection.
      root.insertSpeechTrack(selectedIndex, undoManager, {}, true);
      return true;
    }
    case CommandIds::addTrack: {
      const auto step = beginEdit("Add Track");
      root.appendSpeechTrack(undoManager, {}, true);
      return true;
    }
    case CommandIds::insertAudioTrack: {
      if (!track.isValid()) return false;
      const auto step = beginEdit("Insert Audio Track");
      root.insertAudioTrack(selectedIndex, undoManager);
      return true;
    }
    case CommandIds::addAudioTrack: {
      const auto step = beginEdit("Append Audio Track");
      root.appendAudioTrack(undoManager);
      return true;
    }
    case CommandIds::deleteTrack: {
      // The last track cannot be deleted: with two tracks one may go, with one the command returns
      // false.
      if (!track.isValid() || root.getNumTracks() < 2) return false;
      const auto step = beginEdit("Delete Track");
      root.removeTrack(track, undoManager);
      return true;
    }
    default:
      return false;
  }
}

bool LoquenProcessorEditor::insertNewSentence(bool below) {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  if (!root.isValid()) return false;
  juce::UndoManager* undoManager = &getUndoManager();

  // Three cases are tried in turn: beside the first selected sentence, else at one end of the
  // selected speech track, else on a new track in a project that has none.
  const Clip first = getFirstSelectedClip();
  if (const std::optional<Utterance> sentence = first.asUtterance()) {
    const SpeechTrack track = sentence->getTrack();
    if (track.isValid()) {
      const int index = track.indexOfClip(*sentence);
      const auto step = beginEdit(below ? "Insert New Sentence Below" : "Insert New Sentence");
      // With the selected sentence at index 3, the new one goes to 3 when inserted above and to 4
      // when inserted below.
      track.insertNewUtterance(below ? index + 1 : index, undoManager);
      return true;
    }
  }

  const Track selected = getSelectedTrack();
  if (selected.getKind() == Track::kSpeech) {
    const SpeechTrack track = selected.asSpeechTrack();
    Utterance added;
    {
      const auto step = beginEdit(below ? "Add New Sentence" : "Insert New Sentence");
      // Without a sentence as anchor, "below" means the end of the track and its opposite the
      // beginning, index 0.
      added = below ? track.appendNewUtterance(undoManager) : track.insertNewUtterance(0, undoManager);
    }
    // The edit step is closed by then, so the change of selection lies outside it.
    if (added.isValid()) setSelectedClip(added);
    return true;
  }

  // If there are tracks but the selected one is not a speech track, nothing is added and the
  // command still counts as handled.
  if (root.getNumTracks() == 0) {
    // Track and sentence are added during the same edit step, named after the track.
    const auto step = beginEdit("Add Track");
    const Track track = root.appendSpeechTrack(undoManager, {}, true);
    if (track.getKind() == Track::kSpeech) {
      const Utterance added = track.asSpeechTrack().appendNewUtterance(undoManager);
      if (added.isValid()) setSelectedClip(added);
    }
  }
  return true;
}

bool LoquenProcessorEditor::resetPronunciation() {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  if (!root.isValid()) return false;
  juce::UndoManager* undoManager = &getUndoManager();
  // The loop runs over a copy, since the edits could lead to a change of the selection, and that
  // would invalidate an iteration over selectedClips itself.
  const std::vector<Clip> clips = selectedClips;
  const auto step = beginEdit("Reset Pronunciation");
  for (const Clip& clip : clips) {
    const std::optional<Utterance> sentence = clip.asUtterance();
    // Selected clips that are not sentences are passed over, so a mixed selection is allowed.
    if (!sentence || !sentence->isValid()) continue;
    sentence->resetEditedParameters(undoManager);
    // The sentence is given its own text again, after the edited parameters have been reset; the
    // text itself stays the same.
    sentence->setText(sentence->getText(), undoManager, false, true);
  }
  return true;
}

bool LoquenProcessorEditor::freezeExportNames() {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  if (!root.isValid()) return false;
  juce::UndoManager* undoManager = &getUndoManager();
  // Copied for the same reason as in resetPronunciation: the selection may change while the names
  // are being set.
  const std::vector<Clip> clips = selectedClips;
  const auto step = beginEdit("Freeze Export Name");
  for (const Clip& clip : clips) {
    const std::optional<Utterance> sentence = clip.asUtterance();
    // A sentence is skipped only when both its text and its analysed data are empty; one of the
    // two is enough to make a name.
    if (!sentence || (sentence->getText().isEmpty() && sentence->getAnalysedData().isEmpty())) continue;
    const juce::String expanded = sentence->makeExportFileName();
    // An empty name or one equal to the stored name is not written, so repeating the command makes
    // no further changes to the sentences.
    if (expanded.isNotEmpty() && expanded != sentence->getExportName()) sentence->setExportName(expanded, undoManager);
  }
  return true;
}

void LoquenProcessorEditor::performPlay() {
  NestedAudioProcessorPlayer& mix = getMixPlayer();
  // The two players exclude each other: starting one stops the other first. performPlaySentence
  // does the same the other way round.
  getSentencePlayer().stop();
  // A time selection in the track panel is applied again before playing. Without one, a play range
  // left over from earlier is cleared, or it would still limit the playback.
  if (trackPanel != nullptr && trackPanel->getTimeSelection())
    trackPanel->setTimeSelection(*trackPanel->getTimeSelection(), true);
  else
    mix.clearPlayRange();
  // The project may have become longer or shorter since the last start, so the loop range is set
  // anew each time.
  mix.setLoopRange({0, loquenProcessor.getProjectLengthInSamples()});
  // This must follow the range settings, because it reads the active range, and must precede play,
  // so that playback does not begin outside that range.
  moveIntoActiveRange(mix, *this);
  mix.play();
}

void LoquenProcessorEditor::performPlaySentence() {
  NestedAudioProcessorPlayer& sentence = getSentencePlayer();
  getMixPlayer().stop();
  if (utteranceEditorPanel != nullptr && utteranceEditorPanel->getTimeSelection())
    utteranceEditorPanel->setTimeSelection(*utteranceEditorPanel->getTimeSelection(), true);
  else
    sentence.clearPlayRange();
  // As in performPlay, the position is corrected after the range is settled and before playing. No
  // loop range is set for this player here.
  moveIntoActiveRange(sentence, *this);
  sentence.play();
}

void LoquenProcessorEditor::performResetPlaybackPosition() {
  NestedAudioProcessorPlayer& mix = getMixPlayer();
  // Brought up to date before the active range is read below, so that the reset does not work with
  // the project's former length.
  mix.setLoopRange({0, loquenProcessor.getProjectLengthInSamples()});
  const auto active = mix.getActiveRange();
  // The reset goes to the start of the active range and to 0 only when there is none. A range
  // starting at sample 96000 puts the position at 2.0 seconds with a rate of 48000.
  const double seconds = active ? samplesToSeconds(active->getStart()) : 0.0;
  mix.setPositionInSeconds(seconds);
  const int64_t ticks = secondsToTicksRounded(seconds);
  // The cursor counts in ticks and the player in seconds, hence the conversion. An unchanged
  // cursor is not set again.
  if (trackPanel != nullptr && trackPanel->getCursorPosition() != ticks) trackPanel->setCursorPosition(ticks);
}

void LoquenProcessorEditor::performResetSentencePlaybackPosition() {
  NestedAudioProcessorPlayer& sentence = getSentencePlayer();
  // The counterpart of performResetPlaybackPosition for the sentence player, which reads the
  // active range without setting a loop range first.
  const auto active = sentence.getActiveRange();
  const double seconds = active ? samplesToSeconds(active->getStart()) : 0.0;
  sentence.setPositionInSeconds(seconds);
  const int64_t ticks = secondsToTicksRounded(seconds);
  if (utteranceEditorPanel != nullptr && utteranceEditorPanel->getCursorPosition() != ticks)
    utteranceEditorPanel->setCursorPosition(ticks);
}

void LoquenProcessorEditor::openWebPage(const juce::String& address) {
  if (address.isNotEmpty()) UrlOpener::open(address);
}

void LoquenProcessorEditor::openApiReference() {
  LoquenConfig* settings = getSettings();
  // The reference is opened directly only in the standalone program with the API enabled. In the
  // other cases the user is pointed to the preferences.
  if (dynamic_cast<LoquenStandaloneProcessor*>(&loquenProcessor) != nullptr && settings != nullptr &&
      settings->isApiEnabled()) {
    openWebPage(settings->getApiReferenceUrl());
    return;
  }
  juce::Component::SafePointer<LoquenProcessorEditor> editor(this);
  MessageBoxes::get().show(
      {juce::MessageBoxIconType::WarningIcon, ApplicationInfo::name,
       TRANS("To open the Loqua API reference, enable the REST API in the Preferences dialog."),
       {TRANS("Preferences"), TRANS("Cancel")}, this},
      [editor](int button) {
        // Button 0 is the first of the list above, Preferences. Cancel does nothing.
        if (editor != nullptr && button == 0) editor->showPreferences(editor.getComponent(), 3);
      });
  getLookAndFeel().playAlertSound();
}

juce::DialogWindow* LoquenProcessorEditor::launchDialog(std::unique_ptr<juce::Component> content,
                                                       const juce::String& title) {
  juce::DialogWindow::LaunchOptions options;
  // Ownership passes to the launch options and from there to the window, so the content is deleted
  // with the window and callers must not keep it.
  options.content.setOwned(content.release());
  options.dialogTitle = title;
  options.componentToCentreAround = this;
  options.dialogBackgroundColour = getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
  options.escapeKeyTriggersCloseButton = true;
  options.useNativeTitleBar = true;
  options.resizable = false;
  // A window launched this way deletes itself when it is closed. Callers that keep the pointer
  // should hold it in a SafePointer, as the about window does.
  return options.launchAsync();
}

void LoquenProcessorEditor::showAboutDialog() {
  const juce::String text = ApplicationInfo::name + " Version " + ApplicationInfo::version + "\n" +
                            "Text-to-speech editor\nBuilt with JUCE 7";
  LoquenConfig* settings = getSettings();
  // Without settings the path is empty, and the content has to cope with that.
  const juce::String notices = settings != nullptr ? settings->getNoticesFolder().getFullPathName() : juce::String();
  juce::DialogWindow::LaunchOptions options;
  VersionInfoContent::prepareLaunch(options, std::make_unique<VersionInfoContent>(text, notices), this);
  // A window still open from an earlier call is replaced, so there is at most one. The pointer is
  // null if the user has already closed it.
  if (aboutWindow != nullptr) delete aboutWindow.getComponent();
  aboutWindow = options.launchAsync();
}

void LoquenProcessorEditor::showSystemInformation() {
  // The standalone program is recognised by the class of its processor; for a plug-in the name of
  // the wrapper type is shown.
  const juce::String pluginType = dynamic_cast<LoquenStandaloneProcessor*>(&loquenProcessor) != nullptr
                                      ? juce::String("Standalone")
                                      : juce::String(juce::AudioProcessor::getWrapperTypeDescription(
                                            loquenProcessor.wrapperType));
  juce::DialogWindow::LaunchOptions options;
  SystemInfoComponent::prepareLaunch(
      options, std::make_unique<SystemInfoComponent>(pluginType, juce::PluginHostType().getHostDescription(),
                                                     loquenProcessor.getSpeakers()),
      this);
  // Handled like the about window: the old window goes before its successor is launched.
  if (systemInfoWindow != nullptr) delete systemInfoWindow.getComponent();
  systemInfoWindow = options.launchAsync();
}

void LoquenProcessorEditor::importForeignProject(const SpeechTrack& track, const juce::File& file) {
  // The file is tested again here, as it may have disappeared between the choice and this call.
  if (foreignImporter == nullptr || file.getFullPathName().isEmpty() || !file.existsAsFile()) return;
  // A file that cannot be read is ignored without a message.
  if (!foreignImporter->loadFile(file)) return;
  TextAnalyzer* analyser = track.getTextAnalyzer();
  // The edit step is opened only after the file has been loaded, so a file that cannot be read
  // leaves no step behind.
  const auto step = beginEdit("Import RDX/RDXT File");
  foreignImporter->importInto(track, &getUndoManager(), this, analyser);
}

void LoquenProcessorEditor::exportMixdownTo(const juce::File& file) {
  // The editor keeps the component (the dialog does not own it) until the
  // next export replaces it.
  if (mixdownExportWindow != nullptr) delete mixdownExportWindow.getComponent();
  // The old window has to be gone by now, because it shows the old component, which is destroyed
  // when the member is replaced at the end.
  auto component = std::make_unique<ExportMixedAudioFileComponent>(loquenProcessor, file);
  // The dialog receives only a reference. Moving the unique_ptr afterwards does not move the
  // component, so the reference stays valid.
  mixdownExportWindow = ExportMixedAudioFileComponent::showInDialog(*component, this);
  mixdownExportComponent = std::move(component);
}

}  // namespace loquen
