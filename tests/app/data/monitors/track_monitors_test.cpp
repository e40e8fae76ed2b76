// The track, speech-track and audio-track monitors: the track-property
// table, voice and vocoder, and the clips of the track's own "Clips".

#include <gtest/gtest.h>

#include "data/monitors/recording_listeners.h"
#include "data/project_fixture.h"
#include "support/app_test_support.h"

namespace loquen::test {
namespace {

// Moves the collected lines out and leaves the log empty, after giving queued calls time to
// arrive. Expectations do not pile up on each other, and a bare call discards what set-up caused.
CallLog delivered(CallLog& log) {
  pumpFor(30);
  return std::exchange(log, {});
}

TEST(TrackMonitors, TrackPropertiesOnBothKinds) {
  SmallProject project;
  // One TrackMonitor type serves both kinds of track. Log, listener and monitor are new in each
  // round, so the second track starts from nothing.
  for (juce::ValueTree* track : {&project.speech, &project.audio}) {
    SCOPED_TRACE(track->getType().toString());
    CallLog log;
    RecordingTrackListener listener(log);
    TrackMonitor monitor;
    monitor.setNode(Track(project.node(*track)));
    monitor.addListener(&listener);
    // The flags are those of the change, whatever the tree holds later.
    track->setProperty(ids::mute, true, nullptr);
    // Written before anything is delivered. A monitor that read the tree at delivery would log
    // false twice.
    track->setProperty(ids::mute, false, nullptr);
    track->setProperty(ids::mute, false, nullptr);  // unchanged: nothing
    track->setProperty(ids::solo, true, nullptr);
    track->setProperty(ids::name, "renamed", nullptr);
    track->setProperty(ids::pan, 0.5, nullptr);
    track->removeProperty(ids::pan, nullptr);
    track->setProperty(ids::volume, 0.5, nullptr);
    track->setProperty(ids::lang, "en_US", nullptr);
    // Inside the track: nothing.
    track->getChildWithName(ids::Clips).getChild(0).setProperty(ids::start, "9.000", nullptr);
    track->getChildWithName(ids::Clips).appendChild(juce::ValueTree(ids::Utterance), nullptr);
    EXPECT_EQ(delivered(log), (CallLog{"trackMuteChanged true", "trackMuteChanged false", "trackSoloChanged true",
                                       "trackNameChanged", "trackPanChanged", "trackPanChanged",
                                       "trackVolumeChanged"}));
    monitor.removeListener(&listener);
  }
}

TEST(TrackMonitors, SpeechTrackVoiceAndSentences) {
  SmallProject project;
  CallLog log;
  RecordingSpeechTrackListener listener(log);
  SpeechTrackMonitor monitor;
  monitor.setNode(SpeechTrack(project.node(project.speech)));
  monitor.addListener(&listener);
  juce::ValueTree voice = project.speech.getChildWithName(ids::Voice);
  juce::ValueTree clips = project.speech.getChildWithName(ids::Clips);

  // Eight changes follow but six calls are expected, so not each of these properties is reported.
  // The local handle keeps the Voice node alive between its removal and its return.
  voice.setProperty(ids::name, "other.voice", nullptr);
  voice.setProperty(ids::version, "2.0", nullptr);
  voice.setProperty(ids::speaker, "other", nullptr);
  voice.setProperty(ids::vocoder, "v", nullptr);
  voice.setProperty(ids::vocoder_version, "1", nullptr);
  project.speech.removeChild(voice, nullptr);
  project.speech.appendChild(voice, nullptr);
  project.speech.setProperty(ids::lang, "en_US", nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"speechTrackVoiceChanged", "speechTrackVoiceChanged",
                                     "speechTrackVocoderChanged", "speechTrackVocoderChanged",
                                     "speechTrackVoiceChanged", "speechTrackVoiceChanged"}));

