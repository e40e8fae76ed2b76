// Audio clips: length from the cache or "duration", the start setter that
// keeps a track in time order, display paths and cached audio of clips.

#include <gtest/gtest.h>

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

// Channel 0 holds +i and channel 1 holds -i at sample i, so a value read back tells both its index
// and its channel. validEnd is passed apart from the buffer size, so a buffer can be larger than
// the part that counts as written.
std::shared_ptr<ClipAudioBuffer> audioOf(int samples, double rate, int validEnd) {
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(2, samples);
  for (int i = 0; i < samples; ++i) {
    audio->samples.setSample(0, i, static_cast<float>(i));
    audio->samples.setSample(1, i, static_cast<float>(-i));
  }
  audio->sampleRate = rate;
  audio->validEnd = validEnd;
  return audio;
}

class AudioClipTest : public ::testing::Test {
 protected:
  // Builds a new wrapper on each call; the state under test lives in the tree and in the project,
  // not in the returned object.
  AudioClip clip(const juce::ValueTree& tree) { return AudioClip(project.node(tree)); }
  // Three clips at the given starts on the audio track.
  std::vector<juce::ValueTree> threeClips(const char* a, const char* b, const char* c) {
    // The old clips are detached first, so trees returned by an earlier call no longer belong to
    // the track and callers must use the new vector. Clips are appended as given, without sorting,
    // so the starts have to be passed in time order.
    juce::ValueTree clips = project.audio.getChildWithName(ids::Clips);
    clips.removeAllChildren(nullptr);
    std::vector<juce::ValueTree> trees;
    for (const char* start : {a, b, c}) {
      juce::ValueTree tree(ids::AudioClip);
      tree.setProperty(ids::start, start, nullptr);
      tree.setProperty(ids::duration, "0.5", nullptr);
      clips.appendChild(tree, nullptr);
      trees.push_back(tree);
    }
    return trees;
  }
  // Gives the present index of each tree, not the tree at each index: {1, 0, 2} means that
  // trees[0] is now second and trees[1] first. A tree that has left the list shows up as -1.
  std::vector<int> order(const std::vector<juce::ValueTree>& trees) {
    std::vector<int> indices;
    for (const auto& tree : trees) indices.push_back(project.audio.getChildWithName(ids::Clips).indexOf(tree));
    return indices;
  }

  SmallProject project;
};

