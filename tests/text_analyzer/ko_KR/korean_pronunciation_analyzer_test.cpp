/*
 * Checks the last step of the Korean analysis, which turns words into syllables and phonemes and
 * stores the result in the pronunciation attribute. A reading can come from the caller, the user
 * dictionary, the main dictionary or the sound rules, and the tests cover which one wins and what
 * replaces a malformed one. Sound changes work on runs of adjoining words, so several tests place
 * the same two words with and without a break. One analyzer with shipped settings and a small
 * dictionary is shared by the fixture's tests.
 */
#include "text_analyzer/ko_KR/korean_pronunciation_analyzer.h"

#include <gtest/gtest.h>

#include <string>

#include "korean_test_support.h"

namespace plloquen2 {
namespace {

using korean_test::Pronunciations;

class KoreanPronunciationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string user = "사과 [사가]\n";
    // The entries cover the kinds of reading: Hangul (엑스), phonemes (a,b|c) and malformed phonemes
    // with an empty item (a,,b). 사과 is also in the user dictionary with another reading, so the
    // result shows which one was used. The analyzer is released into the static pointer and
    // deleted in TearDownTestSuite.
    analyzer_ = korean_test::MakeAnalyzer(korean_test::ShippedSettings(),
                                          {{"사과", "사과"}, {"abc", "a,b|c"}, {"bad", "a,,b"}, {"x", "엑스"}}, &user)
                    .release();
    ASSERT_NE(analyzer_, nullptr);
  }
  static void TearDownTestSuite() {
    delete analyzer_;
    analyzer_ = nullptr;
  }

  // The text is changed in place, so a test can go on to inspect its syllables and attributes
  // after the call.
  static std::string Analyze(StructuredText& text) {
    EXPECT_TRUE(analyzer_->Analyze(text, nullptr));
    return Pronunciations(text);
  }
  static std::string Analyze(const std::string& sentence) {
    StructuredText text = korean_test::Raw(sentence);
    return Analyze(text);
  }

  static KoreanTextAnalyzer* analyzer_;
};

KoreanTextAnalyzer* KoreanPronunciationTest::analyzer_ = nullptr;

TEST_F(KoreanPronunciationTest, GivenPronunciations) {
  StructuredText text;
  text.InsertWord(0, "파파", false, true).SetAttribute("pronunciation", "p,a|p,a");
  EXPECT_EQ(Analyze(text), "p,a|p,a");
  const auto& syllables = text.GetWord(0).GetSyllables();
  // The given string is also parsed into syllables and classed phonemes, and the caller's original
  // is kept under _preset_pronunciation.
  ASSERT_EQ(syllables.size(), 2u);
  EXPECT_EQ(syllables[1].GetPhonemes()[0], StructuredTextPhoneme("p", "c"));
  EXPECT_EQ(syllables[1].GetPhonemes()[1], StructuredTextPhoneme("a", "v"));
  EXPECT_EQ(text.GetWord(0).GetAttribute("_preset_pronunciation"), "p,a|p,a");

  // A Hangul pronunciation takes part in its neighbours' sound changes.
  StructuredText hangul;
  hangul.InsertWord(0, "X", false, true).SetAttribute("pronunciation", "국");
  hangul.InsertWord(1, "이");
  // The final ㄱ of 국 moves over to the vowel of 이 and becomes g, as if the first word had been
  // written in Hangul.
  EXPECT_EQ(Analyze(hangul), "g,u g,i");

  // A given pronunciation that does not parse gives way to the one the
  // rules derived from the word's Hangul.
  StructuredText broken;
  broken.InsertWord(0, "국", false, true).SetAttribute("pronunciation", "a,,b");
  EXPECT_EQ(Analyze(broken), "g,u,K");
  EXPECT_EQ(broken.GetWord(0).GetSyllableCount(), 1u);
}

TEST_F(KoreanPronunciationTest, DictionaryReadings) {
  // The main dictionary's 사과 would keep the wa of 과; the plain a shows that the user entry 사가 was
  // read.
  EXPECT_EQ(Analyze("사과"), "s,a|g,a");  // the user dictionary wins
  EXPECT_EQ(Analyze("X"), "e,K|ss,eu");   // looked up in lower case, then the rules
  EXPECT_EQ(Analyze("ABC"), "a,b|c");     // a phoneme pronunciation as it stands
  // A malformed phoneme pronunciation falls back to what the rules gave: none.
  StructuredText bad = korean_test::Raw("bad");
  // The analysis still succeeds. Latin letters give the rules nothing to work on, so the word ends
  // with no syllables and an empty pronunciation.
  ASSERT_TRUE(analyzer_->Analyze(bad, nullptr));
  EXPECT_TRUE(bad.GetWord(0).GetSyllables().empty());
  EXPECT_EQ(bad.GetWord(0).GetAttribute("pronunciation"), "");
}

