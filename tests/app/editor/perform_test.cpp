// The editor's command dispatch: track and sentence edits with their undo
// steps, the transport's order of steps, panel commands, the API reference
// prompt and the ids left to the panels.

#include "app/editor/editor_fixture.h"
#include "app/support/recording_seams.h"
#include "data/ticks.h"
#include "editor/command_ids.h"
#include "editor/export_mixed_audio_file_component.h"
#include "ui/system_info_component.h"
#include "ui/version_info_content.h"

namespace loquen::test {
namespace {

// Sends command ids to a live editor and checks what each leaves behind: the track tree, the undo
// description, the selection, the mix player, a panel's state or an open dialog. Commands act on
// the editor's current selection, so tests build tracks and select something before they perform.
// The recorders installed in SetUp take the message box, browser and file chooser requests, and a
// test reads them back afterwards. Work that the editor leaves to the message loop shows only
// after pumpFor or pumpUntil has run it.
class Perform : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    boxes.install();
    browser.install();
    choosers.install();
  }
  void TearDown() override {
    // The base goes down while the recorders are still installed, so a box, page or chooser asked
    // for during that teardown would still land in one of them.
    EditorFixture::TearDown();
    boxes.uninstall();
    browser.uninstall();
    choosers.uninstall();
  }
  RecordingMessageBoxes boxes;
  RecordingWebBrowser browser;
  RecordingFileChoosers choosers;
};

// With no track to insert into, the command makes one. Its second sentence, index 1, ends up
// selected. The track and both sentences form a single step: one undo empties the project and
// leaves nothing further to undo.
TEST_F(Perform, InsertNewSentenceInAnEmptyProjectAddsATrackOfTwoSentencesInOneStep) {
  ASSERT_EQ(root().getNumTracks(), 0);
  EXPECT_TRUE(performCommand(CommandIds::insertNewSentence));
  ASSERT_EQ(root().getNumTracks(), 1);
  const Track track = root().getTrack(0);
  ASSERT_EQ(track.getNumClips(), 2);
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{track.getClip(1)}));
  EXPECT_EQ(undo().getUndoDescription(), "Add Track");

  undo().undo();
  EXPECT_EQ(root().getNumTracks(), 0);
  EXPECT_FALSE(undo().canUndo());
}

// "Below" inserts at the selected index plus one: the selected sentence stays at 2 and the new one
// lands at 3. The plain insert goes in front instead, which moves the selected sentence from 2 to
// 3. Both work from the same sentence because the first command leaves the selection alone.
TEST_F(Perform, InsertNewSentenceBelowGoesAfterTheSelectedSentenceAndKeepsTheSelection) {
  const SpeechTrack track = addSpeechTrack(3);
  const Clip third = track.getClip(2);
  editor->setSelectedClip(third);
  EXPECT_TRUE(performCommand(CommandIds::insertNewSentenceBelow));
  ASSERT_EQ(track.getNumClips(), 4);
  EXPECT_EQ(track.indexOfClip(third), 2);
  EXPECT_TRUE(track.getClip(3).asUtterance()->getText().isEmpty());
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{third}));
  EXPECT_EQ(undo().getUndoDescription(), "Insert New Sentence Below");

  EXPECT_TRUE(performCommand(CommandIds::insertNewSentence));
  EXPECT_EQ(track.getNumClips(), 5);
  EXPECT_EQ(track.indexOfClip(third), 3);
}

TEST_F(Perform, InsertNewSentenceOnASelectedEmptyTrackSelectsTheNewSentence) {
  const SpeechTrack track = addSpeechTrack();
  // addSpeechTrack() hands back a track that already holds a sentence. Taking it out leaves a
  // track that can be selected but has no sentence to insert beside, and the null undo manager
  // keeps the removal out of the history.
  track.removeUtterance(track.getClip(0), nullptr);
  editor->setSelectedTrack(track);
  ASSERT_EQ(editor->getSelectedTrack(), track);

  EXPECT_TRUE(performCommand(CommandIds::insertNewSentenceBelow));
  ASSERT_EQ(track.getNumClips(), 1);
  // Here the selection does move to the new sentence, unlike an insertion beside a selected one,
  // and the step has a name of its own.
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{track.getClip(0)}));
  EXPECT_EQ(undo().getUndoDescription(), "Add New Sentence");
}

