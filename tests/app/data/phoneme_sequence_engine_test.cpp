// The phoneme sequence of the Japanese front end's analysis, stored as the
// application stores it, has one entry per phoneme the engine times: the
// engine's state timing for the same analysis holds five times as many
// state ends.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/value_lists.h"
#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "plml/plml_utilities.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

namespace fs = std::filesystem;

TEST(PhonemeSequenceEngineTest, OneEntryPerTimedPhonemeOfTheRealFrontEnd) {
  const fs::path voiceDir = plloquen2::test::BinaryDir() / "test-voice";
  const fs::path languageRoot = plloquen2::test::BinaryDir() / "language";
  if (!fs::exists(voiceDir / "test_voice.voice") || !fs::exists(languageRoot / "ja_JP.UTF-8" / "sys.dic")) {
    GTEST_SKIP() << "the test voice or the Japanese language data was not built";
  }
  plloquen2::PLAnalyzer analyzer;
  ASSERT_EQ(analyzer.Load("ja_JP", languageRoot.string(), "", ""), 0);
  plloquen2::PLNeuralVoice voice;
  voice.SetKeyFile((voiceDir / "voice.key").string());
  ASSERT_EQ(voice.Load((voiceDir / "test_voice.voice").string(), {}), 0);
  plloquen2::PLLoquen loquen;
  ASSERT_EQ(loquen.SetVoice(&voice), 0);

  for (const char* sentence : {"今日は晴れです。", "東京の空は、とても青い。", "明日、三時に駅で会いましょう。"}) {
    plloquen2::PLAnalyzedText analysed;
    ASSERT_EQ(analyzer.Analyze(sentence, analysed), 0) << sentence;
    // Stored as the analysers store it: tagged text read, byte indexes
    // dropped, written as markup.
    const auto root = PlmlUtilities::parseTaggedText(juce::String::fromUTF8(analysed.GetText().c_str()));
    ASSERT_NE(root, nullptr) << analysed.GetText();
    PlmlUtilities::removeByteIndexes(*root);
    const juce::StringArray phonemes = phonemesFromAnalysedMarkup(PlmlUtilities::toMarkupString(*root));

    ASSERT_EQ(loquen.SetLabel(analysed), 0) << sentence;
    std::vector<double> stateEnds;
    ASSERT_EQ(loquen.GetParameters(1, stateEnds, -1e10, -1e10, false), 0) << sentence;
    ASSERT_GT(phonemes.size(), 2) << sentence;
    EXPECT_EQ(static_cast<size_t>(phonemes.size()) * 5, stateEnds.size())
        << sentence << ": " << phonemes.joinIntoString(" ");
  }
}

}  // namespace
}  // namespace loquen::test
