// The shipped Korean data (language/ko_KR/dict.bin of the build) through the
// engine's factory and the command-line tool: every table is filled, and
// common words get their standard pronunciations.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "korean_test_support.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

fs::path LanguageDir() { return test::BinaryDir() / "language"; }

class KoreanLanguageDataTest : public ::testing::Test {
 protected:
  // Loads the data once and shares the analyzer among the tests of the suite. When the data file
  // is absent the pointer stays null, and SetUp turns that into a skip instead of a failure.
  static void SetUpTestSuite() {
    if (!fs::exists(LanguageDir() / "ko_KR/dict.bin")) return;
    analyzer_ = new KoreanTextAnalyzer();
    ASSERT_TRUE(analyzer_->LoadFromDirectory(LanguageDir().string(), ""));
  }
  static void TearDownTestSuite() {
    // The suite owns the analyzer through a raw static pointer, so it is freed here. Deleting null
    // is harmless when nothing was loaded.
    delete analyzer_;
    analyzer_ = nullptr;
  }
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so the bodies may use analyzer_
    // without a null check.
    if (analyzer_ == nullptr) GTEST_SKIP() << "the Korean language data was not built (target korean_language_data)";
  }
  static KoreanTextAnalyzer* analyzer_;
};

KoreanTextAnalyzer* KoreanLanguageDataTest::analyzer_ = nullptr;

TEST_F(KoreanLanguageDataTest, EveryTableIsFilled) {
  const KoreanInfo& info = analyzer_->GetInfo();
  const KoreanJamoTables& jamo = info.GetJamoTables();
  const KoreanRuleTables& rules = info.GetRuleTables();
  EXPECT_FALSE(info.GetVowelInfo().GetVowels().empty());
  EXPECT_FALSE(info.GetVowelInfo().GetStretchRule().GetRules().empty());
  // Modern Hangul has 19 initials, 21 medials and 27 finals; a syllable without a final needs no
  // entry. The 11 clusters match the number of finals made of two different consonants, ㄳ ㄵ ㄶ ㄺ ㄻ
  // ㄼ ㄽ ㄾ ㄿ ㅀ ㅄ, which leaves out the doubled ㄲ and ㅆ.
  EXPECT_EQ(jamo.GetInitialPhonemes().size(), 19u);
  EXPECT_EQ(jamo.GetMedialPhonemes().size(), 21u);
  EXPECT_EQ(jamo.GetFinalPhonemes().size(), 27u);
  EXPECT_EQ(jamo.GetClusterDecomposition().size(), 11u);
  EXPECT_EQ(jamo.GetClusterSoloKeep().size(), 11u);
  EXPECT_FALSE(jamo.GetFinalNeutralization().empty());
  EXPECT_EQ(jamo.GetFinalNeutralization().count(0x314E), 0u);  // ㅎ keeps its own rules
  EXPECT_FALSE(jamo.GetPalatalizingMedials().empty());
  // The loop takes addresses to avoid copying the tables. Such a list must hold pointers of one
  // type, so a new table of another type needs a check of its own.
  for (const auto* table : {&rules.GetNasalization(), &rules.GetLiquidization(), &rules.GetFortification(),
                            &rules.GetInitialAspiration(), &rules.GetFinalAspiration(), &rules.GetHAssimilation()}) {
    EXPECT_FALSE(table->empty());
  }
  EXPECT_FALSE(rules.GetPalatalization().empty());
  // Every medial phoneme is a vowel, no other phoneme is.
  for (const auto& [code, name] : jamo.GetMedialPhonemes()) EXPECT_TRUE(info.IsVowel(name)) << name;
  for (const auto& [code, name] : jamo.GetFinalPhonemes()) EXPECT_FALSE(info.IsVowel(name)) << name;
}

