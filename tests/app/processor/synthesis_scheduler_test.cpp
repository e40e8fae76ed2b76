// The synthesis scheduler on the synthetic test voice: every sentence gets
// complete audio, tracks take turns, edits made during a chunk are never
// mixed with older audio, and a voice whose files fail their check is
// neither loaded nor checked again until a file changes.

#include <gtest/gtest.h>

#include <cmath>

#include "app/processor/synthesis_fixture.h"
#include "data/monitors/processor_listeners.h"
#include "data/text_analyzer.h"
#include "processor/loquen.h"
#include "processor/voice_file_check.h"

namespace loquen::test {
namespace {

class RecordingCacheListener : public ClipCacheListener {
 public:
  void clipAudioCached(const Clip& clip) override { events.push_back(clip.getTree()); }
  std::vector<juce::ValueTree> events;
};

class SynthesisSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
  }
  LoquenProcessor processor{nullptr, nullptr};
};

TEST_F(SynthesisSchedulerTest, TwoTracksOfThreeSentencesCompleteTakingTurns) {
  installTestVoice(processor);
  RecordingCacheListener listener;
  processor.getClipCacheBroadcaster().add(&listener);
  juce::ValueTree first, second;
  const int64_t digestsBefore = getFileDigestCount();
  {
    // The scheduler starts once both tracks are there.
    const juce::ScopedLock held(processor.getProjectLock());
    first = addSpeechTrack(processor, "A", utf8Texts({"今日は晴れです。", "明日は雨です。", "また会いましょう。"}));
    second = addSpeechTrack(processor, "B", utf8Texts({"こんにちは。", "東京の空は青い。", "さようなら。"}));
  }
  std::vector<juce::ValueTree> sentences;
  for (const auto& track : {first, second})
    for (int i = 0; i < 3; ++i) sentences.push_back(track.getChildWithName(ids::Clips).getChild(i));
  for (const auto& sentence : sentences) {
    const auto audio = waitForAudio(processor, sentence);
    ASSERT_NE(audio, nullptr) << sentence[ids::text].toString();
    EXPECT_EQ(audio->sampleRate, 48000.0);
    EXPECT_GT(audio->samples.getMagnitude(0, 0, audio->samples.getNumSamples()), 0.001f);
  }
  pumpUntil([] { return false; }, 50);
  processor.getClipCacheBroadcaster().remove(&listener);

  // The message thread loaded the voice once for both tracks, the
  // scheduler once per track.
  EXPECT_EQ(getFileDigestCount() - digestsBefore, 3);
  // Each buffer is as long as the sentence's synthesized timing says.
  for (const auto& sentence : sentences) {
    const auto cache = processor.getUtteranceCache(sentence, false);
    ASSERT_NE(cache, nullptr);
    const auto timing = cache->getTiming(CurveKind::kTiming);
    ASSERT_FALSE(timing.empty());
    const auto expected = static_cast<int>(std::floor(static_cast<double>(timing.back()) * 48000.0) / 27'000'000.0);
    const juce::ScopedLock held(processor.getAudioCacheManager().getLock());
    EXPECT_EQ(processor.getAudioCacheManager().getSourceAudio(sentence).first->samples.getNumSamples(), expected);
  }

  // One notification per pass; while both tracks have work they alternate,
  // and a track's sentences are served in clip order.
  auto trackOf = [&](const juce::ValueTree& clip) { return clip.getParent().getParent() == first ? 0 : 1; };
  auto indexOf = [&](const juce::ValueTree& clip) { return clip.getParent().indexOf(clip); };
  const auto& events = listener.events;
  ASSERT_GT(events.size(), 12u);
  size_t lastOfShorter = 0;
  int lastIndex[2] = {0, 0};
  size_t lastEvent[2] = {0, 0};
  for (size_t e = 0; e < events.size(); ++e) {
    const int t = trackOf(events[e]);
    EXPECT_GE(indexOf(events[e]), lastIndex[t]) << "event " << e;
    lastIndex[t] = indexOf(events[e]);
    lastEvent[t] = e;
  }
  lastOfShorter = std::min(lastEvent[0], lastEvent[1]);
  for (size_t e = 1; e <= lastOfShorter; ++e)
    EXPECT_NE(trackOf(events[e]), trackOf(events[e - 1])) << "events " << e - 1 << " and " << e;
}

