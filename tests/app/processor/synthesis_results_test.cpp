// The per-sentence result cache and the synthesized-result queries of the
// processor, on the synthetic test voice.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "processor/utterance_cache.h"

namespace loquen::test {
namespace {

// Walks one cache through its states. Version -1 means no timing has been accounted for: it is the
// starting value and comes back when the timing is emptied, while a mere change of timing leaves
// the version alone.
TEST(UtteranceCacheTest, TimingChangesEmptyTheCurvesAndAnEmptyTimingTheVersion) {
  UtteranceCache cache;
  EXPECT_EQ(cache.getVersion(), -1);
  cache.setVersion(4);
  // Five values make one frame, as the engine test below confirms by comparing the timing's size
  // with five times the frame count.
  cache.setTiming({10, 20, 30, 40, 50});
  cache.setGeneratedCurve(CurveKind::kPitch, {1.0, 2.0});
  // Per-frame style weights are kept as a current curve but, as the end of this test shows, not as
  // a generated one.
  cache.setCurrentCurve(CurveKind::kStyleWeightsPerFrame, {0.5});
  cache.setTiming({10, 20, 30, 40, 50});
  EXPECT_EQ(cache.getGeneratedCurve(CurveKind::kPitch), (std::vector<double>{1.0, 2.0})) << "the same timing keeps the curves";
  EXPECT_EQ(cache.getCurrentCurve(CurveKind::kStyleWeightsPerFrame), std::vector<double>{0.5});
  EXPECT_EQ(cache.getVersion(), 4);
  // One differing value, 60 for 50, is enough to count as a new timing and drop both kinds of
  // curve.
  cache.setTiming({10, 20, 30, 40, 60});
  EXPECT_TRUE(cache.getGeneratedCurve(CurveKind::kPitch).empty());
  EXPECT_TRUE(cache.getCurrentCurve(CurveKind::kStyleWeightsPerFrame).empty());
  EXPECT_EQ(cache.getVersion(), 4);
  cache.setTiming({});
  EXPECT_EQ(cache.getVersion(), -1);
  EXPECT_FALSE(cache.hasTiming());
  // Kinds outside the tables store nothing.
  cache.setGeneratedCurve(CurveKind::kStyleWeightsPerFrame, {1.0});
  cache.setCurrentCurve(CurveKind::kTiming, {1.0});
  EXPECT_TRUE(cache.getGeneratedCurve(CurveKind::kStyleWeightsPerFrame).empty());
  EXPECT_TRUE(cache.getCurrentCurve(CurveKind::kTiming).empty());
  EXPECT_TRUE(cache.getTiming(CurveKind::kStyleWeightsPerPhoneme).empty());
}

// Holds the project lock from SetUp to TearDown, so the test bodies can change the tree and read
// caches without the scheduler stepping in.
class SynthesisResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves `held` empty and the body unrun; TearDown still runs, and resetting an
    // empty optional does nothing.
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    installTestVoice(processor);
    // Keep the scheduler away from these sentences' caches.
    held.emplace(processor.getProjectLock());
    // addSpeechTrack takes the project lock again on this same thread, which works because JUCE's
    // CriticalSection is re-entrant.
    track = addSpeechTrack(processor, "A", utf8Texts({"今日は晴れです。"}));
    sentence = track.getChildWithName(ids::Clips).getChild(0);
  }
  void TearDown() override { held.reset(); }

  LoquenProcessor processor{nullptr, nullptr};
  // Optional because the lock is taken only after the voice is installed. Declared after
  // `processor`, so it is destroyed before the lock it refers to.
  std::optional<juce::ScopedLock> held;
  juce::ValueTree track, sentence;
};