// Hand-checked standard pronunciations, compared phoneme by phoneme with
// the pronunciation read through the tables without rules.
TEST_F(KoreanLanguageDataTest, CommonWordsGetTheirStandardPronunciation) {
  struct Case {
    const char* written;
    const char* said;
  };
  // The second spelling writes the word as it sounds, so reading it without sound changes must
  // give the phonemes that the rules derive from the first. For example, 좋다 analysed must equal 조타
  // read syllable by syllable.
  for (const Case& c : {
           Case{"국물", "궁물"},     Case{"신라", "실라"}, Case{"좋다", "조타"},     Case{"같이", "가치"},
           Case{"닭이", "달기"},     Case{"굳이", "구지"}, Case{"좋아", "조아"},     Case{"않아", "아나"},
           Case{"앉히다", "안치다"}, Case{"국가", "국까"}, Case{"옷고름", "옫꼬름"}, Case{"앉다", "안따"},
           Case{"넓게", "널께"},     Case{"좋소", "조쏘"}, Case{"값이", "갑시"},     Case{"설날", "설랄"},
           Case{"국립", "궁닙"},     Case{"협력", "혐녁"}, Case{"놓는", "논는"},     Case{"국화", "구콰"},
           Case{"많고", "만코"},     Case{"읽다", "익따"}, Case{"삶", "삼"},         Case{"여덟", "여덜"},
           Case{"먹는다", "멍는다"}, Case{"밭이", "바치"}, Case{"꽃잎", "꼰닙"},     Case{"색연필", "생년필"},
           Case{"발전", "발쩐"},     Case{"밟다", "밥따"}, Case{"의사", "의사"},     Case{"희망", "히망"},
       }) {
    StructuredText text = korean_test::Raw(c.written);
    ASSERT_TRUE(analyzer_->Analyze(text, nullptr)) << c.written;
    std::string expected;
    {
      HangulSyllableList records;
      ASSERT_TRUE(analyzer_->GetInfo().AppendSyllables(c.said, records));
      StructuredText reference;
      StructuredTextWord& word = reference.InsertWord(0, c.said);
      // BuildSyllable is called directly for each record, which bypasses the analysis and its
      // sound changes. The syllables must all be in the word before SetPronunciationFromSyllables
      // turns them into the attribute.
      for (const HangulSyllable& record : records) analyzer_->GetPronunciationAnalyzer().BuildSyllable(record, word);
      SetPronunciationFromSyllables(word);
      // Copies the attribute out, because the word belongs to the reference text and goes away
      // with it at the end of this block.
      expected = word.GetAttribute("pronunciation");
    }
    EXPECT_EQ(korean_test::Pronunciations(text), expected) << c.written << " [" << c.said << "]";
  }
}

// Takes from the fixture only the skip for absent data. The analyzer under test is a separate one,
// loaded through the factory by locale name.
TEST_F(KoreanLanguageDataTest, TheFactoryAndTheCommandLineServeKorean) {
  TextAnalyzer factory;
  ASSERT_TRUE(factory.LoadFromDirectory("ko_KR", LanguageDir().string(), "", nullptr));
  StructuredText text;
  std::string tagged;
  int language = 0;
  const std::string sentence = "ABC 학교에서 사과 3개 샀다.";
  ASSERT_TRUE(factory.Analyze(sentence, nullptr, text, &language, &tagged));
  EXPECT_EQ(language, 5);
  // Commas separate phonemes, bars syllables and spaces words. The digit in 3개 is read 세 (s,e)
  // because a counter follows, 학교 gets a tense kk after its final K, and the closing full stop
  // adds nothing.
  EXPECT_EQ(korean_test::Pronunciations(text), "e|i|b,i|ssh,i h,a,K|kk,yo|e|s,eo s,a|g,wa s,e|g,ae s,a,T|tt,a");

  const fs::path tool = test::BinaryDir() / "tools/loquen-cli/loquen-cli";
  // The checks above have already run by now, so a build without the tool skips just the
  // command-line half.
  if (!fs::exists(tool)) GTEST_SKIP() << "loquen-cli was not built";
  // Standard error is merged into the output, so a stray warning from the tool would also break
  // the exact comparison below.
  const test::CommandResult result =
      test::RunCommand(test::ShellQuote(tool.string()) + " analyze --data " + test::ShellQuote(LanguageDir().string()) +
                       " --locale ko_KR " + test::ShellQuote(sentence) + " 2>&1");
  EXPECT_EQ(result.exitCode, 0);
  // The expected output is the tagged text from the factory call above, which ties the tool to the
  // library's result without a second copy of it here.
  EXPECT_EQ(result.output, "[tagged text]\n" + tagged + "\n");
}

}  // namespace
}  // namespace plloquen2