TEST_F(Perform, TrackEditsRunAsNamedUndoSteps) {
  struct Case {
    int id;
    const char* undoName;
    int tracksAfter;
  };
  const SpeechTrack first = addSpeechTrack();
  editor->setSelectedTrack(first);
  // Follows the count the last row reached, so the deletion below is checked against it: 5 tracks,
  // then 4, then 5 again after the undo.
  int tracks = 1;
  // The rows depend on their order. Each adds one track to what the rows before it left, from 1 at
  // the start to 5 at the end.
  for (const Case& step : {Case{CommandIds::addTrack, "Add Track", 2}, Case{CommandIds::addAudioTrack, "Append Audio Track", 3},
                           Case{CommandIds::insertTrack, "Insert Track", 4},
                           Case{CommandIds::insertAudioTrack, "Insert Audio Track", 5}}) {
    EXPECT_TRUE(performCommand(step.id)) << step.id;
    EXPECT_EQ(root().getNumTracks(), step.tracksAfter) << step.id;
    EXPECT_EQ(undo().getUndoDescription(), step.undoName) << step.id;
    tracks = step.tracksAfter;
  }
  // The two insertions went before the selected track, the additions after.
  EXPECT_EQ(root().getTrack(0).getKind(), Track::kSpeech);
  // insertTrack put a speech track at 0 and pushed `first` to 1. insertAudioTrack then went in at
  // 1, directly before `first`, and pushed it to 2. The audio track would be at 0 if the first
  // insertion had moved the selection to its own new track.
  EXPECT_EQ(root().getTrack(1).getKind(), Track::kAudio);
  EXPECT_EQ(root().indexOfTrack(first), 2);

  editor->setSelectedTrack(first);
  EXPECT_TRUE(performCommand(CommandIds::deleteTrack));
  EXPECT_EQ(root().getNumTracks(), tracks - 1);
  EXPECT_EQ(undo().getUndoDescription(), "Delete Track");
  undo().undo();
  EXPECT_EQ(root().getNumTracks(), tracks);
}

// The editor is the host whose selection each step records: undo brings the
// deleted sentences back selected, and the editor's own repair of its
// selection after the removal does not undo that.
TEST_F(Perform, UndoingADeletionSelectsTheSentencesAgainAndRedoDeletesThem) {
  const SpeechTrack track = addSpeechTrack(3);
  const Clip first = track.getClip(0), second = track.getClip(1), third = track.getClip(2);
  // The two sentences are not neighbours, so undo has to put each back at its own index around the
  // one that stayed.
  editor->setSelectedClips({first, third});
  EXPECT_TRUE(performCommand(CommandIds::deleteClips));
  ASSERT_EQ(track.getNumClips(), 1);
  EXPECT_EQ(undo().getUndoDescription(), "Delete Sentence");
  pumpFor(50);  // the editor repairs its selection after the removal
  // Selecting another sentence makes the next check count: after the undo, the pair can be
  // selected only because the step brought it back, not because it was left over.
  editor->setSelectedClip(second);

  ASSERT_TRUE(undo().undo());
  ASSERT_EQ(track.getNumClips(), 3);
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{first, third}));
  pumpFor(50);
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{first, third}));

  // The selection is moved away once more, so redo has to delete what the step recorded. The
  // sentence selected at this moment is the one that survives.
  editor->setSelectedClip(second);
  ASSERT_TRUE(undo().redo());
  EXPECT_EQ(track.getNumClips(), 1);
  EXPECT_EQ(track.getClip(0), second);
  // Redo selected the two again before deleting them; the editor's repair
  // then drops them from its selection.
  pumpFor(50);
  // The loop also holds for an empty selection. It asks only that no deleted sentence is still in
  // the list.
  for (const Clip& clip : editor->getSelectedClips()) EXPECT_TRUE(clip != first && clip != third);
}