TEST_F(SynthesisSchedulerTest, AnEditWhileSynthesisingNeverMixesOldAudioIn) {
  installTestVoice(processor);
  const juce::ValueTree track =
      addSpeechTrack(processor, "A", utf8Texts({"東京の空は、とても青くて、雲がひとつもありません。"}));
  const juce::ValueTree sentenceTree = track.getChildWithName(ids::Clips).getChild(0);
  // Edit as soon as part of the sentence is there.
  ASSERT_TRUE(pumpUntil(
      [&] {
        const juce::ScopedLock held(processor.getAudioCacheManager().getLock());
        const auto source = processor.getAudioCacheManager().getSourceAudio(sentenceTree).first;
        return source != nullptr && source->validEnd > 0;
      },
      20000));
  const Utterance sentence(DataNode::fromTree(&processor, sentenceTree, ids::Utterance, &processor.getProjectLock()));
  sentence.setGlobalParameter(GlobalParameter::kLogF0Shift, 0.3, nullptr);
  const auto audio = waitForAudio(processor, sentenceTree);
  ASSERT_NE(audio, nullptr);

  // A fresh holder prepared for the edited sentence makes the same audio.
  Loquen reference(nullptr);
  reference.setSampleRate(48000.0);
  ASSERT_TRUE(reference.loadVoice(installedVoiceFile().getFullPathName(), std::nullopt));
  ASSERT_TRUE(reference.prepareUtterance(sentence, processor.getTextAnalyzer("ja_JP"), false, nullptr));
  const int total = audio->samples.getNumSamples();
  double worst = 0.0;
  for (int start = 0; start < total; start += 4800) {
    const auto chunk = reference.synthesize(start, std::min(4800, total - start));
    for (size_t i = 0; i < chunk.size() && start + static_cast<int>(i) < total; ++i)
      worst = std::max(worst, std::abs(chunk[i] - audio->samples.getSample(0, start + static_cast<int>(i))));
  }
  EXPECT_LT(worst, 1e-6);
}

TEST_F(SynthesisSchedulerTest, AVoiceFailingItsCheckIsCheckedOnceUntilAFileChanges) {
  installTestVoice(processor, "00000000000000000000000000000000");
  // The sentence is analysed but set into the tree directly, so only the
  // scheduler tries the voice.
  juce::ValueTree track = testVoiceTrack();
  juce::ValueTree clips(ids::Clips);
  juce::ValueTree sentenceTree(ids::Utterance);
  sentenceTree.setProperty(ids::text, "x", nullptr);
  juce::ValueTree data(ids::SynthesisData);
  data.setProperty(
      ids::data, processor.getTextAnalyzer("ja_JP")->analyze(juce::String::fromUTF8("今日は晴れです。"), {}), nullptr);
  sentenceTree.appendChild(data, nullptr);
  clips.appendChild(sentenceTree, nullptr);
  track.appendChild(clips, nullptr);

  const int64_t before = getFileDigestCount();
  {
    const juce::ScopedLock held(processor.getProjectLock());
    juce::ValueTree root = processor.getProjectHolder().getChild(0);
    root.getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
  }
  ASSERT_TRUE(pumpUntil([&] { return processor.isSynthesisBlocked(sentenceTree); }, 10000));
  // Many passes later (1 ms each) the file was hashed once and never loaded.
  juce::Thread::sleep(300);
  EXPECT_EQ(getFileDigestCount() - before, 1);
  EXPECT_EQ(processor.getAudioCacheManager().getSourceAudio(sentenceTree).first, nullptr);

  installedVoiceFile().setLastModificationTime(juce::Time::getCurrentTime() + juce::RelativeTime::seconds(10));
  ASSERT_TRUE(pumpUntil([&] { return getFileDigestCount() - before == 2; }, 5000));
  juce::Thread::sleep(200);
  EXPECT_EQ(getFileDigestCount() - before, 2);

  // An edit of the sentence takes the voice away from its track, in the
  // same undo step.
  juce::UndoManager& undo = processor.getUndoManager();
  undo.beginNewTransaction("edit");
  const Utterance sentence(DataNode::fromTree(&processor, sentenceTree, ids::Utterance, &processor.getProjectLock()));
  sentence.setText(juce::String::fromUTF8("明日は雨です。"), &undo, false, false);
  EXPECT_FALSE(track.getChildWithName(ids::Voice).isValid());
  ASSERT_TRUE(undo.undo());
  EXPECT_TRUE(track.getChildWithName(ids::Voice).isValid());
  EXPECT_EQ(sentenceTree[ids::text].toString(), "x");
}

}  // namespace
}  // namespace loquen::test
