// Handles: construction and type checks, conversions between the kinds,
// walks to enclosing nodes, project membership and locking.

#include <gtest/gtest.h>

#include <thread>

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/locked_data_node.h"
#include "data/plugin_data.h"
#include "data/speech_track.h"
#include "data/style_waypoint.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

// A factory given a tree of the wrong type answers a null handle instead of failing, so callers
// test isNull() or isValid() before use. Each refusal here is a real node of the project, only of
// another kind, which shows that the type decides and not whether the node exists.
TEST(DataNodeTest, HandlesOfAnotherTypeAreEmpty) {
  SmallProject project;
  EXPECT_TRUE(PluginData::fromTree(project.owner(), project.speech, project.lock()).isNull());
  EXPECT_TRUE(PluginData::fromTree(project.owner(), project.processor.root(), project.lock()).isValid());
  EXPECT_TRUE(Track::fromNode(project.node(project.sentences[0])).isNull());
  // Track accepts both track types: the speech track and the audio track each make a valid Track,
  // while a sentence does not.
  EXPECT_TRUE(Track::fromNode(project.node(project.audio)).isValid());
  EXPECT_TRUE(Clip::fromNode(project.node(project.speech)).isNull());
  EXPECT_TRUE(StyleWaypoint::fromTree(project.owner(), project.sentences[0], project.lock()).isNull());
  EXPECT_TRUE(DataNode().isNull());
  // The typing form tests against the given type, not the tree's.
  EXPECT_TRUE(DataNode::fromTree(project.owner(), project.speech, ids::AudioTrack, project.lock()).isNull());
}