TEST_F(Perform, TrackEditsNeedingASelectedTrackAnswerFalseWithoutOne) {
  // In an empty project nothing can be selected, so each of the three has no track to work from.
  EXPECT_FALSE(performCommand(CommandIds::insertTrack));
  EXPECT_FALSE(performCommand(CommandIds::insertAudioTrack));
  EXPECT_FALSE(performCommand(CommandIds::deleteTrack));
  addSpeechTrack();
  // With a track selected, the refusal below can no longer come from a missing selection. It comes
  // from the rule that a project's last track is not deleted.
  editor->setSelectedTrack(root().getTrack(0));
  EXPECT_FALSE(performCommand(CommandIds::deleteTrack));  // the only track
  EXPECT_EQ(root().getNumTracks(), 1);
}

TEST_F(Perform, IdsLeftToPanelsAreNotPerformed) {
  // False means that the editor did not take the id. Zero and a negative id are in the list too,
  // so they have to fall through in the same way. The streamed id tells which entry failed.
  for (int id : {27, 41, 42, 44, 45, 46, 49, 59, 60, 65, 66, 68, 69, 70, 71, 77, 78, 79, 80, 81, 82, 0, 86, -1})
    EXPECT_FALSE(performCommand(id)) << id;
}

TEST_F(Perform, PlayRestartsAtTheTimeSelectionStartWhenThePositionLiesAfterIt) {
  addAudioTrackWithClip();  // ends at 3 s
  // The clip was added straight to the tree, so the length is brought up to date before playing.
  // The loop range expected below is that length: 3 s at 48000 samples per second is 144000.
  processor->updateProjectLength();
  ASSERT_TRUE(processor->setPlaybackSampleRate(48000.0));
  NestedAudioProcessorPlayer& mix = editor->getMixPlayer();
  mix.prepare(48000.0, 512);

  // Half a second to one second is 24000 to 48000 in samples. The position set next, 96000, lies
  // behind that range, so play has to go back to 24000.
  editor->getTrackPanel()->setTimeSelection({kTicksPerSecond / 2, kTicksPerSecond}, true);
  mix.setPositionInSamples(96000);  // 2 s
  EXPECT_TRUE(performCommand(CommandIds::play));
  EXPECT_TRUE(mix.isPlaying());
  // A position without a sample time reads as -1, which matches no expected value, so missing data
  // fails the check.
  EXPECT_EQ(mix.getPosition()->getTimeInSamples().orFallback(-1), 24000);
  EXPECT_EQ(mix.getPlayRange(), std::optional<NestedAudioPlayer::SampleRange>({24000, 48000}));
  // The play range follows the time selection while the loop range still spans the whole project.
  // The two are kept apart.
  EXPECT_EQ(mix.getLoopRange(), std::optional<NestedAudioPlayer::SampleRange>({0, 144000}));

  EXPECT_TRUE(performCommand(CommandIds::playPause));
  EXPECT_FALSE(mix.isPlaying());
}

