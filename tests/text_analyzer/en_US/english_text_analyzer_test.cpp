#include "text_analyzer/en_US/english_text_analyzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/status/log.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "label/analyzed_label.h"
#include "label/label_templates.h"
#include "label/loquen_label_maker.h"
#include "lexicon.h"
#include "support/test_support.h"
#include "text_analyzer/en_US/english_pos_info.h"
#include "text_analyzer/language_analyzer_factory.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

std::filesystem::path LanguageDir() { return test::BinaryDir() / "language"; }

bool HasData() { return std::filesystem::exists(LanguageDir() / "en_US" / "dict.bin"); }

StructuredText Raw(const std::string& sentence) {
  StructuredText text;
  text.InsertWord(0, sentence);
  return text;
}

// "[text]pronunciation" per word, marks as "[text]".
std::string Describe(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    out += "[" + word.GetText() + "]";
    if (!word.IsMark()) out += word.GetAttribute("pronunciation");
  }
  return out;
}

class EnglishAnalyzerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HasData()) return;
    analyzer_ = new EnglishTextAnalyzer(LANGUAGE_EN_US);
    ASSERT_TRUE(analyzer_->LoadFromDirectory(LanguageDir().string(), ""));
  }
  static void TearDownTestSuite() {
    delete analyzer_;
    analyzer_ = nullptr;
  }
  void SetUp() override {
    if (!HasData()) GTEST_FAIL() << "no English data in " << LanguageDir() << " (build english_language_data)";
  }
  static std::string Run(const std::string& sentence, const std::vector<std::string>* phonemes = nullptr) {
    StructuredText text = Raw(sentence);
    if (!analyzer_->Analyze(text, phonemes)) return "false";
    return Describe(text);
  }
  static EnglishTextAnalyzer* analyzer_;
};
EnglishTextAnalyzer* EnglishAnalyzerTest::analyzer_ = nullptr;


TEST_F(EnglishAnalyzerTest, HelloWorldWordsFlagsAndHtsEnglishLabels) {
  StructuredText text = Raw("Hello, world.");
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  EXPECT_EQ(Describe(text), "[Hello]hh,ax0|l,ow1[,][world]w,axr1,l,d[.]");
  EXPECT_EQ(text.GetWord(0).GetAttribute("phoneme"), "hh,ax|l,ow");
  std::string flags;
  for (size_t w : {size_t{0}, size_t{2}}) {
    for (const StructuredTextSyllable& syllable : text.GetWord(w).GetSyllables()) {
      flags += syllable.GetAttribute("_lang_dependent_flag") + syllable.GetAttribute("_stress_accent");
    }
    flags += "|";
  }
  EXPECT_EQ(flags, "0033|33|");  // flag then stress per syllable

  AnalyzedLabel label;
  ASSERT_TRUE(LoquenLabelMaker(LABEL_CATEGORY_HTS_ENGLISH, false).Make(text, 1, label).IsSuccess());
  // Per line: the current phone, the phrase's end tone (h5), the
  // utterance's j fields; fields written by hand from the analysis above.
  std::string phones;
  std::string tones;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    const std::string line = FillLabelTemplate(kHtsEnglishLabelTemplate, label.GetFields(i));
    const size_t minus = line.find('-');
    phones += (i ? " " : "") + line.substr(minus + 1, line.find('+') - minus - 1);
    const size_t h = line.find("/H:");
    const std::string h5 = line.substr(line.find('|', h) + 1, line.find("/I:") - line.find('|', h) - 1);
    if (tones.empty() || tones.substr(tones.rfind(' ') + 1) != h5) tones += " " + h5;
    EXPECT_EQ(line.substr(line.find("/J:")), "/J:3+2-2") << line;
    if (phones.size() >= 2 && line.find("-hh+") != std::string::npos) {
      EXPECT_NE(line.find("/B:0-0-2@1-2"), std::string::npos) << line;  // b4/b5: first syllable of two
      EXPECT_NE(line.find("/E:content+2"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(phones, "sil hh ax l ow pau w axr l d sil");
  EXPECT_EQ(tones, " xx L-H% xx L-L% xx");
}

// Whole sentences through the analyzer: the closing mark, "the" before a
// vowel, "'s", flapping.
TEST_F(EnglishAnalyzerTest, ConnectedSpeechOfWholeSentences) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Hello world", "[Hello]hh,ax0|l,ow1[world]w,axr1,l,d[.]"},
      {"Hello!", "[Hello]hh,ax0|l,ow1[!]"},
      {"the apple.", "[the]dh,iy0[apple]ae1|p,ax0,l[.]"},
      {"the cat.", "[the]dh,ax0[cat]k,ae1,t[.]"},
      {"John's car.", "[John's]jh,aa1,n,z[car]k,aa1,r[.]"},
      {"Chris's car.", "[Chris's]k,r,ih1,s|ih0,z[car]k,aa1,r[.]"},
      {"water.", "[water]w,ao1|tt,axr0[.]"},
      {"attack.", "[attack]ax0|t,ae1,k[.]"},
  };
  for (const auto& [sentence, expected] : cases) EXPECT_EQ(Run(sentence), expected) << sentence;
}

}  // namespace
}  // namespace plloquen2
