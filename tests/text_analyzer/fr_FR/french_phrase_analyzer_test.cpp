#include "text_analyzer/fr_FR/french_phrase_analyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "french_test_support.h"

namespace plloquen2 {
namespace {

using french_test::DataSet;
using french_test::MakeAnalyzer;
using french_test::Raw;
using french_test::Words;

const char* const kLexicon =
    "oui [w,i]\n"
    "il [i,l]\n"
    "vient [v,j,e~]\n"
    "elle [E,l]\n"
    "part [p,a,R]\n"
    "est [E]\n"
    "là [l,a]\n";

class FrenchPhraseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataSet data;
    data.lexicon = kLexicon;
    analyzer_ = MakeAnalyzer(data);
    ASSERT_NE(analyzer_, nullptr);
  }
  std::string Analyze(const std::string& sentence) {
    StructuredText text = Raw(sentence);
    if (!analyzer_->Analyze(text, nullptr)) return "!";
    return Words(text);
  }
  // The sentence "il vient elle part" analysed with a phoneme list.
  bool Reflect(const std::vector<std::string>& phonemes, StructuredText& text) {
    text = Raw("il vient elle");
    return analyzer_->Analyze(text, &phonemes);
  }
  std::unique_ptr<FrenchTextAnalyzer> analyzer_;
};

TEST_F(FrenchPhraseTest, EndsPhrasesAfterPunctuationAndBeforeCapitalsAfterAFullStop) {
  EXPECT_EQ(Analyze("Oui, il vient"), "Oui/[, ]|/il/[ ]/vient");
  EXPECT_EQ(Analyze("Il est là. Elle part"), "Il/[ ]/est/[ ]/là.|/[ ]/Elle/[ ]/part");
  EXPECT_EQ(Analyze("Il est là. elle part"), "Il/[ ]/est/[ ]/là./[ ]/elle/[ ]/part");
  EXPECT_EQ(Analyze("Oui ! Il vient"), "Oui/[ ! ]|/Il/[ ]/vient");
}

TEST_F(FrenchPhraseTest, AFixedPhraseKeepsItsMarks) {
  StructuredText text = Raw("Oui! il");
  text.GetAcousticPhrase(0).SetBoundaryFixed(true);
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  EXPECT_EQ(Words(text), "Oui/[! ]/il");
}

TEST_F(FrenchPhraseTest, PausesFollowTheGivenPhonemeList) {
  StructuredText text;
  // A pause between words ends the phrase.
  EXPECT_TRUE(Reflect({"sil", "i", "l", "pau", "v", "j", "e~", "E", "l", "sil"}, text));
  EXPECT_EQ(Words(text), "il|/[ ]/vient/[ ]/elle");
  // Without it, no phrase end; one phoneme left out still fits.
  EXPECT_TRUE(Reflect({"sil", "i", "l", "v", "e~", "E", "l", "sil"}, text));
  EXPECT_EQ(Words(text), "il/[ ]/vient/[ ]/elle");
  // A pause inside a word is ignored.
  EXPECT_TRUE(Reflect({"sil", "i", "l", "v", "pau", "j", "e~", "E", "l", "sil"}, text));
  EXPECT_EQ(Words(text), "il/[ ]/vient/[ ]/elle");
  // An extra phoneme at the end does not fit; neither does a list that
  // ends early.
  EXPECT_FALSE(Reflect({"sil", "i", "l", "v", "j", "e~", "E", "l", "a", "sil"}, text));
  EXPECT_FALSE(Reflect({"sil", "i", "l", "v", "sil"}, text));
  EXPECT_FALSE(Reflect({}, text));
  // A text of marks only fits an empty list.
  const std::vector<std::string> none;
  StructuredText marks = Raw(" , ");
  EXPECT_TRUE(analyzer_->Analyze(marks, &none));
}

TEST_F(FrenchPhraseTest, AGivenPhonemeListReplacesThePunctuationRule) {
  const std::vector<std::string> phonemes = {"sil", "w", "i", "i", "l", "sil"};
  StructuredText text = Raw("Oui, il");
  ASSERT_TRUE(analyzer_->Analyze(text, &phonemes));
  EXPECT_EQ(Words(text), "Oui/[, ]/il");
}

}  // namespace
}  // namespace plloquen2
