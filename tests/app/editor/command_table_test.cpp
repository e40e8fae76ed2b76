// The editor's command vocabulary as a real command manager holds it, and
// the rules that make commands active.

#include "app/editor/editor_fixture.h"
#include "editor/command_ids.h"

namespace loquen::test {
namespace {

using Commands = EditorFixture;

TEST_F(Commands, ListsTheEightyOneCommandsInTheirOrderWithSixHidden) {
  juce::Array<juce::CommandID> ids;
  editor->getAllCommands(ids);
  const std::vector<int> expected{1,  2,  3,  4,  51, 5,  6,  7,  8,  9,  38, 39, 40, 46, 49, 18, 61,
                                  10, 72, 47, 67, 52, 73, 83, 12, 13, 14, 63, 64, 15, 16, 17, 65, 66,
                                  44, 45, 43, 77, 78, 82, 79, 80, 81, 19, 20, 21, 22, 23, 24, 25, 26,
                                  74, 75, 50, 28, 29, 30, 31, 32, 33, 34, 35, 36, 62, 56, 57, 58, 76,
                                  37, 84, 85, 48, 53, 55, 54, 59, 60, 68, 69, 70, 71};
  // Comparing whole vectors checks the order as well as the membership, so moving a command in the
  // list fails here just as adding or removing one does.
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), expected);

  // Every id is registered with the application's command manager.
  juce::Array<juce::CommandID> hidden;
  for (juce::CommandID id : ids) {
    const juce::ApplicationCommandInfo* info = commands.getCommandForID(id);
    ASSERT_NE(info, nullptr) << id;
    // Hidden ids are gathered in list order, which is why the expected six are not sorted.
    if ((info->flags & juce::ApplicationCommandInfo::hiddenFromKeyEditor) != 0) hidden.add(id);
  }
  EXPECT_EQ(std::vector<int>(hidden.begin(), hidden.end()), (std::vector<int>{51, 5, 7, 10, 12, 37}));

  // These ids are not in the list: 27, 41 and 42 are gaps, and 86 follows the highest id, 85.
  // getCommandInfo must leave the name empty for them, as it is in a newly made info.
  for (juce::CommandID unknown : {0, 27, 41, 42, 86}) {
    juce::ApplicationCommandInfo info(unknown);
    editor->getCommandInfo(unknown, info);
    EXPECT_TRUE(info.shortName.isEmpty()) << unknown;
  }
}

TEST_F(Commands, DescribesNamesCategoriesAndDefaultKeys) {
  struct Row {
    int id;
    const char* category;
    const char* name;
    juce::KeyPress key;  // invalid: no default key
  };
  // commandModifier is Ctrl on Linux and Windows but the Command key on macOS, so the expected
  // keys follow the platform.
  const int ctrl = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;
  const std::vector<Row> rows{
      {1, "File", "New Project", juce::KeyPress('n', ctrl, 0)},
      {4, "File", "Save Project As", juce::KeyPress('s', ctrl | shift, 0)},
      {6, "File", "Export Files from All Sentences", juce::KeyPress(juce::KeyPress::F4Key)},
      {18, "Edit", "Delete", juce::KeyPress(juce::KeyPress::deleteKey)},
      {19, "Transport", "Reset Playback Position", juce::KeyPress('.')},
      {20, "Transport", "Play", {}},
      {23, "Sentence", "Reset Sentence Playback Position", juce::KeyPress('.', shift, 0)},
      {26, "Sentence", "Play/Pause Sentence", juce::KeyPress(juce::KeyPress::spaceKey, shift, 0)},
      {28, "Panel", "Show/Hide Parameter Panel", juce::KeyPress('g', juce::ModifierKeys::altModifier, 0)},
      {36, "Panel", "Show Previous Tab", juce::KeyPress(juce::KeyPress::tabKey, ctrl | shift, 0)},
      {66, "Track", "Reload", juce::KeyPress(juce::KeyPress::F5Key)},
      {71, "Panel", "Vertical Zoom Out", juce::KeyPress('g', shift, 0)},
      {75, "Sentence", "Loop Sentence Playback", juce::KeyPress('/', shift, 0)},
      {84, "Sentence", "Export Files per Sentence", juce::KeyPress(juce::KeyPress::F4Key, shift, 0)},
      {85, "Sentence", "Quick Export", juce::KeyPress('e', ctrl, 0)},
  };
  for (const Row& row : rows) {
    const juce::ApplicationCommandInfo info = infoFor(row.id);
    EXPECT_EQ(info.categoryName, row.category) << row.id;
    EXPECT_EQ(info.shortName, row.name) << row.id;
    // A default-made KeyPress is not valid, so the {} in the row for Play demands that the command
    // has no default key at all.
    if (row.key.isValid()) {
      // Exactly one key is allowed, and the check must stop the test here because the next line
      // reads the first element.
      ASSERT_EQ(info.defaultKeypresses.size(), 1) << row.id;
      EXPECT_EQ(info.defaultKeypresses[0], row.key) << row.id;
    } else {
      EXPECT_TRUE(info.defaultKeypresses.isEmpty()) << row.id;
    }
  }
}

