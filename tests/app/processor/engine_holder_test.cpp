// The engine holder on the synthetic test voice: chunked synthesis against
// one direct synthesis through the facade, labels, edited durations,
// intonation and the output rate.

#include <gtest/gtest.h>

#include <cmath>

#include "app/processor/synthesis_fixture.h"
#include "data/text_analyzer.h"
#include "facade/pl_parameter_type.h"
#include "processor/loquen.h"
#include "plml/plml_utilities.h"
#include "processor/voice_file_check.h"

namespace loquen::test {
namespace {

using plloquen2::PLParameterType;
using plloquen2::ToInt;

// The tests edit one sentence tree in place and prepare it again through the same holder, so a
// later preparation shows what an edit changed. The processor supplies the text analyser and the
// node wrapper, while the holder under test is a separate object with its own voice and rate.
class EngineHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    installTestVoice(processor);
    juce::ValueTree track(ids::Track);
    track.setProperty(ids::lang, "ja_JP", nullptr);
    juce::ValueTree clips(ids::Clips);
    clips.appendChild(juce::ValueTree(ids::Utterance), nullptr);
    track.appendChild(clips, nullptr);
    // A ValueTree is a handle to shared data, so edits through sentenceTree also show in the track
    // that holds the sentence.
    sentenceTree = clips.getChild(0);
    setMarkup("こんにちは、世界。");
    holder.setSampleRate(48000.0);
    ASSERT_TRUE(holder.loadVoice(installedVoiceFile().getFullPathName(), std::nullopt));
  }

  void setMarkup(const char* utf8Text) {
    const juce::String text = juce::String::fromUTF8(utf8Text);
    TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
    ASSERT_NE(analyzer, nullptr);
    juce::ValueTree data(ids::SynthesisData);
    data.setProperty(ids::data, analyzer->analyze(text, {}), nullptr);
    // The old child goes first so that the lookup by type finds the new text. On the first call
    // there is no such child and the removal does nothing.
    sentenceTree.removeChild(sentenceTree.getChildWithName(ids::SynthesisData), nullptr);
    sentenceTree.appendChild(data, nullptr);
  }

  // Builds a new wrapper over the same tree on each call, so the next preparation sees the edits
  // made since the last.
  Utterance sentence() { return Utterance(DataNode::fromTree(&processor, sentenceTree, ids::Utterance, nullptr)); }

  void setChild(const juce::Identifier& type, const juce::Identifier& property, const juce::var& value) {
    // Reuses an existing child, so a second call for the same type overwrites the value instead of
    // adding a second child.
    juce::ValueTree child = sentenceTree.getOrCreateChildWithName(type, nullptr);
    child.setProperty(property, value, nullptr);
  }

  LoquenProcessor processor{nullptr, nullptr};
  juce::ValueTree sentenceTree;
  Loquen holder{nullptr};
};

TEST_F(EngineHolderTest, ChunksJoinedEqualOneDirectSynthesis) {
  TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  const std::vector<double> timing = holder.getParameterValues(ToInt(PLParameterType::TIMING));
  ASSERT_FALSE(timing.empty());
  // The last timing value is the end of the sentence in seconds; rounding down leaves out a final
  // partial sample.
  const int total = static_cast<int>(std::floor(timing.back() * 48000.0));
  // More than 9600 samples means at least three chunks of 4800, so the comparison crosses two
  // joins or more.
  ASSERT_GT(total, 9600);

  std::vector<double> chunked;
  for (int start = 0; start < total; start += 4800) {
    // The last chunk is cut to what remains: a total of 10000 gives 4800, 4800 and 400.
    const std::vector<double> chunk = holder.synthesize(start, std::min(4800, total - start));
    ASSERT_FALSE(chunk.empty());
    chunked.insert(chunked.end(), chunk.begin(), chunk.end());
  }

  // The reference run loads the same voice file at the same rate, and gets its label from the same
  // markup string, without going through the holder. The voice is declared before the engine that
  // is given its address, so it is destroyed after it.
  plloquen2::PLNeuralVoice voice;
  voice.SetKeyFile(getFolders().voicesFolder.getChildFile("voice.key").getFullPathName().toStdString());
  ASSERT_EQ(voice.Load(installedVoiceFile().getFullPathName().toStdString(), {}), 0);
  plloquen2::PLLoquen direct;
  ASSERT_EQ(direct.SetVoice(&voice), 0);
  ASSERT_EQ(direct.SetSamplingFrequency(48000), 0);
  auto root = PlmlUtilities::parseMarkup(sentenceTree.getChildWithName(ids::SynthesisData)[ids::data].toString());
  ASSERT_NE(root, nullptr);
  auto analysed = analyzer->createAnalyzedText(PlmlUtilities::getInnerMarkup(*root));
  ASSERT_NE(analysed, nullptr);
  ASSERT_EQ(direct.SetLabel(*analysed), 0);
  std::vector<double> whole;
  plloquen2::PLSynthCondition condition;
  condition.SetWaveformBuffer(&whole);
  condition.SetBeginTime(0.0);
  // Ending at total / 48000 seconds asks for the same span as the chunks together; the size check
  // below must pass before the loop may index both vectors.
  condition.SetEndTime(static_cast<double>(total) / 48000.0);
  ASSERT_EQ(direct.Synthesize(condition, false), 0);

  ASSERT_EQ(chunked.size(), whole.size());
  double worst = 0.0;
  // The direct samples are on a 16-bit scale and the holder's are not, hence the division. The
  // limit of 1e-7 applies after it, about 0.003 of one 16-bit step.
  for (size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(chunked[i] - whole[i] / 32768.0));
  EXPECT_LT(worst, 1e-7);
}

