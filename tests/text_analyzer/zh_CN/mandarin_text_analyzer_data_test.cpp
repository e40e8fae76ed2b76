// The Mandarin analyzer on the data the build writes (build/language/zh_CN):
// loaded as the engine loads it, a sentence gives the expected words,
// pinyin, tones, phonemes and tags; the user's words take part; and
// "loquen-cli analyze --locale zh_CN" prints what the engine gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mandarin_reference_tools.h"
#include "support/test_support.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

fs::path LanguageRoot() { return test::BinaryDir() / "language"; }

// Shares the check for built data and the helpers that flatten a StructuredText into lists of
// strings, so that a whole sentence can be compared in one expectation.
class MandarinTextAnalyzerDataTest : public ::testing::Test {
 protected:
  // Skipping in SetUp also keeps the test body from running, so the tests below can rely on
  // dict.bin being there.
  void SetUp() override {
    if (!fs::exists(LanguageRoot() / "zh_CN" / "dict.bin")) {
      GTEST_SKIP() << "the Mandarin data was not built (python3-jieba or unicode-data missing; run scripts/setup.sh)";
    }
  }

  // Returns one value per word: the named attribute, or the text of the word if the name is empty.
  // Marks are left out by default, because they have no reading or tag to compare; passing false
  // keeps them in the list.
  static Texts Column(const StructuredText& text, const std::string& name, bool skipMarks = true) {
    Texts values;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      if (skipMarks && text.GetWord(i).IsMark()) continue;
      values.push_back(name.empty() ? text.GetWord(i).GetText() : text.GetWord(i).GetAttribute(name));
    }
    return values;
  }

  // Joins the tones of a word's syllables into one string, so "wo3men5" gives "35". Marks are
  // skipped, as Column does by default, which keeps both lists in step.
  static Texts Tones(const StructuredText& text) {
    Texts tones;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      if (text.GetWord(i).IsMark()) continue;
      std::string word;
      for (const auto& syllable : text.GetWord(i).GetSyllables()) word += syllable.GetAttribute("_lang_dependent_flag");
      tones.push_back(word);
    }
    return tones;
  }

  // Gives one value per acoustic phrase, not per word.
  static Texts PhraseTypes(const StructuredText& text) {
    Texts values;
    for (size_t p = 0; p < text.GetAcousticPhraseCount(); ++p) {
      values.push_back(text.GetAcousticPhrase(p).GetAttribute("_lang_dependent_attr1"));
    }
    return values;
  }
};

TEST_F(MandarinTextAnalyzerDataTest, ASentenceGetsWordsPinyinTonesAndPhonemes) {
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), "", nullptr));
  StructuredText text;
  int language = 0;
  ASSERT_TRUE(analyzer.Analyze("我们明天去北京。", nullptr, text, &language, nullptr));
  EXPECT_EQ(language, 3);
  EXPECT_EQ(Column(text, "", false), (Texts{"我们", "明天", "去", "北京", "。"}));
  EXPECT_EQ(Column(text, "pronunciation"), (Texts{"wo3men5", "ming2tian1", "qu4", "bei3jing1"}));
  EXPECT_EQ(Tones(text), (Texts{"35", "21", "4", "31"}));
  // A bar separates the syllables of a word and a comma the phonemes of a syllable. The first
  // syllable of "wo3men5" has the single phoneme "uo", the second has "m" and "en".
  EXPECT_EQ(Column(text, "phoneme"), (Texts{"uo|m,en", "m,ing|t,ian", "q,v", "b,ei|j,ing"}));
  EXPECT_EQ(Column(text, "pos"), (Texts{"r", "t", "v", "ns"}));
  // The word class was not set beforehand, so it is taken from the part of speech.
  EXPECT_EQ(Column(text, "_word_class"), Column(text, "pos"));
  EXPECT_EQ(PhraseTypes(text), (Texts{"0"}));

  // Pause marks end acoustic phrases; the question and exclamation marks
  // give the phrase types of the shipped settings.
  StructuredText marked;
  ASSERT_TRUE(analyzer.Analyze("你去北京吗？我不知道！好的。", nullptr, marked, nullptr, nullptr));
  // The question mark gives 1, the exclamation mark 2 and the full stop neither, hence 0.
  EXPECT_EQ(PhraseTypes(marked), (Texts{"1", "2", "0"}));

  // Numbers are read before the segmentation.
  StructuredText number;
  ASSERT_TRUE(analyzer.Analyze("100个人", nullptr, number, nullptr, nullptr));
  // The text itself now holds the spoken form, and the digits are gone.
  EXPECT_EQ(number.GetText(), "一百个人");
}