// With no track there is nothing to insert a speech track next to or to delete, yet
// insertAudioTrack is active where insertTrack is not. Undo and redo are inactive too, so a new
// project starts with an empty history.
TEST_F(Commands, AnEmptyProjectOffersOnlyTheCommandsThatMakeTracks) {
  for (int id : {CommandIds::addTrack, CommandIds::addAudioTrack, CommandIds::insertAudioTrack,
                 CommandIds::newProject, CommandIds::saveProject})
    EXPECT_TRUE(isActive(id)) << id;
  for (int id : {CommandIds::deleteTrack, CommandIds::insertTrack, CommandIds::insertNewSentence,
                 CommandIds::importRdx, CommandIds::selectAll, CommandIds::exportMixdown, CommandIds::cut,
                 CommandIds::undo, CommandIds::redo})
    EXPECT_FALSE(isActive(id)) << id;
  for (int id : {CommandIds::insertPause, CommandIds::reload, CommandIds::freezeParameter,
                 CommandIds::zoomInHorizontal, CommandIds::resetMoraAccent})
    EXPECT_FALSE(isActive(id)) << id;
}

TEST_F(Commands, DeleteTrackNeedsASecondTrack) {
  const SpeechTrack first = addSpeechTrack();
  // insertTrack, importRdx and selectAll were inactive in the empty project and become active with
  // a selected track.
  editor->setSelectedTrack(first);
  EXPECT_TRUE(isActive(CommandIds::insertTrack));
  EXPECT_TRUE(isActive(CommandIds::importRdx));
  EXPECT_TRUE(isActive(CommandIds::selectAll));
  // Being selected is not enough: the last remaining track cannot be deleted. Once a second one
  // exists the command becomes active, without the test selecting anything again.
  EXPECT_FALSE(isActive(CommandIds::deleteTrack));
  addSpeechTrack();
  EXPECT_TRUE(isActive(CommandIds::deleteTrack));
}

TEST_F(Commands, SentenceCommandsNeedExactlyOneSentenceWithAnalysedData) {
  const SpeechTrack track = addSpeechTrack(2);
  const Clip first = sentence(track, 0), second = sentence(track, 1);

  // Cut, copy and delete work on several clips at once, while the commands that insert at or play
  // a sentence need a single one.
  editor->setSelectedClips({first, second});
  for (int id : {CommandIds::cut, CommandIds::copy, CommandIds::deleteClips}) EXPECT_TRUE(isActive(id)) << id;
  for (int id : {CommandIds::insertNewSentence, CommandIds::playSentence, CommandIds::playPauseSentence,
                 CommandIds::resetSentencePlaybackPosition})
    EXPECT_FALSE(isActive(id)) << id;

  // Text but no analysed data.
  setProperty(first.asUtterance(), ids::text, "hello", nullptr);
  editor->setSelectedClip(first);
  // Inserting next to a sentence needs only the selection; playing it also needs analysed data,
  // which text alone does not supply.
  EXPECT_TRUE(isActive(CommandIds::insertNewSentence));
  for (int id : {CommandIds::playSentence, CommandIds::pauseSentence, CommandIds::playPauseSentence,
                 CommandIds::resetSentencePlaybackPosition})
    EXPECT_FALSE(isActive(id)) << id;

  // Markup without a single phrase is enough, so the rule asks whether analysed data is present
  // and not what it contains.
  first.asUtterance()->setAnalysedData("<plml/>", nullptr);
  EXPECT_TRUE(isActive(CommandIds::playSentence));
  EXPECT_TRUE(isActive(CommandIds::playPauseSentence));
  // Nothing is playing, so there is nothing to pause, while the combined play/pause command is
  // already available.
  EXPECT_FALSE(isActive(CommandIds::pauseSentence));
}

