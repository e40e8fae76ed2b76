// The Mandarin analyzer on the built zh_CN folder, the whole chain a user
// runs, against independent tools: its word cut and tags against Debian's
// python3-jieba given the same word list, and its pinyin against pinyin-pro.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "support/test_support.h"
#include "text_analyzer/zh_CN/mandarin_text_analyzer.h"
#include "mandarin_reference_tools.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

fs::path DataRoot() { return test::BinaryDir() / "language"; }

// "ni3hao3" → {"ni3", "hao3"}.
std::vector<std::string> SplitPronunciation(const std::string& pronunciation) {
  std::vector<std::string> syllables;
  std::string pending;
  for (char c : pronunciation) {
    pending += c;
    if (c >= '0' && c <= '9') {
      syllables.push_back(pending);
      pending.clear();
    }
  }
  if (!pending.empty()) syllables.push_back(pending);
  return syllables;
}

class MandarinAnalyzerReferenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fs::exists(DataRoot() / "zh_CN/dict.bin")) return;
    analyzer_ = new MandarinTextAnalyzer();
    if (!analyzer_->LoadFromDirectory(DataRoot().string(), "")) {
      delete analyzer_;
      analyzer_ = nullptr;
      loadFailed_ = true;
    }
  }
  static void TearDownTestSuite() {
    delete analyzer_;
    analyzer_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(loadFailed_) << "the built zh_CN folder does not load";
    if (analyzer_ == nullptr)
      GTEST_SKIP() << "dict.bin was not built (python3-jieba or unicode-data missing; run scripts/setup.sh)";
  }

  // The words of one analysed sentence: text, mark flag and attributes.
  static StructuredText Analyze(MandarinTextAnalyzer& analyzer, const std::string& sentence) {
    StructuredText text;
    text.InsertWord(0, sentence);
    EXPECT_TRUE(analyzer.Analyze(text, nullptr)) << sentence;
    return text;
  }

  static std::vector<mandarin_test::TaggedWord> Words(const StructuredText& text) {
    std::vector<mandarin_test::TaggedWord> words;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      const auto& word = text.GetWord(i);
      if (!word.IsMark()) words.emplace_back(word.GetText(), word.GetAttribute("pos"));
    }
    return words;
  }

  static MandarinTextAnalyzer* analyzer_;
  static bool loadFailed_;
};

MandarinTextAnalyzer* MandarinAnalyzerReferenceTest::analyzer_ = nullptr;
bool MandarinAnalyzerReferenceTest::loadFailed_ = false;

// The unigram cut and tags of jieba given the same word list, on the runs of
// Chinese characters of 400 sentences of the zh_CN manual pages, each run
// analysed as a sentence.
TEST_F(MandarinAnalyzerReferenceTest, SegmentationAndPosAgreeWithJieba) {
  if (!fs::exists(mandarin_test::WordListPath())) GTEST_SKIP() << "the word list of dict.bin was not written";
  std::string why;
  const auto runs = mandarin_test::JiebaManpageRuns(mandarin_test::WordListPath(), 400, why);
  if (!runs) GTEST_SKIP() << why;
  mandarin_test::SegmentationScore score;
  for (const mandarin_test::JiebaRun& run : *runs) score.Add(run, Words(Analyze(*analyzer_, run.run)));
  mandarin_test::ExpectJiebaAgreement(score);
}