  juce::ValueTree added(ids::Utterance);
  clips.appendChild(added, nullptr);  // index 3
  // Traced: three sentences plus the new one fill 0 to 3. Removing 2 takes the third sentence, and
  // moving 0 to 2 puts the first behind the new one, logged as "0 2". The audio clip then sits at
  // 3, moves to 0 and is removed there without a line.
  clips.removeChild(2, nullptr);
  clips.moveChild(0, 2, nullptr);
  clips.appendChild(juce::ValueTree(ids::AudioClip), nullptr);  // not a sentence
  clips.moveChild(3, 0, nullptr);                                 // the audio clip moves: nothing
  clips.removeChild(0, nullptr);
  project.sentences[1].setProperty(ids::text, "x", nullptr);    // inside a sentence
  // The sentence type alone is not enough: one added to another track's clips is not reported.
  project.audio.getChildWithName(ids::Clips).appendChild(juce::ValueTree(ids::Utterance), nullptr);
  EXPECT_EQ(delivered(log),
            (CallLog{"utteranceAdded Utterance", "utteranceRemoved 2", "utterancesReordered 0 2"}));
  // Guards the [0] below. On ValueTree, == compares the node itself and not its contents, so an
  // equal copy would fail.
  ASSERT_EQ(listener.added.size(), 1u);
  EXPECT_TRUE(listener.added[0] == added);

  // A "Clips" node added or removed whole: nothing; a first sentence into an
  // empty one: reported.
  project.speech.removeChild(clips, nullptr);
  juce::ValueTree fresh(ids::Clips);
  project.speech.appendChild(fresh, nullptr);
  // Reported although this Clips node did not exist when setNode ran, so the monitor cannot rely
  // on the node it found back then.
  fresh.appendChild(juce::ValueTree(ids::Utterance), nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"utteranceAdded Utterance"}));
  monitor.removeListener(&listener);
}

TEST(TrackMonitors, AudioTrackClips) {
  SmallProject project;
  CallLog log;
  RecordingAudioTrackListener listener(log);
  AudioTrackMonitor monitor;
  monitor.setNode(AudioTrack(project.node(project.audio)));
  monitor.addListener(&listener);
  juce::ValueTree clips = project.audio.getChildWithName(ids::Clips);
  // Enough clips that index 2 still exists after one is removed; delivered(log) then drops the
  // calls for adding them.
  for (int i = 0; i < 3; ++i) clips.appendChild(juce::ValueTree(ids::AudioClip), nullptr);
  delivered(log);

  clips.removeChild(1, nullptr);
  clips.moveChild(2, 0, nullptr);
  clips.getChild(0).setProperty(ids::path, "/tmp/b.wav", nullptr);
  clips.appendChild(juce::ValueTree(ids::Utterance), nullptr);
  project.audio.setProperty(ids::mute, true, nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"audioClipRemoved 1", "audioClipsReordered 2 0", "trackMuteChanged true"}));

  // Moving a clip to another audio track: added there, removed here.
  juce::ValueTree other(ids::AudioTrack);
  juce::ValueTree otherClips(ids::Clips);
  other.appendChild(otherClips, nullptr);
  project.tracks.appendChild(other, nullptr);
  CallLog otherLog;
  RecordingAudioTrackListener otherListener(otherLog);
  AudioTrackMonitor otherMonitor;
  otherMonitor.setNode(AudioTrack(project.node(other)));
  otherMonitor.addListener(&otherListener);
  juce::ValueTree moved = clips.getChild(0);
  clips.removeChild(moved, nullptr);
  otherClips.appendChild(moved, nullptr);
  // One pump serves both monitors, since they share the message queue, so otherLog is complete
  // without a delivered() of its own.
  EXPECT_EQ(delivered(log), (CallLog{"audioClipRemoved 0"}));
  EXPECT_EQ(otherLog, (CallLog{"audioClipAdded AudioClip"}));
  otherMonitor.removeListener(&otherListener);
  monitor.removeListener(&listener);
}

}  // namespace
}  // namespace loquen::test
