// The editor's selection: notifications, the sentence player it loads, the
// repairs after removals and the asynchronous setters.

#include "app/editor/editor_fixture.h"

namespace loquen::test {
namespace {

// Drives the editor's selection setters and the project edits that disturb a selection, then
// compares three views of the result: the editor's own lists, the calls a listener received and
// the sentence loaded in the sentence player. The setters change the lists at once, while loading
// the player and repairing the selection after a track or sentence goes are awaited through the
// message loop. The listener is added once the base has built the editor and removed before the
// base destroys it. The player is prepared at 48000 samples per second, and the sample numbers in
// the tests rest on that rate.
class Selection : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    editor->addSelectionListener(&listener);
    processor->setPlaybackSampleRate(48000.0);
    editor->getSentencePlayer().prepare(48000.0, 512);
  }
  void TearDown() override {
    editor->removeSelectionListener(&listener);
    EditorFixture::TearDown();
  }
  // Returns what the player holds, which can differ from what is selected: an audio clip in first
  // place leaves the earlier sentence loaded.
  Utterance loaded() const { return editor->getPlayers().sentenceProcessor.getUtterance(); }

  RecordingSelectionListener listener;
};

TEST_F(Selection, TheSameListTwiceNotifiesOnceAndLoadsThePlayerOnce) {
  const SpeechTrack track = addSpeechTrack(2);
  const Clip first = track.getClip(0);
  editor->setSelectedClip(first);
  pumpFor(20);
  EXPECT_EQ(listener.clipCalls, 1);
  EXPECT_EQ(loaded(), first);

  NestedAudioProcessorPlayer& player = editor->getSentencePlayer();
  // 77 is a marker. It is still there after the same clip is set again and after the longer list,
  // which shows that the player was left alone both times.
  player.setPositionInSamples(77);
  editor->setSelectedClip(first);
  pumpFor(20);
  EXPECT_EQ(listener.clipCalls, 1);
  EXPECT_EQ(player.getPosition()->getTimeInSamples().orFallback(-1), 77);

  // A different list with the same first clip notifies but does not reload.
  editor->setSelectedClips({first, track.getClip(1)});
  pumpFor(20);
  EXPECT_EQ(listener.clipCalls, 2);
  EXPECT_EQ(player.getPosition()->getTimeInSamples().orFallback(-1), 77);
}

TEST_F(Selection, AnAudioClipFirstStopsThePlayerAndKeepsThePreviousSentence) {
  const SpeechTrack speech = addSpeechTrack();
  const AudioTrack audio = addAudioTrackWithClip();
  editor->setSelectedClip(speech.getClip(0));
  pumpFor(20);
  // Playback is started so that there is something to stop. The check after the next selection
  // comes before any pumping, so the stop has to happen within the setter itself.
  editor->getSentencePlayer().play();

  editor->setSelectedClip(audio.getClip(0));
  EXPECT_FALSE(editor->getSentencePlayer().isPlaying());
  pumpFor(20);
  EXPECT_EQ(loaded(), speech.getClip(0));

  // An empty selection goes further than an audio clip does: it unloads the sentence and drops the
  // loop range.
  editor->setSelectedClips({});
  pumpFor(20);
  EXPECT_FALSE(loaded().isValid());
  EXPECT_FALSE(editor->getSentencePlayer().getLoopRange().has_value());
}

TEST_F(Selection, SelectingATrackSelectsItsFirstClipOrTheEmptyTrackItself) {
  const SpeechTrack full = addSpeechTrack(2);
  const SpeechTrack empty = addSpeechTrack();
  empty.removeUtterance(empty.getClip(0), nullptr);

  editor->setSelectedTrack(full);
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{full.getClip(0)}));
  // A track that has clips is selected through its first clip, so the track notification stays
  // silent. It is sent only for a track selected in its own right, like the empty one below.
  EXPECT_EQ(listener.trackCalls, 0);

  editor->setSelectedTrack(empty);
  EXPECT_TRUE(editor->getSelectedClips().empty());
  EXPECT_EQ(editor->getSelectedTrack(), empty);
  EXPECT_EQ(listener.lastTrack, empty);
  EXPECT_TRUE(listener.lastClips.empty());

  // Clips replace an explicitly selected track, with a notification of the
  // empty track.
  const int before = listener.trackCalls;
  editor->setSelectedClip(full.getClip(1));
  EXPECT_EQ(listener.trackCalls, before + 1);
  EXPECT_FALSE(listener.lastTrack.isValid());
  // The listener was told of an empty track, yet the getter names one: with no track explicitly
  // selected, it is worked out from the selected clips.
  EXPECT_EQ(editor->getSelectedTrack(), full);
}

