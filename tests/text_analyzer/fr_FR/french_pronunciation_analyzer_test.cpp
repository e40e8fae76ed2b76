#include "text_analyzer/fr_FR/french_pronunciation_analyzer.h"

#include <gtest/gtest.h>

#include <string>

#include "french_test_support.h"

namespace plloquen2 {
namespace {

using french_test::DataSet;
using french_test::MakeAnalyzer;
using french_test::Phonemes;
using french_test::Raw;

const char* const kLexicon =
    "les [l,e,z] LIAISON=\"true\"\n"
    "les [l,e] LIAISON=\"false\"\n"
    "amis [a|m,i]\n"
    "homme [O,m]\n"
    "il [i,l]\n"
    "trio [t,R,i|j,o] LIAISON=\"true\"\n"
    "trio [n,e|u,t,R] \n"
    "trio [f,a|l,s] LIAISON=\"false\"\n"
    "duo [d,y] \n"
    "duo [d,y|o] \n"
    "solo [s,o] LIAISON=\"true\"\n"
    "solo [s,o|l,o] LIAISON=\"true\"\n"
    "mot [m,o]\n"
    "ananas [a|n,a|n,a,s]\n";

std::string Analyze(FrenchTextAnalyzer& analyzer, const std::string& sentence) {
  StructuredText text = Raw(sentence);
  if (!analyzer.Analyze(text, nullptr)) return "!";
  return Phonemes(text);
}

class FrenchPronunciationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataSet data;
    data.lexicon = kLexicon;
    analyzer_ = MakeAnalyzer(data);
    ASSERT_NE(analyzer_, nullptr);
  }
  std::unique_ptr<FrenchTextAnalyzer> analyzer_;
};

TEST_F(FrenchPronunciationTest, LiaisonFollowsTheNextWordAndThePauses) {
  const struct {
    const char* sentence;
    const char* phonemes;
  } cases[] = {
      {"les amis", "l,e,z a|m,i"},          // vowel next, no pause: the liaison form
      {"les mot", "l,e m,o"},               // consonant next
      {"les, amis", "l,e a|m,i"},           // a comma ends the phrase
      {"les   amis", "l,e,z a|m,i"},        // white space does not block
      {"les", "l,e"},                       // nothing follows
      {"LES amis", "l,e,z a|m,i"},          // capitals, but the word has a liaison candidate
      {"mot paris amis", "m,o p,a|R,i,z a|m,i"},  // unknown word, decoded with the marker
      {"mot PARIS amis", "m,o p,a|R,i a|m,i"},    // capitalised unknown word: no liaison
      {"Paris amis", "p,a|R,i,z a|m,i"},          // the first letter of the sentence is exempt
  };
  for (const auto& c : cases) EXPECT_EQ(Analyze(*analyzer_, c.sentence), c.phonemes) << c.sentence;
}

TEST_F(FrenchPronunciationTest, ChoosesCandidatesByTheirLiaisonAttribute) {
  // true, neutral, false with the flag clear: the false one.
  EXPECT_EQ(Analyze(*analyzer_, "trio"), "f,a|l,s");
  // with the flag set: the true one.
  EXPECT_EQ(Analyze(*analyzer_, "trio amis"), "t,R,i|j,o a|m,i");
  // two neutral candidates: the last one.
  EXPECT_EQ(Analyze(*analyzer_, "duo"), "d,y|o");
  // every candidate true, flag clear: the first one.
  EXPECT_EQ(Analyze(*analyzer_, "solo"), "s,o");
}

TEST_F(FrenchPronunciationTest, UserDictionaryComesFirstAndFallsBackOnBadCandidates) {
  DataSet data;
  data.lexicon = kLexicon;
  const std::string user =
      "mot [m,a] \n"
      "homme [a,,b] \n"
      "solo [z,z] LIAISON=\"true\"\n";
  auto analyzer = MakeAnalyzer(data, &user);
  ASSERT_NE(analyzer, nullptr);
  EXPECT_EQ(Analyze(*analyzer, "mot"), "m,a");
  EXPECT_EQ(Analyze(*analyzer, "homme"), "O,m");  // the empty phoneme fails the user entry
  EXPECT_EQ(Analyze(*analyzer, "solo"), "s,o");   // the user entry is never a fallback
}