// The whole analysis of the runs of Chinese characters of 400 sentences of
// the zh_CN manual pages against jieba's unigram cut (posseg, hidden Markov
// model off) given the word list the data was built from.
TEST_F(MandarinTextAnalyzerDataTest, RunsAreCutAndTaggedAsJiebaDoes) {
  if (!fs::exists(mandarin_test::WordListPath())) GTEST_SKIP() << "the word list of dict.bin was not written";
  std::string why;
  // Without a result the reason is in "why", and the test is skipped instead of failing.
  const auto runs = mandarin_test::JiebaManpageRuns(mandarin_test::WordListPath(), 400, why);
  if (!runs) GTEST_SKIP() << why;
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), "", nullptr));
  mandarin_test::SegmentationScore score;
  for (const mandarin_test::JiebaRun& run : *runs) {
    StructuredText text;
    ASSERT_TRUE(analyzer.Analyze(run.run, nullptr, text, nullptr, nullptr)) << run.run;
    // Words are compared as pairs of text and tag, in the order of the run.
    std::vector<mandarin_test::TaggedWord> ours;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      ours.emplace_back(text.GetWord(i).GetText(), text.GetWord(i).GetAttribute("pos"));
    }
    score.Add(run, ours);
  }
  for (const std::string& difference : score.differences) std::printf("cut otherwise: %s\n", difference.c_str());
  std::printf(
      "%zu sentences, %zu runs: %.4f of jieba's boundaries found, %.4f of ours confirmed; pos %.4f of %zu "
      "words cut alike\n",
      score.sentences.size(), score.runs, score.Recall(), score.Precision(), score.TagShare(), score.alikeWords);
  // A lower limit on the sample, so that good shares from a handful of sentences do not pass.
  EXPECT_GE(score.sentences.size(), 300u);
  // Recall and precision are both needed: cutting after every character would find all of jieba's
  // boundaries, but few of the cuts would be confirmed. The tag share counts only words that both
  // sides cut alike.
  EXPECT_GE(score.Recall(), 0.99);
  EXPECT_GE(score.Precision(), 0.99);
  EXPECT_GE(score.TagShare(), 0.99);
}

// All those runs joined into one run of several thousand characters: the
// analyzer decodes it in windows, jieba in one piece.
TEST_F(MandarinTextAnalyzerDataTest, LongRunIsCutAsJiebaCutsIt) {
  if (!fs::exists(mandarin_test::WordListPath())) GTEST_SKIP() << "the word list of dict.bin was not written";
  std::string why;
  const auto runs = mandarin_test::JiebaManpageRuns(mandarin_test::WordListPath(), 400, why);
  if (!runs) GTEST_SKIP() << why;
  mandarin_test::JiebaRun joined;
  // The runs hold Chinese characters only, so the joined text offers no punctuation at which it
  // could be split.
  for (const mandarin_test::JiebaRun& run : *runs) joined.run += run.run;
  test::TempDir folder;
  test::WriteFileBytes(folder / "run.txt", joined.run);
  // jieba is given the same word list the data was built from, and its hidden Markov model is off,
  // so both sides choose among the same words. The log level of 60 lies above Python's highest
  // standard level and keeps messages out of the way.
  const test::CommandResult cut =
      test::RunCommand(test::PythonExecutable() + " -c " +
                       test::ShellQuote("import sys, jieba\njieba.setLogLevel(60)\njieba.set_dictionary(sys.argv[1])\n"
                                        "text = open(sys.argv[2], encoding='utf-8').read()\n"
                                        "print(' '.join(jieba.cut(text, HMM=False)))") +
                       " " + test::ShellQuote(mandarin_test::WordListPath().string()) + " " +
                       test::ShellQuote((folder / "run.txt").string()));
  if (cut.exitCode != 0) GTEST_SKIP() << "python3-jieba is missing (run scripts/setup.sh)";
  std::istringstream words(cut.output);
  // The run contains no spaces, so splitting the output at white space gives back exactly jieba's
  // words. Tags stay empty on both sides, as only the boundaries are compared.
  for (std::string word; words >> word;) joined.words.emplace_back(word, "");

  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), "", nullptr));
  StructuredText text;
  ASSERT_TRUE(analyzer.Analyze(joined.run, nullptr, text, nullptr, nullptr));
  std::vector<mandarin_test::TaggedWord> ours;
  for (size_t i = 0; i < text.GetWordCount(); ++i) ours.emplace_back(text.GetWord(i).GetText(), "");
  mandarin_test::SegmentationScore score;
  score.Add(joined, ours);
  std::printf("%zu characters: %.4f of jieba's %zu boundaries found, %.4f of ours confirmed\n",
              mandarin_test::Characters(joined.run).size(), score.Recall(), score.theirBoundaries, score.Precision());
  // Makes sure that the input really was long; with a short one the test would say little about
  // decoding in windows.
  EXPECT_GE(mandarin_test::Characters(joined.run).size(), 2000u);
  EXPECT_GE(score.Recall(), 0.99);
  EXPECT_GE(score.Precision(), 0.99);
}