TEST_F(AudioClipTest, LengthComesFromTheCachedAudioElseFromDuration) {
  project.audioClip.setProperty(ids::duration, "3.0", nullptr);
  // A second is 27,000,000 ticks, so "3.0" gives 81,000,000.
  EXPECT_EQ(clip(project.audioClip).getDuration(), 81'000'000);
  // From here on the cache has an entry, and its length wins over the property, which still says
  // 3.0: 48,000 samples at 48,000 Hz are 1 s.
  project.processor.clipAudio.put(project.audioClip, audioOf(48'000, 48'000.0, 48'000));
  EXPECT_EQ(clip(project.audioClip).getDuration(), 27'000'000);
  // 44,101 / 44,100 * 27,000,000 is 27,000,612.24; the fraction is dropped.
  project.processor.clipAudio.put(project.audioClip, audioOf(44'101, 44'100.0, 44'101));
  EXPECT_EQ(clip(project.audioClip).getDuration(), 27'000'612) << "truncated";
  // Same tree, but the node is made with null pointers: the length is 0 even though "duration"
  // still reads "3.0".
  EXPECT_EQ(AudioClip(DataNode::fromTree(nullptr, project.audioClip, ids::AudioClip, nullptr)).getDuration(), 0);
  project.audioClip.setProperty(ids::duration, "0", nullptr);
  // The one-second entry was put into the cache above and yet the clip counts as empty once
  // "duration" is 0.
  EXPECT_TRUE(clip(project.audioClip).isEmpty());
  EXPECT_TRUE(AudioClip().isEmpty());
  EXPECT_EQ(clip(project.audioClip).getPath(), "/tmp/a.wav");
}

TEST_F(AudioClipTest, StartSetterClampsAndKeepsTheOrder) {
  juce::UndoManager undo;
  auto trees = threeClips("1.000", "2.000", "3.000");
  clip(trees[0]).setStartTime(67'500'000, &undo);  // 2.5 s: between the second and the third
  // trees[1] slides to index 0 and the moved clip takes index 1.
  EXPECT_EQ(order(trees), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(trees[0][ids::start].toString(), "2.500");
  trees = threeClips("1.000", "2.000", "3.000");
  clip(trees[2]).setStartTime(13'500'000, &undo);  // 0.5 s: to the front
  EXPECT_EQ(order(trees), (std::vector<int>{1, 2, 0}));
  trees = threeClips("1.000", "2.000", "3.000");
  // 54,000,000 ticks are 2.000 s, the start this clip already has, so nothing may change place.
  clip(trees[1]).setStartTime(54'000'000, &undo);
  EXPECT_EQ(order(trees), (std::vector<int>{0, 1, 2}));
  // Equal starts keep their order.
  trees = threeClips("1.000", "1.000", "1.000");
  // 27,000,000 ticks equal the start of both neighbours, so the clip must jump neither ahead of
  // the first nor behind the last.
  clip(trees[1]).setStartTime(27'000'000, &undo);
  EXPECT_EQ(order(trees), (std::vector<int>{0, 1, 2}));
  // Clamped to 0 and to one hour less the length.
  clip(trees[0]).setStartTime(-5, &undo);
  EXPECT_EQ(trees[0][ids::start].toString(), "0.000");
  // This asks for about 7,407 s; the limit is 3,600 s less the clip's 0.5 s, hence 3599.500.
  clip(trees[0]).setStartTime(200'000'000'000, &undo);
  EXPECT_EQ(trees[0][ids::start].toString(), "3599.500");
  // A clip longer than one hour starts at 0.
  trees[1].setProperty(ids::duration, "4000", nullptr);
  // The upper limit would be 3,600 - 4,000 = -400 s here, so the lower limit of 0 has to win.
  clip(trees[1]).setStartTime(27'000'000, &undo);
  EXPECT_EQ(trees[1][ids::start].toString(), "0.000");
  EXPECT_GT(project.processor.projectLengthUpdates, 0);
  // The move is undoable with the start.
  trees = threeClips("1.000", "2.000", "3.000");
  // Drops the moves made so far, and the new transaction then holds just the next move. The trees
  // themselves were built without an undo manager, so undoing cannot take them away.
  undo.clearUndoHistory();
  undo.beginNewTransaction();
  // 94,500,000 ticks are 3.5 s, behind both other clips.
  clip(trees[0]).setStartTime(94'500'000, &undo);
  EXPECT_EQ(order(trees), (std::vector<int>{2, 0, 1}));
  // One step has to bring back the child order and the start property together; undoing one
  // without the other would leave the track out of time order.
  undo.undo();
  EXPECT_EQ(order(trees), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(trees[0][ids::start].toString(), "1.000");
}

TEST_F(AudioClipTest, DisplayPathsRelativeToTheProjectFolder) {
  const struct {
    const char* path;
    const char* project;
    const char* shown;
  } cases[] = {{"/p/a.wav", "/p/x.plqprj", "./a.wav"},
               {"/p/sub/a.wav", "/p/x.plqprj", "sub/a.wav"},
               {"/q/a.wav", "/p/x.plqprj", "../q/a.wav"},
               {"/q/a.wav", "", "/q/a.wav"}};
  // A file beside the project gets "./" in front, one in a subfolder does not, and one elsewhere
  // is reached through "..". With an empty project path there is nothing to be relative to, so the
  // full path is shown.
  for (const auto& c : cases) {
    project.audioClip.setProperty(ids::path, c.path, nullptr);
    project.processor.setProjectFilePath(c.project);
    EXPECT_EQ(clip(project.audioClip).getDisplayPath(), c.shown) << c.path;
  }
}

TEST_F(AudioClipTest, CachedAudioOfClipsOfBothKinds) {
  project.processor.clipAudio.put(project.audioClip, audioOf(100, 48'000.0, 100));
  const Clip audio = Clip::fromNode(project.node(project.audioClip));
  // The end is exclusive: 10 to 20 gives samples 10 to 19.
  const auto range = audio.getAudio(10, 20, true);
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->getNumSamples(), 10);
  // Channel 1 holds -i, so -10 at index 0 proves both the offset and the channel.
  EXPECT_EQ(range->getSample(1, 0), -10.0f);
  // Counter before the bad ranges. A negative start and an end before the start must both be
  // refused ahead of the cache lookup, whichever value the last argument has.
  const int lookups = project.processor.clipAudio.lookups;
  EXPECT_FALSE(audio.getAudio(-1, 20, true).has_value());
  EXPECT_FALSE(audio.getAudio(20, 10, false).has_value());
  EXPECT_EQ(project.processor.clipAudio.lookups, lookups) << "invalid ranges do not touch the cache";

  // A sentence being synthesised: entry and snapshot.
  const Utterance sentence(project.node(project.sentences[1]));
  EXPECT_EQ(sentence.getAudioCacheEntry(), nullptr);
  EXPECT_EQ(sentence.getAudioBuffer(), nullptr);
  // Room for 48,000 samples of which 4,800 count as written, as while synthesis is still running.
  const auto growing = audioOf(48'000, 48'000.0, 4'800);
  project.processor.clipAudio.put(project.sentences[1], growing);
  // The entry is the shared, still growing object itself; getAudioBuffer() below hands out a
  // separate copy.
  EXPECT_EQ(sentence.getAudioCacheEntry(), growing);
  const auto snapshot = sentence.getAudioBuffer();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_NE(snapshot, growing);
  EXPECT_EQ(snapshot->validEnd, 4'800);
  EXPECT_EQ(snapshot->sampleRate, 48'000.0);
  // Changes the live entry after the copy was taken. Sample 0 was 0.0 in the ramp, so a 42 in the
  // snapshot would betray shared memory.
  growing->validEnd = 9'600;
  growing->samples.setSample(0, 0, 42.0f);
  EXPECT_EQ(snapshot->validEnd, 4'800) << "a snapshot keeps what it copied";
  EXPECT_EQ(snapshot->samples.getSample(0, 0), 0.0f);
  // validEnd is now 9,600, so this range wants one sample too many even though the buffer has room
  // for 48,000.
  EXPECT_FALSE(Clip::fromNode(project.node(project.sentences[1])).getAudio(0, 9'601, true).has_value())
      << "not written yet";
}

}  // namespace
}  // namespace loquen::test