TEST_F(EngineHolderTest, LabelIsSetOnceForTwoPreparationsOfTheSameText) {
  TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  // This call passes a new wrapper over unchanged text, so the count stays at 1 only if the holder
  // compares more than the wrapper object.
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  EXPECT_EQ(holder.getLabelCount(), 1);
  setMarkup("明日は雨です。");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  EXPECT_EQ(holder.getLabelCount(), 2);
}

TEST_F(EngineHolderTest, EmptyAnalysedTextPreparesWithoutTheEngine) {
  // Without the SynthesisData child there is no analysed text. Preparing still succeeds, but sets
  // no label and leaves no phonemes.
  sentenceTree.removeChild(sentenceTree.getChildWithName(ids::SynthesisData), nullptr);
  EXPECT_TRUE(holder.prepareUtterance(sentence(), processor.getTextAnalyzer("ja_JP"), false, nullptr));
  EXPECT_EQ(holder.getLabelCount(), 0);
  EXPECT_TRUE(holder.getPhonemes().empty());
}

TEST_F(EngineHolderTest, EditedDurationsAndTheSharedRunReachTheEngine) {
  TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, true, nullptr));
  const juce::String original = sentenceTree.getChildWithName(ids::PhonemeOriginalDuration)[ids::values].toString();
  juce::StringArray durations;
  durations.addTokens(original, ",", "");
  // With at least four phonemes the last index is 3 or more, so its entry below never collides
  // with the entries for 0, 1 and 2.
  ASSERT_GE(durations.size(), 4);
  EXPECT_EQ(static_cast<size_t>(durations.size()), holder.getPhonemes().size());

  // Phoneme 0 lasts 0.1 s, phoneme 1 shares with phoneme 2, which ends at
  // 0.3 s; a -1 at the end with nothing set after it keeps the original.
  const int last = durations.size() - 1;
  setChild(ids::PhonemeDuration, ids::values, "0:0.1,1:-1,2:0.2," + juce::String(last) + ":-1");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  const std::vector<double> ends = holder.getParameterValues(ToInt(PLParameterType::TIMING));
  // There are five end times per phoneme, so phoneme p ends at index 5p + 4: 4, 9 and 14 for the
  // first three.
  ASSERT_EQ(ends.size(), static_cast<size_t>(durations.size()) * 5);
  EXPECT_NEAR(ends[4], 0.1, 1e-6);
  EXPECT_NEAR(ends[14], 0.3, 1e-6);
  // How phonemes 1 and 2 divide their 0.2 s is left to the model; the test only needs the border
  // to fall strictly inside.
  EXPECT_GT(ends[9], 0.1);
  EXPECT_LT(ends[9], 0.3);
  EXPECT_NEAR(ends[static_cast<size_t>(last) * 5 + 4] - ends[static_cast<size_t>(last - 1) * 5 + 4],
              durations[last].getDoubleValue(), 0.002);
}

TEST_F(EngineHolderTest, IntonationZeroFlattensTheModelPitchToItsMean) {
  TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  const std::vector<double> model = holder.getParameterValues(ToInt(PLParameterType::GENERATED_LOG_F0));
  setChild(ids::LogF0Scale, ids::value, "0.0");
  ASSERT_TRUE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
  const std::vector<double> flat = holder.getParameterValues(ToInt(PLParameterType::GENERATED_LOG_F0));
  ASSERT_EQ(flat.size(), model.size());
  double sum = 0.0;
  int voiced = 0;
  // Unvoiced entries are NaN. One of them in the sum would turn the whole mean into NaN, so they
  // are skipped here and must stay NaN in the flattened curve.
  for (double v : model)
    if (!std::isnan(v)) {
      sum += v;
      ++voiced;
    }
  ASSERT_GT(voiced, 0);
  for (size_t i = 0; i < flat.size(); ++i) {
    if (std::isnan(model[i])) {
      EXPECT_TRUE(std::isnan(flat[i])) << i;
    } else {
      EXPECT_NEAR(flat[i], sum / voiced, 1e-9) << i;
    }
  }
  setChild(ids::LogF0Scale, ids::value, "-0.5");
  EXPECT_FALSE(holder.prepareUtterance(sentence(), analyzer, false, nullptr));
}

TEST(EngineHolderRateTest, SampleRateBounds) {
  struct Case {
    double rate;
    bool accepted;
    double stored;
  };
  // Both limits, 240 and 192000, are themselves accepted. A fraction is dropped when the rate is
  // stored, so 44100.7 becomes 44100.
  for (const Case& c : {Case{239.9, false, 0.0}, Case{240.0, true, 240.0}, Case{192000.0, true, 192000.0},
                        Case{192000.5, false, 0.0}, Case{44100.7, true, 44100.0}}) {
    // A new holder for each row makes a refused rate read back as 0 instead of the rate of the row
    // before.
    Loquen holder(nullptr);
    EXPECT_EQ(holder.setSampleRate(c.rate), c.accepted) << c.rate;
    EXPECT_EQ(holder.getSampleRate(), c.stored) << c.rate;
  }
  Loquen holder(nullptr);
  EXPECT_TRUE(holder.synthesize(0, 4800).empty()) << "no rate, no audio";
  EXPECT_FALSE(holder.loadVoice({}, std::nullopt));
}

}  // namespace
}  // namespace loquen::test