// The "pronunciation" of the 5,000 most frequent words of two or more
// characters, each analysed as a sentence, against pinyin-pro; every word of
// the polyphone list agrees unless its line says why not.
TEST_F(MandarinAnalyzerReferenceTest, PinyinAgreesWithPinyinPro) {
  if (!fs::exists(mandarin_test::WordListPath())) GTEST_SKIP() << "the word list of dict.bin was not written";
  const std::vector<std::string> frequent = mandarin_test::FrequentWords(5000);
  ASSERT_EQ(frequent.size(), 5000u);
  const mandarin_test::PolyphoneList list = mandarin_test::ReadPolyphoneList();
  std::vector<std::string> words = frequent;
  words.insert(words.end(), list.words.begin(), list.words.end());
  std::string why;
  const auto theirs = mandarin_test::PinyinPro(words, why);
  if (!theirs) GTEST_SKIP() << why;
  mandarin_test::PinyinScore score;
  for (size_t i = 0; i < words.size(); ++i) {
    const StructuredText text = Analyze(*analyzer_, words[i]);
    std::vector<std::string> ours;
    for (size_t w = 0; w < text.GetWordCount(); ++w) {
      const auto syllables = SplitPronunciation(text.GetWord(w).GetAttribute("pronunciation"));
      ours.insert(ours.end(), syllables.begin(), syllables.end());
    }
    if (i < frequent.size()) {
      score.Add(ours, (*theirs)[i]);
    } else if (!list.excused.count(words[i])) {
      EXPECT_EQ(ours, (*theirs)[i]) << words[i];
    }
  }
  mandarin_test::ExpectPinyinProAgreement(score, list);
}

// Sentences 401 to 800 of the zh_CN manual pages (the test above reads the
// first 400): the cut against jieba with its own whole word list, as jieba
// ships it, and the pinyin of every character against pinyin-pro's reading
// of the whole run.
TEST_F(MandarinAnalyzerReferenceTest, LaterSentencesAgreeWithJiebasWholeListAndPinyinPro) {
  const fs::path jiebaList = "/usr/lib/python3/dist-packages/jieba/dict.txt";
  if (!fs::exists(jiebaList)) GTEST_SKIP() << "python3-jieba is not installed; run scripts/setup.sh";
  std::string why;
  const auto runs = mandarin_test::JiebaManpageRuns(jiebaList, 400, why, 400);
  if (!runs) GTEST_SKIP() << why;
  std::vector<std::string> texts;
  for (const mandarin_test::JiebaRun& run : *runs) texts.push_back(run.run);
  const auto theirs = mandarin_test::PinyinPro(texts, why);
  if (!theirs) GTEST_SKIP() << why;
  mandarin_test::SegmentationScore cut;
  size_t characters = 0, agreeing = 0;
  std::vector<std::string> misread;
  for (size_t i = 0; i < runs->size(); ++i) {
    const StructuredText text = Analyze(*analyzer_, texts[i]);
    cut.Add((*runs)[i], Words(text));
    std::vector<std::string> ours;
    for (size_t w = 0; w < text.GetWordCount(); ++w) {
      const auto syllables = SplitPronunciation(text.GetWord(w).GetAttribute("pronunciation"));
      ours.insert(ours.end(), syllables.begin(), syllables.end());
    }
    const std::vector<std::string>& reference = (*theirs)[i];
    characters += reference.size();
    const std::vector<std::string> characters_ = mandarin_test::Characters(texts[i]);
    std::string differing;
    for (size_t k = 0; k < reference.size(); ++k) {
      const bool same = k < ours.size() && ours[k] == reference[k];
      agreeing += same;
      if (!same) {
        differing += " " + (k < characters_.size() ? characters_[k] : std::string("?")) + " " +
                     (k < ours.size() ? ours[k] : std::string("-")) + "/" + reference[k];
      }
    }
    if (!differing.empty() && misread.size() < 200) misread.push_back(texts[i] + ":" + differing);
  }
  for (const std::string& difference : cut.differences) std::printf("cut otherwise: %s\n", difference.c_str());
  for (const std::string& run : misread) std::printf("read otherwise (ours/pinyin-pro): %s\n", run.c_str());
  const double f1 = 2 * cut.Precision() * cut.Recall() / (cut.Precision() + cut.Recall());
  const double pinyin = static_cast<double>(agreeing) / static_cast<double>(characters);
  std::printf("%zu sentences, %zu runs: word-boundary F1 %.4f against jieba's whole list (recall %.4f, precision "
              "%.4f); pinyin of %.4f of %zu characters as pinyin-pro reads them\n",
              cut.sentences.size(), cut.runs, f1, cut.Recall(), cut.Precision(), pinyin, characters);
  EXPECT_GE(cut.sentences.size(), 300u);
  EXPECT_GE(f1, 0.99);
  EXPECT_GE(pinyin, 0.99);
}

}  // namespace
}  // namespace plloquen2