TEST_F(KoreanPronunciationTest, RunsAcrossWords) {
  EXPECT_EQ(Analyze("국 이"), "g,u,K i");   // a space cuts the run
  EXPECT_EQ(Analyze("국, 이"), "g,u,K i");  // so does punctuation
  StructuredText joined;                     // two words with nothing between them make one run
  joined.InsertWord(0, "국");
  joined.InsertWord(1, "이");
  EXPECT_EQ(Analyze(joined), "g,u g,i");
  StructuredText phrases;
  phrases.InsertWord(0, "국");
  phrases.InsertWord(1, "이");
  // The end of an acoustic phrase cuts the run although the words adjoin: 국 keeps its final as K,
  // where the joined pair above gives g,u g,i.
  phrases.SetEndOfAcousticPhrase(phrases.GetWord(0), true);
  EXPECT_EQ(Analyze(phrases), "g,u,K i");
}

TEST_F(KoreanPronunciationTest, VowellessSyllablesMerge) {
  // Builds a word's syllables by hand and calls the merge directly, so no dictionary or sound rule
  // takes part. The pronunciation has to be written after the merge, since it is made from the
  // syllables.
  const auto merge = [](std::vector<std::vector<StructuredTextPhoneme>> syllables) {
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, "w");
    for (const auto& phonemes : syllables) {
      StructuredTextSyllable syllable;
      for (const auto& phoneme : phonemes) syllable.PushBackPhoneme(phoneme);
      word.PushBackSyllable(syllable);
    }
    KoreanPronunciationAnalyzer::MergeVowellessSyllables(word);
    SetPronunciationFromSyllables(word);
    return word.GetAttribute("pronunciation");
  };
  const StructuredTextPhoneme k("k", "c"), a("a", "v"), n("n", "c"), i("i", "v");
  // The first k has no vowel and joins the a after it, n joins the i after it, and the last k has
  // nothing to follow and joins the syllable before it.
  EXPECT_EQ(merge({{k}, {a}, {n}, {i}, {k}}), "k,a|n,i,k");
  // With no vowel in the word, the consonants end up together in one syllable.
  EXPECT_EQ(merge({{k}, {n}}), "k,n");
  EXPECT_EQ(merge({{k, a}, {n, i}}), "k,a|n,i");
  EXPECT_EQ(merge({{k}}), "k");
  EXPECT_EQ(Analyze("ㅋㅋ"), "k,k");
  // Both directions in one word: the lone ㄱ goes to the front of 가 and the lone ㄴ to its end.
  EXPECT_EQ(Analyze("ㄱ가ㄴ"), "g,g,a,n");
}

TEST(KoreanPronunciationTablesTest, MissingTablesFailEveryAnalysis) {
  for (const char* key : {"NASALIZATION_RULES", "INITIAL_PHONEMES"}) {
    Configuration settings = korean_test::ShippedSettings();
    // Removes one table at a time, first a rule table and then a phoneme table. The gap shows up
    // as a failed Analyze and not at load time, so a caller has to check that result too.
    settings.Erase(key);
    auto analyzer = korean_test::MakeAnalyzer(settings);
    ASSERT_NE(analyzer, nullptr) << key;  // the load itself goes through
    StructuredText text = korean_test::Raw("국물");
    EXPECT_FALSE(analyzer->Analyze(text, nullptr)) << key;
  }
}

TEST(KoreanHangulTextTest, Classifies) {
  EXPECT_TRUE(IsHangulText(""));
  // White space and lone jamo count as Hangul, and so does an empty text. One Latin letter, a
  // Chinese character or a UTF-8 sequence cut after two of its three bytes is enough to refuse the
  // text.
  EXPECT_TRUE(IsHangulText("국 물\tㄱㅏ"));
  EXPECT_FALSE(IsHangulText("국a"));
  EXPECT_FALSE(IsHangulText("国"));
  EXPECT_FALSE(IsHangulText("\xEA\xB0"));
}

}  // namespace
}  // namespace plloquen2