TEST_F(FrenchPronunciationTest, ElidedFormsLendTheirPhonemeToTheNextToken) {
  StructuredText text = Raw("l'homme qu'il");
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  ASSERT_EQ(text.GetWordCount(), 3u);
  EXPECT_EQ(Phonemes(text.GetWord(0)), "l,O,m");
  EXPECT_EQ(text.GetWord(0).GetSyllables()[0].GetPhonemes()[0].GetType(), "c");
  EXPECT_EQ(text.GetWord(0).GetSyllables()[0].GetPhonemes()[1].GetType(), "v");
  EXPECT_EQ(Phonemes(text.GetWord(2)), "k,i,l");

  // A word made of the elided form alone gets nothing.
  StructuredText alone;
  StructuredTextWord& word = alone.InsertWord(0, "l'");
  word.PushBackToken("l", 0);
  word.PushBackToken("'", 0);
  analyzer_->GetPronunciationAnalyzer().PronounceWord(word, analyzer_->GetLowerConverter(), false);
  EXPECT_EQ(word.GetSyllableCount(), 0u);
}

TEST_F(FrenchPronunciationTest, MarksSyllableContinuationAndTypes) {
  StructuredText text = Raw("ananas lune");
  text.GetWord(0).SetAttribute("x", "y");
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  const StructuredTextWord& known = text.GetWord(0);
  ASSERT_EQ(known.GetSyllableCount(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    const std::string expected = s == 0 ? "0" : "1";
    EXPECT_EQ(known.GetSyllables()[s].GetAttribute("_continuing_from_prev"), expected);
    EXPECT_EQ(known.GetSyllables()[s].GetAttribute("_lang_dependent_flag"), expected);
  }
  EXPECT_EQ(known.GetAttribute("pronunciation"), "a|n,a|n,a,s");
  const StructuredTextWord& unknown = text.GetWord(2);
  EXPECT_EQ(Phonemes(unknown), "l,y,n");
  EXPECT_EQ(unknown.GetSyllables()[0].GetPhonemes()[1].GetType(), "xx");
  EXPECT_EQ(unknown.FindAttribute("pronunciation"), nullptr);

  // A word's own pronunciation: no continuation value, an empty flag.
  StructuredText own = Raw("mot");
  own.GetWord(0).SetAttribute("pronunciation", "b,a|b,a");
  ASSERT_TRUE(analyzer_->Analyze(own, nullptr));
  ASSERT_EQ(Phonemes(own.GetWord(0)), "b,a|b,a");
  EXPECT_EQ(own.GetWord(0).GetSyllables()[1].FindAttribute("_continuing_from_prev"), nullptr);
  EXPECT_EQ(*own.GetWord(0).GetSyllables()[1].FindAttribute("_lang_dependent_flag"), "");
}

// A transducer that reads "a" anywhere but "b" only at the end of what it
// decodes (or before the marker), so a word with an inner "b" is read only
// in pieces.
class FrenchLongWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataSet data;
    data.rules = {{"a", {"a"}, ""}, {"b", {"b"}, "#"}, {"<l>", {}, ""}};
    analyzer_ = MakeAnalyzer(data);
    ASSERT_NE(analyzer_, nullptr);
  }
  std::string Pronounce(const std::string& word) {
    StructuredText text;
    StructuredTextWord& target = text.InsertWord(0, word);
    analyzer_->GetPronunciationAnalyzer().PronounceUnknownWord(word, analyzer_->GetLowerConverter(), false, target);
    return Phonemes(target);
  }
  static std::string Piece(size_t as) {
    std::string out;
    for (size_t i = 0; i < as; ++i) out += i == 0 ? "a" : "|a";
    return out + ",b";
  }
  std::unique_ptr<FrenchTextAnalyzer> analyzer_;
};

TEST_F(FrenchLongWordTest, LongWordsAreCutIntoEqualPieces) {
  // 22 characters: two pieces of 11, each ending in "b".
  EXPECT_EQ(Pronounce(std::string(10, 'a') + "b" + std::string(10, 'a') + "b"), Piece(10) + "|" + Piece(10));
  // 43 characters: 14, 14 and 15.
  EXPECT_EQ(Pronounce(std::string(13, 'a') + "b" + std::string(13, 'a') + "b" + std::string(14, 'a') + "b"),
            Piece(13) + "|" + Piece(13) + "|" + Piece(14));
}

TEST_F(FrenchLongWordTest, FailingPiecesAreHalvedUntilOneCharacterFails) {
  // "aba": the whole fails; "a" then "ba", which fails and is cut into
  // "b" and "a".
  EXPECT_EQ(Pronounce("aba"), "a|b|a");
  // An unreadable character ends the word with what came before.
  EXPECT_EQ(Pronounce("aaz"), "a|a");
}

}  // namespace
}  // namespace plloquen2