TEST_F(Selection, TheSelectedTrackIsEmptyOverTwoTracks) {
  const SpeechTrack one = addSpeechTrack(), two = addSpeechTrack();
  editor->setSelectedClips({one.getClip(0), two.getClip(0)});
  // The clips lie on different tracks, so there is no single track to answer with. Once one clip
  // is left, its track is the answer.
  EXPECT_FALSE(editor->getSelectedTrack().isValid());
  editor->setSelectedClips({two.getClip(0)});
  EXPECT_EQ(editor->getSelectedTrack(), two);
  EXPECT_FALSE(editor->areAllSelectedClipsSentences() == false);
}

TEST_F(Selection, ClipsInProjectOrderFollowTracksThenClips) {
  const SpeechTrack one = addSpeechTrack(2);
  const AudioTrack two = addAudioTrackWithClip();
  // Selected in reverse, so the sorted list cannot match by chance. The selection keeps the given
  // order; only the project-order getter sorts.
  editor->setSelectedClips({two.getClip(0), one.getClip(1), one.getClip(0)});
  EXPECT_EQ(editor->getSelectedClipsInProjectOrder(),
            (std::vector<Clip>{one.getClip(0), one.getClip(1), two.getClip(0)}));
  EXPECT_FALSE(editor->areAllSelectedClipsSentences());
}

TEST_F(Selection, RemovingTheSelectedSentencesTrackSelectsTheTrackThatTookItsPlace) {
  const SpeechTrack first = addSpeechTrack();
  const SpeechTrack second = addSpeechTrack();
  const AudioTrack third = addAudioTrackWithClip();
  editor->setSelectedClip(first.getClip(0));

  // Removing index 0 moves `second` down to 0, and the repair picks the track now at that index.
  // It runs later than the removal, hence the wait.
  root().removeTrack(first, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return editor->getSelectedTrack() == second; }, 2000));
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{second.getClip(0)}));

  // The track that takes the place is an audio track: nothing stays selected.
  root().removeTrack(second, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return editor->getSelectedClips().empty(); }, 2000));
  EXPECT_FALSE(editor->getSelectedTrack().isValid());
  // The audio track matters although nothing reads it: it is what moves into index 0. Without it
  // the selection would be empty simply because no track was left.
  juce::ignoreUnused(third);
}

TEST_F(Selection, RemovingASelectedSentenceKeepsTheOthers) {
  const SpeechTrack track = addSpeechTrack(3);
  const Clip a = track.getClip(0), b = track.getClip(1), c = track.getClip(2);
  editor->setSelectedClips({a, b, c});
  // The middle one of three goes, so the check covers both that the others stay and that they keep
  // their order.
  track.removeUtterance(b, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return editor->getSelectedClips().size() == 2; }, 2000));
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{a, c}));
}

TEST_F(Selection, AnAddedTrackIsSelectedOnlyWhenNothingIs) {
  const SpeechTrack added = addSpeechTrack();
  ASSERT_TRUE(pumpUntil([&] { return editor->getSelectedClips() == std::vector<Clip>{added.getClip(0)}; }, 2000));
  addSpeechTrack();
  // Leaves time for a wrong switch to the second track to show; a check made straight after adding
  // it could pass too early.
  pumpFor(50);
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{added.getClip(0)}));
}