TEST_F(SynthesisResultsTest, QueriesFillTheCacheFromTheMessageThreadHolder) {
  const std::vector<int64_t> timing = processor.getSynthesisTiming(sentence, CurveKind::kTiming);
  ASSERT_FALSE(timing.empty());
  EXPECT_EQ(timing.size() % 5, 0u);
  EXPECT_EQ(static_cast<size_t>(processor.getUtteranceFrameCount(sentence)) * 5, timing.size());
  EXPECT_TRUE(processor.getSynthesisTiming(sentence, CurveKind::kStyleWeightsPerPhoneme).empty());

  const std::vector<double> pitch = processor.getSynthesisValues(sentence, CurveKind::kPitch);
  EXPECT_FALSE(pitch.empty());
  EXPECT_TRUE(processor.getSynthesisValues(sentence, CurveKind::kStyleWeightsPerFrame).empty());
  // The query in seconds answers for the per-frame kind and is empty for kTiming, the reverse of
  // getSynthesisTiming with the kinds used here.
  EXPECT_FALSE(processor.getSynthesisTimingSeconds(sentence, CurveKind::kStyleWeightsPerFrame).empty());
  EXPECT_TRUE(processor.getSynthesisTimingSeconds(sentence, CurveKind::kTiming).empty());

  // A reset keeps the cache, emptied, and the next query asks the engine.
  processor.resetUtteranceResults(sentence);
  // With `false` the lookup doesn't create a cache, so a non-null result proves the reset kept the
  // entry.
  const auto cache = processor.getUtteranceCache(sentence, false);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->getVersion(), -1);
  EXPECT_FALSE(cache->hasTiming());
  EXPECT_TRUE(cache->getGeneratedCurve(CurveKind::kPitch).empty());
  // The sentence is unchanged, so the refilled timing must equal the first one value for value.
  EXPECT_EQ(processor.getSynthesisTiming(sentence, CurveKind::kTiming), timing);

  // Unlike a reset, this removes the entry itself, and the lookup then gives null.
  processor.invalidateUtteranceCache(sentence);
  EXPECT_EQ(processor.getUtteranceCache(sentence, false), nullptr);
}

TEST_F(SynthesisResultsTest, SentencesWithoutAnalysisGiveNothingAndMakeNoCache) {
  juce::ValueTree empty(ids::Utterance);
  // The sentence sits in a real track with a voice, so the missing text and analysis are what
  // leave the queries empty.
  track.getChildWithName(ids::Clips).appendChild(empty, nullptr);
  EXPECT_TRUE(processor.getSynthesisTiming(empty, CurveKind::kTiming).empty());
  EXPECT_TRUE(processor.getSynthesisValues(empty, CurveKind::kPitch).empty());
  EXPECT_TRUE(processor.getSynthesisTimingSeconds(empty, CurveKind::kStyleWeightsPerFrame).empty());
  // Checked after the three queries, to show that none of them left an empty cache behind.
  EXPECT_EQ(processor.getUtteranceCache(empty, false), nullptr);
  EXPECT_EQ(processor.getUtteranceFrameCount(empty), 0);
}

TEST_F(SynthesisResultsTest, DefaultStyleWeightsComeFromTheLoadedVoiceAndAudioTracksGetNoHolder) {
  EXPECT_EQ(processor.getDefaultStyleWeights(track).size(), 1u);
  juce::ValueTree audioTrack(ids::AudioTrack);
  processor.getProjectHolder().getChild(0).getChildWithName(ids::Tracks).appendChild(audioTrack, nullptr);
  const auto result = processor.getSynthesizer(audioTrack, false, nullptr);
  EXPECT_EQ(result.holder, nullptr);
  EXPECT_FALSE(result.prepared);
}

TEST_F(SynthesisResultsTest, TracksWithTheSameVoiceShareTheMessageThreadHolder) {
  // Both tracks get the same speaker, voice name and version from testVoiceTrack; only their names
  // and sentences differ.
  const juce::ValueTree other = addSpeechTrack(processor, "B", utf8Texts({"明日は雨です。"}));
  const auto first = processor.getSynthesizer(track, false, nullptr).holder;
  const auto second = processor.getSynthesizer(other, false, nullptr).holder;
  // Two null holders would compare equal, so this has to come before the comparison.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace loquen::test