TEST_F(Perform, PlayWithoutATimeSelectionKeepsAPositionInsideTheProject) {
  addAudioTrackWithClip();
  processor->updateProjectLength();
  ASSERT_TRUE(processor->setPlaybackSampleRate(48000.0));
  NestedAudioProcessorPlayer& mix = editor->getMixPlayer();
  mix.prepare(48000.0, 512);
  // An old range is planted so that play has something to clear. Were it kept, playback would be
  // confined to samples 10 to 20 although no time is selected.
  mix.setPlayRange({10, 20}, true);

  // The project ends at sample 144000. A position of 96000 lies inside and is kept, while 200000
  // further down lies beyond and playback starts from 0.
  mix.setPositionInSamples(96000);
  EXPECT_TRUE(performCommand(CommandIds::play));
  EXPECT_FALSE(mix.getPlayRange().has_value());
  EXPECT_EQ(mix.getPosition()->getTimeInSamples().orFallback(-1), 96000);
  performCommand(CommandIds::pause);

  mix.setPositionInSamples(200000);  // past the end
  performCommand(CommandIds::play);
  EXPECT_EQ(mix.getPosition()->getTimeInSamples().orFallback(-1), 0);

  performCommand(CommandIds::pause);
  // Both the player and the panel's cursor are moved off zero first, so the two zeros checked
  // below show that the command resets each of them.
  mix.setPositionInSamples(50000);
  editor->getTrackPanel()->setCursorPosition(123);
  EXPECT_TRUE(performCommand(CommandIds::resetPlaybackPosition));
  EXPECT_EQ(mix.getPosition()->getTimeInSamples().orFallback(-1), 0);
  EXPECT_EQ(editor->getTrackPanel()->getCursorPosition(), 0);
}

TEST_F(Perform, PanelCommandsDriveTheSentenceEditorAndTheToggles) {
  UtteranceEditorPanelBase& panel = *editor->getUtteranceEditorPanel();
  // Tab numbers run from 0 to 5 and wrap at both ends: next from the Huskiness tab gives 0, and
  // previous from 0 gives 5.
  EXPECT_TRUE(performCommand(CommandIds::editPitch));
  EXPECT_EQ(panel.getCurrentTab(), 3);
  performCommand(CommandIds::editHuskiness);
  performCommand(CommandIds::showNextTab);
  EXPECT_EQ(panel.getCurrentTab(), 0);
  performCommand(CommandIds::showPreviousTab);
  EXPECT_EQ(panel.getCurrentTab(), 5);

  // The selection tool comes last, so its 0 is a change from 4 and cannot be a value the panel
  // merely started with.
  const std::vector<std::pair<int, int>> tools{{CommandIds::selectDrawTool, 1},
                                               {CommandIds::selectLineTool, 2},
                                               {CommandIds::selectEraserTool, 3},
                                               {CommandIds::selectTimeSelectionTool, 4},
                                               {CommandIds::selectSelectionTool, 0}};
  for (const auto& [id, tool] : tools) {
    EXPECT_TRUE(performCommand(id));
    EXPECT_EQ(panel.getCurrentTool(), tool) << id;
  }

  // The loop toggle reaches the mix player through its click handling.
  EXPECT_FALSE(editor->getMixPlayer().looping);
  performCommand(CommandIds::loopPlayback);
  EXPECT_TRUE(editor->getLoopButton()->getToggleState());
  EXPECT_TRUE(editor->getMixPlayer().looping);

  // The button's starting state is read and not assumed; the command only has to flip it.
  const bool shown = editor->getGlobalParametersButton()->getToggleState();
  performCommand(CommandIds::showHideParameterPanel);
  EXPECT_NE(editor->getGlobalParametersButton()->getToggleState(), shown);
  performCommand(CommandIds::loopSentencePlayback);
  EXPECT_TRUE(panel.getLoopButton().getToggleState());
}

