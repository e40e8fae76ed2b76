#include "text_analyzer/en_US/english_text_analyzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "support/test_support.h"
#include "text_analyzer/en_US/english_pos_info.h"
#include "text_analyzer/language_analyzer_factory.h"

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

TEST_F(EnglishAnalyzerTest, HelloWorld) {
  StructuredText text = Raw("Hello, world.");
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  EXPECT_EQ(Describe(text), "[Hello]hh,ax0|l,ow1[,][world]w,axr1,l,d[.]");
  EXPECT_EQ(text.GetWord(0).GetAttribute("phoneme"), "hh,ax|l,ow");
}

}  // namespace
}  // namespace plloquen2