TEST_F(Selection, ADurationChangeShortensTheLoopRangeAndPullsALaterPositionBack) {
  const SpeechTrack track = addSpeechTrack();
  const Utterance words = *track.getClip(0).asUtterance();
  setProperty(words, ids::text, "hello", nullptr);
  words.setPhonemeDurations({kTicksPerSecond, kTicksPerSecond}, nullptr);  // 2 s when analysed
  editor->setSelectedClip(words);
  pumpFor(20);

  NestedAudioProcessorPlayer& player = editor->getSentencePlayer();
  // The loop covers the full 2 s, 96000 samples, and the position sits near its end at 90000. A
  // quarter-second sentence leaves both beyond the new end.
  player.setLoopRange({0, 96000});
  player.setPositionInSamples(90000);
  words.setPhonemeDurations({kTicksPerSecond / 4}, nullptr);
  // The new length is asked of the processor and not worked out from the phoneme duration. The
  // floor at 0 keeps a negative answer from becoming the end of a range.
  const juce::int64 newLength = std::max<juce::int64>(0, processor->getUtteranceLengthInSamples(words.getTree()));
  ASSERT_TRUE(pumpUntil([&] { return player.getLoopRange() != std::optional<NestedAudioPlayer::SampleRange>({0, 96000}); },
                        2000));
  EXPECT_EQ(player.getLoopRange(), std::optional<NestedAudioPlayer::SampleRange>({0, newLength}));
  EXPECT_LE(*player.getPosition()->getTimeInSamples(), newLength);
}

TEST_F(Selection, AnAsynchronousSetterWhoseComponentIsGoneDoesNothing) {
  const SpeechTrack track = addSpeechTrack(2);
  editor->setSelectedClip(track.getClip(0));
  LoquenProcessorEditor::setSelectedClipAsync(editor.get(), track.getClip(1));
  // Checked before the message loop runs: the asynchronous setter has only posted its change, so
  // the old clip is still selected.
  EXPECT_EQ(editor->getFirstSelectedClip(), track.getClip(0));
  ASSERT_TRUE(pumpUntil([&] { return editor->getFirstSelectedClip() == track.getClip(1); }, 2000));

  // Posted for a component that is deleted before delivery.
  auto doomed = std::make_unique<LoquenProcessorEditor>(*processor, editor->getPlayers());
  LoquenProcessorEditor::setSelectedTrackAsync(doomed.get(), track);
  LoquenProcessorEditor::setSelectedClipsAsync(doomed.get(), {});
  // Destroyed with two calls still waiting for it. They are delivered during the pump and must
  // neither touch the dead component nor change the selection of the editor that lives on.
  doomed.reset();
  pumpFor(50);
  EXPECT_EQ(editor->getFirstSelectedClip(), track.getClip(1));

  // A component that is no editor is ignored as well.
  juce::Component other;
  LoquenProcessorEditor::setSelectedClipsAsync(&other, {});
  pumpFor(20);
  EXPECT_EQ(editor->getFirstSelectedClip(), track.getClip(1));
}

TEST_F(Selection, AStyleWaypointIsSelectedOnlyOnTheSingleSelectedSentence) {
  const SpeechTrack track = addSpeechTrack(2);
  const Utterance first = *track.getClip(0).asUtterance(), second = *track.getClip(1).asUtterance();
  const StyleWaypoint own = first.addStyleWaypoint(0, nullptr);
  const StyleWaypoint foreign = second.addStyleWaypoint(0, nullptr);

  editor->setSelectedClip(first);
  // Selecting a single sentence already picks its waypoint in the panel, before anyone asks for
  // it.
  EXPECT_EQ(editor->getUtteranceEditorPanel()->getSelectedWaypoint(), own);
  EXPECT_TRUE(editor->selectStyleWaypoint(own));
  EXPECT_FALSE(editor->selectStyleWaypoint(foreign));
  EXPECT_FALSE(editor->selectStyleWaypoint({}));
  editor->setSelectedClips({first, second});
  // The waypoint accepted a moment ago is now refused. Its sentence is still selected, but no
  // longer alone.
  EXPECT_FALSE(editor->selectStyleWaypoint(own));
}

TEST_F(Selection, ANewProjectClearsTheSelectionAndSelectsTheFirstTrack) {
  const SpeechTrack track = addSpeechTrack(2);
  // Starts from the second sentence, so that ending on the first shows the old selection was
  // dropped.
  editor->setSelectedClip(track.getClip(1));
  editor->selectAfterProjectChange();
  EXPECT_EQ(editor->getSelectedClips(), (std::vector<Clip>{track.getClip(0)}));
}

}  // namespace
}  // namespace loquen::test