TEST_F(Perform, ApiReferenceWithTheApiOffAsksToOpenThePreferencesInsteadOfABrowser) {
  config.setApiEnabled(false);
  // Performed twice so that the prompt is seen to come back: the request count goes to 1, then 2,
  // and an earlier prompt does not silence a later one.
  for (int time = 1; time <= 2; ++time) {
    EXPECT_TRUE(performCommand(CommandIds::apiReference));
    ASSERT_EQ(boxes.requests.size(), static_cast<size_t>(time));
  }
  const MessageBoxRequest& shown = boxes.requests.back();
  EXPECT_EQ(shown.icon, juce::MessageBoxIconType::WarningIcon);
  EXPECT_EQ(shown.title, "Kavenor Loqua Editor");
  // The expected texts go through TRANS like the interface's own, so the comparison does not
  // depend on which translation is loaded.
  EXPECT_EQ(shown.message, TRANS("To open the Loqua API reference, enable the REST API in the Preferences dialog."));
  EXPECT_EQ(shown.buttons, juce::StringArray(TRANS("Preferences"), TRANS("Cancel")));
  EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(Perform, HelpPagesOpenTheirAddressesInTheBrowser) {
  config.getStore().setString("web_service_base_url", "https://service.example");
  for (int id : {CommandIds::manual, CommandIds::termsOfUse, CommandIds::privacyPolicy, CommandIds::inquiry})
    EXPECT_TRUE(performCommand(id));
  // The expected addresses come from the same config the editor uses. This pins which page each
  // command opens, and in which order, but not how an address is spelled.
  EXPECT_EQ(browser.opened, juce::StringArray(config.getManualUrl(), config.getTermsOfUseUrl(),
                                              config.getPrivacyPolicyUrl(), config.getInquiryUrl()));
}

TEST_F(Perform, FreezeExportNameStoresTheExpandedNameOnlyWhereItDiffers) {
  const SpeechTrack track = addSpeechTrack(2);
  const Utterance first = *track.getClip(0).asUtterance(), second = *track.getClip(1).asUtterance();
  setProperty(first, ids::text, "one", nullptr);
  setProperty(second, ids::text, "two", nullptr);
  // The second sentence already stores its expanded name, so freezing has nothing to change there.
  // The first still needs its name written.
  second.setExportName(second.makeExportFileName(), nullptr);
  const juce::String secondName = second.getExportName();
  // An empty name here would let the later "unchanged" check pass without proving anything.
  ASSERT_TRUE(secondName.isNotEmpty());

  editor->setSelectedClips({first, second});
  EXPECT_TRUE(performCommand(CommandIds::freezeExportName));
  EXPECT_EQ(first.getExportName(), first.makeExportFileName());
  // Rules out that the two sides compared above were equal only because both were empty.
  EXPECT_TRUE(first.getExportName().isNotEmpty());
  EXPECT_EQ(second.getExportName(), secondName);
  EXPECT_EQ(undo().getUndoDescription(), "Freeze Export Name");
}

TEST_F(Perform, ResetPronunciationDropsEditedDurationsAndExtraWaypoints) {
  const SpeechTrack track = addSpeechTrack();
  const Utterance words = *track.getClip(0).asUtterance();
  setProperty(words, ids::text, "hello", nullptr);
  words.setPhonemeDurations({kTicksPerSecond / 10}, nullptr);
  words.addStyleWaypoint(0, nullptr);
  words.addStyleWaypoint(kTicksPerSecond / 4, nullptr);
  // Confirms that the edits took hold; without this the false after the reset could have been true
  // of the sentence from the start.
  ASSERT_TRUE(words.hasEditedCurves());

  editor->setSelectedClip(words);
  EXPECT_TRUE(performCommand(CommandIds::resetPronunciation));
  EXPECT_FALSE(words.hasEditedCurves());
  // The sentence went in with two waypoints. The reset may leave one, but not both, and the text
  // stays.
  EXPECT_LE(words.getNumStyleWaypoints(), 1);
  EXPECT_EQ(words.getText(), "hello");
  EXPECT_EQ(undo().getUndoDescription(), "Reset Pronunciation");
}

// The open dialog windows whose content is of type `Content`.
template <class Content>
std::vector<Content*> openDialogContents() {
  // Looks through all desktop windows because a dialog is a top-level window and not a child of
  // the editor. The pointers belong to their windows and last only as long as these, so callers
  // ask again after each pump and keep no result.
  std::vector<Content*> found;
  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    if (auto* window = dynamic_cast<juce::DialogWindow*>(juce::Desktop::getInstance().getComponent(i)))
      if (auto* content = dynamic_cast<Content*>(window->getContentComponent())) found.push_back(content);
  return found;
}

TEST_F(Perform, AboutAndSystemInformationKeepOneDialogEach) {
  EXPECT_TRUE(performCommand(CommandIds::about));
  EXPECT_TRUE(performCommand(CommandIds::about));
  ASSERT_TRUE(pumpUntil([] { return openDialogContents<VersionInfoContent>().size() == 1; }, 10000));
  // The wait above ends as soon as one dialog is there. This extra time would let a second one
  // appear before the count is taken again.
  pumpFor(50);
  ASSERT_EQ(openDialogContents<VersionInfoContent>().size(), 1u);
  EXPECT_TRUE(openDialogContents<VersionInfoContent>()[0]->getTextLabel().getText().startsWith(
      "Kavenor Loqua Editor Version 1.3.10.0\n"));

  EXPECT_TRUE(performCommand(CommandIds::systemInformation));
  EXPECT_TRUE(performCommand(CommandIds::systemInformation));
  pumpFor(50);
  EXPECT_EQ(openDialogContents<SystemInfoComponent>().size(), 1u);

  // The dialogs go with the editor.
  editor.reset();
  // Gives the message loop time to finish closing the windows before the desktop is searched.
  pumpFor(50);
  EXPECT_TRUE(openDialogContents<VersionInfoContent>().empty());
}

TEST_F(Perform, ExportMixdownAsksForAWavFileAndWritesTheMix) {
  // True only says that the command was handled. With nothing to mix, no file is asked for.
  EXPECT_TRUE(performCommand(CommandIds::exportMixdown));  // the project is empty
  EXPECT_TRUE(choosers.requests.empty());

  addAudioTrackWithClip();
  processor->updateProjectLength();
  // No choice has been set, so the chooser answers as if cancelled: the request is recorded, but
  // no export dialog follows.
  EXPECT_TRUE(performCommand(CommandIds::exportMixdown));  // cancelled
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].title, TRANS("Export Mixdown WAV File"));
  EXPECT_EQ(choosers.requests[0].filters, "*.wav");
  pumpFor(50);
  EXPECT_TRUE(openDialogContents<ExportMixedAudioFileComponent>().empty());

  // The export runs in its dialog and writes the project's three seconds.
  const juce::File mix = testHome().getChildFile("mix.wav");
  choosers.nextChoice = mix;
  EXPECT_TRUE(performCommand(CommandIds::exportMixdown));
  // Waits for content and not just for the file, which can exist before any audio has been
  // written. The pump after it gives the export time to finish.
  ASSERT_TRUE(pumpUntil([&] { return mix.existsAsFile() && mix.getSize() > 44; }, 10000));
  pumpFor(200);
  juce::ChildProcess soxi;
  // An outside tool reads the file, so the length is not judged by the code that wrote it. With -D
  // it prints the duration in seconds, checked here to within 10 ms.
  ASSERT_TRUE(soxi.start(juce::StringArray{"soxi", "-D", mix.getFullPathName()})) << "soxi is missing: run scripts/setup.sh";
  EXPECT_NEAR(soxi.readAllProcessOutput().trim().getDoubleValue(), 3.0, 0.01);
}

TEST_F(Perform, ImportOnlyOnASpeechTrackAndNothingWhenTheFileCannotBeRead) {
  const AudioTrack audio = addAudioTrackWithClip();
  editor->setSelectedTrack(audio);
  // On an audio track the command counts as handled but stops before a file is asked for.
  EXPECT_TRUE(performCommand(CommandIds::importRdx));
  EXPECT_TRUE(choosers.requests.empty());

  editor->setSelectedTrack(addSpeechTrack());
  const juce::File foreign = testHome().getChildFile("old.rdxt");
  foreign.replaceWithText("not readable");
  choosers.nextChoice = foreign;
  EXPECT_TRUE(performCommand(CommandIds::importRdx));
  ASSERT_EQ(choosers.requests.size(), 1u);
  pumpFor(50);
  // Adding tracks through the fixture leaves no undo history, so any step found here would have
  // come from the failed import.
  EXPECT_FALSE(undo().canUndo());
}

}  // namespace
}  // namespace loquen::test