TEST_F(MandarinTextAnalyzerDataTest, UserWordsTakePart) {
  test::TempDir folder;
  // 你好 is a system word with another tag; U+E000 has no reading at all.
  test::WriteFileBytes(folder / "user.dict", "你好 [ni3hao3] POS=x\n\xEE\x80\x80 [xin1]\n");
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), (folder / "user.dict").string(), nullptr));
  StructuredText text;
  ASSERT_TRUE(analyzer.Analyze("你好\xEE\x80\x80。", nullptr, text, nullptr, nullptr));
  EXPECT_EQ(Column(text, "", false), (Texts{"你好", "\xEE\x80\x80", "。"}));
  // The tag from the user's entry wins over the one in the system dictionary. The second entry
  // names no tag and so gets an empty one.
  EXPECT_EQ(Column(text, "pos"), (Texts{"x", ""}));
  EXPECT_EQ(Column(text, "phoneme"), (Texts{"n,i|h,ao", "x,in"}));

  // The second syllable has no tone digit. One such entry makes the whole load fail, even on an
  // analyzer that was loaded before.
  test::WriteFileBytes(folder / "bad.dict", "你好 [ni3hao]\n");
  EXPECT_FALSE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), (folder / "bad.dict").string(), nullptr));
}

TEST_F(MandarinTextAnalyzerDataTest, LongRunWithoutPunctuation) {
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), "", nullptr));
  // One repetition has 14 characters or 42 bytes, so the loop stops after 715 of them, at 10,010
  // characters.
  std::string run;
  while (run.size() < 10000 * 3) run += "我们明天去北京参观故宫博物院";
  StructuredText text;
  ASSERT_TRUE(analyzer.Analyze(run, nullptr, text, nullptr, nullptr));
  // The words put together must give the input again, so nothing was lost or doubled on the way.
  EXPECT_EQ(text.GetText(), run);
  // Marks have no syllables, so this also shows that no part of the run was taken for one.
  for (size_t i = 0; i < text.GetWordCount(); ++i) ASSERT_GT(text.GetWord(i).GetSyllableCount(), 0u) << i;
}

TEST_F(MandarinTextAnalyzerDataTest, CommandLinePrintsTheTaggedText) {
  const fs::path tool = test::BinaryDir() / "tools" / "loquen-cli" / "loquen-cli";
  if (!fs::exists(tool)) GTEST_SKIP() << "loquen-cli was not built";
  const std::string sentence = "我们明天去北京，你呢？";
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", LanguageRoot().string(), "", nullptr));
  StructuredText text;
  std::string tagged;
  ASSERT_TRUE(analyzer.Analyze(sentence, nullptr, text, nullptr, &tagged));
  // Checked first, so that the comparison below cannot succeed on two texts without readings.
  EXPECT_NE(tagged.find("pronunciation=\"bei3jing1\""), std::string::npos) << tagged;
  // Standard error is merged into the output, so a stray message from the tool would make the
  // exact comparison fail.
  const test::CommandResult result = test::RunCommand(test::ShellQuote(tool.string()) + " analyze --data " +
                                                      test::ShellQuote(LanguageRoot().string()) + " --locale zh_CN " +
                                                      test::ShellQuote(sentence) + " 2>&1");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "[tagged text]\n" + tagged + "\n");
}

}  // namespace
}  // namespace plloquen2