// Each conversion goes through two or more routes (member, static from a handle, static from a
// plain node), and all must agree on which node types they let through.
TEST(DataNodeTest, ConversionsKeepTheNodeOnlyWhenTheKindFits) {
  SmallProject project;
  const Track speech = Track::fromNode(project.node(project.speech));
  const Track audio = Track::fromNode(project.node(project.audio));
  // Every flag is written so that true means the row passes; rows that expect an empty handle
  // negate isValid() or has_value() themselves.
  struct Case {
    const char* what;
    bool valid;
  } cases[] = {
      {"speech as speech", speech.asSpeechTrack().isValid()},
      {"speech as audio", !speech.asAudioTrack().isValid()},
      {"audio as speech", !audio.asSpeechTrack().isValid()},
      {"audio as audio", audio.asAudioTrack().isValid()},
      {"fromSpeechTrack of audio", !Track::fromSpeechTrack(project.node(project.audio)).isValid()},
      {"fromAudioTrack of audio", Track::fromAudioTrack(project.node(project.audio)).isValid()},
      {"SpeechTrack::fromTrack", SpeechTrack::fromTrack(speech).isValid()},
      {"AudioTrack::fromTrack of speech", !AudioTrack::fromTrack(speech).isValid()},
      {"fromUtterance of audio clip", !Clip::fromUtterance(project.node(project.audioClip)).isValid()},
      {"fromAudioClip of audio clip", Clip::fromAudioClip(project.node(project.audioClip)).isValid()},
      {"fromUtteranceNode of sentence", Clip::fromUtteranceNode(project.node(project.sentences[1])).isValid()},
      {"fromAudioClipNode of sentence", !Clip::fromAudioClipNode(project.node(project.sentences[1])).isValid()},
      {"asUtterance of sentence", Clip::fromNode(project.node(project.sentences[0])).asUtterance().has_value()},
      {"asAudioClip of sentence", !Clip::fromNode(project.node(project.sentences[0])).asAudioClip().has_value()},
      // Narrowed to Utterance, then widened to Clip: both tests apply.
      {"Utterance of a track to Clip", !Utterance(project.node(project.speech)).toClip().isValid()},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's text
  // names the conversion that broke.
  for (const Case& c : cases) EXPECT_TRUE(c.valid) << c.what;
  EXPECT_EQ(speech.getKind(), Track::kSpeech);
  EXPECT_EQ(audio.getKind(), Track::kAudio);
  // An empty handle still answers getKind(), with 0, so a switch over kinds needs no null test
  // first.
  EXPECT_EQ(Track().getKind(), 0);
  EXPECT_EQ(Clip::fromNode(project.node(project.audioClip)).getKind(), Clip::kAudioClip);
  EXPECT_EQ(Clip::fromNode(project.node(project.sentences[2])).getKind(), Clip::kUtterance);
}

TEST(DataNodeTest, CopiesShareTheNodeAndMovesEmptyTheSource) {
  SmallProject project;
  SpeechTrack first(project.node(project.speech));
  // Taken before the rename, so reading "Renamed" through it proves that a copy refers to the same
  // tree and keeps no snapshot of its values.
  const SpeechTrack copy = first;
  project.speech.setProperty(ids::name, "Renamed", nullptr);
  EXPECT_EQ(copy.getName(), "Renamed");
  EXPECT_TRUE(copy == first);
  // Equality looks at the node: a SpeechTrack equals a Track built separately over the same tree,
  // although the handle types differ.
  EXPECT_TRUE(copy == Track::fromNode(project.node(project.speech)));
  SpeechTrack moved = std::move(first);
  EXPECT_TRUE(first.isNull());  // NOLINT: the moved-from state is part of the contract
  EXPECT_EQ(moved.getName(), "Renamed");
}

// The walks climb from a node through its parents until one of the wanted type turns up, so they
// depend on where the tree sits at the moment of the call.
TEST(DataNodeTest, WalksFindTheEnclosingTrackAndProject) {
  SmallProject project;
  // The deepest node of the fixture used here: the walk has to pass the enclosing sentence on its
  // way up to the speech track.
  const DataNode waypoint = project.node(project.waypoint);
  const Track track = waypoint.getTrack();
  EXPECT_EQ(track.getKind(), Track::kSpeech);
  EXPECT_TRUE(track.getTree() == project.speech);
  // The handle found by the walk carries the lock of the handle it started from, so its accessors
  // wait on the same lock.
  EXPECT_EQ(track.getLock(), project.lock());
  EXPECT_TRUE(waypoint.getPluginData().getTree() == project.processor.root());
  EXPECT_TRUE(StyleWaypoint(waypoint).getUtterance().getTree() == project.sentences[0]);

  // Outside any track, and without a processor.
  juce::ValueTree loose(ids::Utterance);
  // A tree without a parent ends the walk at once, and the answer is a null Track.
  EXPECT_TRUE(project.node(loose).getTrack().isNull());
  // This sentence does sit inside the speech track, yet with a null processor getTrack() and
  // getPluginData() both come back null: these two walks need the owner as well as the tree.
  const DataNode orphan = DataNode::fromTree(nullptr, project.sentences[1], ids::Utterance, project.lock());
  EXPECT_TRUE(orphan.getTrack().isNull());
  EXPECT_TRUE(orphan.getPluginData().isNull());
  // The waypoint walk needs no processor.
  EXPECT_TRUE(StyleWaypoint::fromTree(nullptr, project.waypoint, nullptr).getUtterance().isValid());

  // Narrowed walks.
  EXPECT_TRUE(Utterance(project.node(project.sentences[2])).getTrack().getTree() == project.speech);
  // The walk answers the audio track only when the enclosing track is one. The clip placed below,
  // under the speech track's clips, has a track around it but gets a null AudioTrack.
  EXPECT_TRUE(AudioClip(project.node(project.audioClip)).getAudioTrack().getTree() == project.audio);
  juce::ValueTree misplaced(ids::AudioClip);
  project.speech.getChildWithName(ids::Clips).appendChild(misplaced, nullptr);
  EXPECT_TRUE(AudioClip(project.node(misplaced)).getAudioTrack().isNull());
}

// Membership is worked out from the tree's present position under the processor's root, so it
// changes as soon as a node is removed, without the handle being touched.
TEST(DataNodeTest, OnlyNodesStrictlyBelowTheOpenRootAreInTheProject) {
  SmallProject project;
  const DataNode sentence = project.node(project.sentences[1]);
  EXPECT_TRUE(sentence.isInProject());
  // The root itself does not count, because only nodes strictly below it do.
  EXPECT_FALSE(project.processor.getPluginData().isInProject());
  project.speech.getChildWithName(ids::Clips).removeChild(project.sentences[1], nullptr);
  EXPECT_FALSE(sentence.isInProject());
  // The handle still reads the removed node's last properties.
  project.sentences[1].setProperty(ids::text, "gone", nullptr);
  // The handle keeps the detached node alive and readable, so a valid handle says nothing about
  // membership; isInProject() has to be asked separately.
  EXPECT_EQ(Utterance(sentence).getText(), "gone");
  // A node under another root of the same layout is not in this project.
  juce::ValueTree otherRoot = LoquenProcessorServices::makeProjectRoot();
  // The same Tracks and Track nesting is built under a second root, so a test that compared only
  // node types on the way up would wrongly accept this track.
  juce::ValueTree otherTracks(ids::Tracks);
  otherRoot.appendChild(otherTracks, nullptr);
  juce::ValueTree otherTrack(ids::Track);
  otherTracks.appendChild(otherTrack, nullptr);
  EXPECT_FALSE(project.node(otherTrack).isInProject());
  // Without a processor there is no open root to compare with, so even a track that is in the
  // project answers false.
  EXPECT_FALSE(DataNode::fromTree(nullptr, project.speech, ids::Track, nullptr).isInProject());
}

TEST(DataNodeTest, AHandleWithoutLockWorksTheSame) {
  SmallProject project;
  // The null lock is passed on to handles made from this one, as the clip node's null getLock()
  // below shows.
  const SpeechTrack unlocked(DataNode::fromTree(project.owner(), project.speech, ids::Track, nullptr));
  EXPECT_EQ(unlocked.getName(), "Loqua1");
  EXPECT_EQ(unlocked.getNumClips(), 3);
  EXPECT_EQ(unlocked.getClipNode(1).getLock(), nullptr);
  EXPECT_TRUE(unlocked.getClipNode(1).getTree() == project.sentences[1]);
}

// A second thread reads the name while this one holds the lock. The value it gets shows on which
// side of the change the read happened.
TEST(DataNodeTest, AccessorsWaitForTheProjectLockAndLockedNodesHoldIt) {
  SmallProject project;
  const SpeechTrack track(project.node(project.speech));
  // Atomic because this thread polls it while the reader may be writing. The plain readName needs
  // no such care, as it is compared only after join().
  std::atomic<bool> readDone{false};
  juce::String readName;
  {
    LockedDataNode<SpeechTrack> locked(track);
    EXPECT_TRUE(locked.isLocked());
    // Re-entrant: accessors on the holding thread go through.
    EXPECT_EQ(locked->getName(), "Loqua1");
    std::thread reader([&] {
      readName = track.getName();
      readDone = true;
    });
    // Gives the reader time to arrive at the lock inside getName().
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(readDone.load());
    // Written straight to the tree while the lock is held, so the waiting reader must come back
    // with this text and not with "Loqua1".
    project.speech.setProperty(ids::name, "Changed under the lock", nullptr);
    // Has to come before join(): the reader is waiting for the lock this thread holds, and joining
    // first would leave both waiting forever.
    locked = LockedDataNode<SpeechTrack>();  // leaves the lock
    reader.join();
  }
  EXPECT_TRUE(readDone.load());
  EXPECT_EQ(readName, "Changed under the lock");
  // Handed over already entered, it leaves the lock once.
  project.processor.getProjectLock().enter();
  { LockedDataNode<SpeechTrack> adopted(track, LockedDataNode<SpeechTrack>::AlreadyHeld{}); }
  // The attempt is made from another thread because the lock is re-entrant and would admit its
  // holder again. It was entered once by hand; had the adopting constructor entered it a second
  // time, one exit would leave it held and tryEnter() would fail.
  std::thread other([&] { EXPECT_TRUE(project.processor.getProjectLock().tryEnter()); project.processor.getProjectLock().exit(); });
  other.join();
}

}  // namespace
}  // namespace loquen::test
