#include "text_analyzer/ja_JP/style/japanese_style_analyzer.h"

#include <gtest/gtest.h>

namespace plloquen2 {
namespace {

Configuration StyleSettings() {
  Configuration configuration;
  configuration.Set("STYLE_ORIG_TABLE", "EXCLAMATION:！,QUESTION:？");
  configuration.Set("LEADER_CHAR_ORIG_LIST", "…,‥");
  configuration.Set("LEADER_ORIG_LIST", "なんて");
  return configuration;
}

struct W {
  const char* original;
  bool endsPhrase = false;
  std::vector<std::pair<const char*, const char*>> attributes = {};
};

// Words with the given base forms; phrases end where asked and at the end.
StructuredText MakeText(const std::vector<W>& words) {
  StructuredText text;
  for (const W& w : words) {
    StructuredText::Word& word = text.InsertWord(text.GetWordCount(), w.original);
    if (*w.original) word.SetAttribute("original", w.original);
    for (const auto& [name, value] : w.attributes) word.SetAttribute(name, value);
  }
  for (size_t i = 0; i < words.size(); ++i) {
    text.SetEndOfLinguisticPhrase(text.GetWord(i), words[i].endsPhrase || i + 1 == words.size());
  }
  return text;
}

std::string PhraseValue(const StructuredText& text, size_t phrase, const char* name) {
  const auto value = text.GetLinguisticPhrase(phrase).FindAttribute(name);
  return value ? std::string(*value) : "<absent>";
}

std::string WordValue(const StructuredText& text, size_t word, const char* name) {
  const auto value = text.GetWord(word).FindAttribute(name);
  return value ? std::string(*value) : "<absent>";
}

class JapaneseStyleAnalyzerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(analyzer_.Load(StyleSettings())); }
  JapaneseStyleAnalyzer analyzer_;
};

TEST_F(JapaneseStyleAnalyzerTest, SecondLeaderCharacterInARowMarksItsPhrase) {
  StructuredText text = MakeText({{"そう"}, {"…"}, {"…"}, {"…", true}, {"ね"}});
  ASSERT_TRUE(analyzer_.Analyze(text));
  ASSERT_EQ(text.GetLinguisticPhraseCount(), 2u);
  EXPECT_EQ(PhraseValue(text, 0, "is_leader"), "1");
  EXPECT_EQ(WordValue(text, 1, "is_leader"), "<absent>");
  EXPECT_EQ(WordValue(text, 2, "is_leader"), "1");
  EXPECT_EQ(WordValue(text, 3, "is_leader"), "<absent>") << "a third one in a row changes nothing";
  EXPECT_EQ(PhraseValue(text, 1, "is_leader"), "<absent>");
}

TEST_F(JapaneseStyleAnalyzerTest, PhraseEndBetweenLeaderCharactersResetsTheRun) {
  StructuredText text = MakeText({{"…", true}, {"…"}});
  analyzer_.Analyze(text);
  EXPECT_EQ(PhraseValue(text, 0, "is_leader"), "<absent>");
  EXPECT_EQ(PhraseValue(text, 1, "is_leader"), "<absent>");
  // Two different leader characters are two runs of one.
  StructuredText mixed = MakeText({{"…"}, {"‥"}});
  analyzer_.Analyze(mixed);
  EXPECT_EQ(PhraseValue(mixed, 0, "is_leader"), "<absent>");
}

TEST_F(JapaneseStyleAnalyzerTest, LeaderWordMarksItsPhrase) {
  StructuredText text = MakeText({{"なんて", true}, {"こと"}});
  analyzer_.Analyze(text);
  EXPECT_EQ(PhraseValue(text, 0, "is_leader"), "1");
  EXPECT_EQ(WordValue(text, 0, "is_leader"), "1");
  EXPECT_EQ(PhraseValue(text, 1, "is_leader"), "<absent>");
}

TEST_F(JapaneseStyleAnalyzerTest, GivenWordValuesWinAndAreCopiedToThePhrase) {
  StructuredText text = MakeText({{"か"}, {"？", true, {{"is_question", "0"}}}, {"何"}, {"？", false, {{"is_question", "1"}}}});
  analyzer_.Analyze(text);
  EXPECT_EQ(WordValue(text, 1, "is_question"), "0");
  EXPECT_EQ(PhraseValue(text, 0, "is_question"), "0");
  EXPECT_EQ(PhraseValue(text, 1, "is_question"), "1");
}

TEST_F(JapaneseStyleAnalyzerTest, DecidedPhraseValueIsNotOverriddenByALaterMatch) {
  StructuredText text = MakeText({{"わあ", false, {{"is_exclamation", "0"}}}, {"！"}});
  analyzer_.Analyze(text);
  EXPECT_EQ(PhraseValue(text, 0, "is_exclamation"), "0");
  EXPECT_EQ(WordValue(text, 1, "is_exclamation"), "<absent>");
  StructuredText plain = MakeText({{"わあ"}, {"！"}});
  analyzer_.Analyze(plain);
  EXPECT_EQ(PhraseValue(plain, 0, "is_exclamation"), "1");
  EXPECT_EQ(WordValue(plain, 1, "is_exclamation"), "1");
  EXPECT_EQ(WordValue(plain, 0, "is_exclamation"), "<absent>");
}

TEST_F(JapaneseStyleAnalyzerTest, WordsWithoutMatchesLeaveThePhrasesUntouched) {
  StructuredText text = MakeText({{"今日", true}, {"は"}, {""}});
  analyzer_.Analyze(text);
  for (size_t p = 0; p < text.GetLinguisticPhraseCount(); ++p) {
    EXPECT_TRUE(text.GetLinguisticPhrase(p).GetAttributes().empty()) << p;
  }
}

TEST(JapaneseStyleAnalyzerLoadTest, RefusesATableWithoutBothMarks) {
  struct Case {
    const char* table;
    bool ok;
  };
  for (const Case& c : {Case{"EXCLAMATION:！,QUESTION:？", true}, Case{"EXCLAMATION:！", false},
                        Case{"EXCLAMATION:！,QUESTION:？,QUESTION:?", false}, Case{"EXCLAMATION:！:x,QUESTION:？", false}}) {
    Configuration configuration;
    configuration.Set("STYLE_ORIG_TABLE", c.table);
    JapaneseStyleAnalyzer analyzer;
    EXPECT_EQ(analyzer.Load(configuration), c.ok) << c.table;
  }
  JapaneseStyleAnalyzer analyzer;
  EXPECT_FALSE(analyzer.Load(Configuration()));
}

TEST(JapaneseStyleAnalyzerLoadTest, AnUnloadedAnalyzerMarksNothing) {
  // Words without a base form must not match the empty marks of an
  // analyzer whose settings were missing.
  JapaneseStyleAnalyzer analyzer;
  StructuredText text = MakeText({{""}, {""}, {""}});
  analyzer.Analyze(text);
  EXPECT_TRUE(text.GetLinguisticPhrase(0).GetAttributes().empty());
}

}  // namespace
}  // namespace plloquen2