TEST_F(Commands, AMixedSelectionOffersNoPronunciationOrExportNameReset) {
  const SpeechTrack speech = addSpeechTrack();
  const AudioTrack audio = addAudioTrackWithClip();
  const Clip words = sentence(speech, 0);
  setProperty(words.asUtterance(), ids::text, "hello", nullptr);
  // One phoneme of a tenth of a second gives resetPronunciation something to reset, as the export
  // name below does for freezeExportName.
  words.asUtterance()->setPhonemeDurations({kTicksPerSecond / 10}, nullptr);
  setProperty(words.asUtterance(), ids::export_name, "%T_%u", nullptr);

  // Both commands must first be active for the sentence alone. Otherwise the refusals below could
  // come from missing data and would prove nothing about the mixed selection.
  editor->setSelectedClip(words);
  EXPECT_TRUE(isActive(CommandIds::resetPronunciation));
  EXPECT_TRUE(isActive(CommandIds::freezeExportName));

  // The same sentence is still selected with its data unchanged; adding the audio clip is what
  // turns both commands off.
  editor->setSelectedClips({words, audio.getClip(0)});
  EXPECT_FALSE(isActive(CommandIds::resetPronunciation));
  EXPECT_FALSE(isActive(CommandIds::freezeExportName));
}

TEST_F(Commands, MixdownNeedsAProjectLongerThanZero) {
  addSpeechTrack();
  // The length is brought up to date by this call, so it is made after each change to the tracks
  // and before the command is checked.
  processor->updateProjectLength();
  // The track by itself gives a length of 0, so the command depends on the length and not on
  // whether the project has tracks.
  EXPECT_EQ(processor->getProjectLength(), 0);
  EXPECT_FALSE(isActive(CommandIds::exportMixdown));
  addAudioTrackWithClip();
  processor->updateProjectLength();
  EXPECT_TRUE(isActive(CommandIds::exportMixdown));
}

TEST_F(Commands, UndoDescribesTheNextTransaction) {
  const SpeechTrack track = addSpeechTrack();
  // The name given here is what undo and redo later show as their description.
  undo().beginNewTransaction("Change Duration");
  // The undo manager is passed so that the change is recorded; the tests above pass nullptr and
  // leave no history.
  setProperty(track, ids::name, "renamed", &undo());
  // Only the description changes with the transaction, and it is the translated name; the short
  // name stays "Undo".
  EXPECT_EQ(infoFor(CommandIds::undo).description, TRANS("Change Duration"));
  EXPECT_EQ(infoFor(CommandIds::undo).shortName, "Undo");
  EXPECT_TRUE(isActive(CommandIds::undo));

  undo().undo();
  // With no step left the description falls back to the command's own name. This also shows that
  // adding the track was not recorded, or undo would still be active. The undone transaction is
  // now the one that redo describes.
  EXPECT_EQ(infoFor(CommandIds::undo).description, TRANS("Undo"));
  EXPECT_FALSE(isActive(CommandIds::undo));
  EXPECT_EQ(infoFor(CommandIds::redo).description, TRANS("Change Duration"));
  EXPECT_TRUE(isActive(CommandIds::redo));
}

TEST_F(Commands, TransportCommandsFollowThePlayers) {
  EXPECT_TRUE(isActive(CommandIds::play));
  EXPECT_FALSE(isActive(CommandIds::pause));
  // Play and pause are never both active here: starting the player swaps them.
  editor->getMixPlayer().play();
  EXPECT_FALSE(isActive(CommandIds::play));
  EXPECT_TRUE(isActive(CommandIds::pause));
  // Stopped again so that the loop check below does not run with a playing player.
  editor->getMixPlayer().stop();

  EXPECT_FALSE(infoFor(CommandIds::loopPlayback).flags & juce::ApplicationCommandInfo::isTicked);
  // The button is switched without notifying listeners, so the tick must come from reading the
  // button's state and not from a click handler.
  editor->getLoopButton()->setToggleState(true, juce::dontSendNotification);
  EXPECT_TRUE(infoFor(CommandIds::loopPlayback).flags & juce::ApplicationCommandInfo::isTicked);
}

}  // namespace
}  // namespace loquen::test
