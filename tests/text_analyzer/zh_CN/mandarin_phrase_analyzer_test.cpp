#include "text_analyzer/zh_CN/mandarin_phrase_analyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"

namespace plloquen2 {
namespace {

// Builds a document of the words; "/" after a word ends an acoustic phrase
// there, and the phrases whose index is in fixed get the boundary-fixed
// flag.
StructuredText MakeText(const std::vector<std::string>& words, const std::vector<size_t>& fixed = {}) {
  StructuredText text;
  std::vector<size_t> ends;
  for (const std::string& w : words) {
    const bool end = !w.empty() && w.back() == '/';
    if (end) ends.push_back(text.GetWordCount());
    text.InsertWord(text.GetWordCount(), end ? w.substr(0, w.size() - 1) : w);
  }
  // Appended words join the last phrase, so the ends are set afterwards.
  for (size_t index : ends) text.SetEndOfAcousticPhrase(text.GetWord(index), true);
  for (size_t index : fixed) text.GetAcousticPhrase(index).SetBoundaryFixed(true);
  return text;
}

// The words with "/" after each acoustic-phrase end but the last.
std::string Describe(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    if (!out.empty() && out.back() != '/') out += ' ';
    out += word.GetText();
    if (i + 1 < text.GetWordCount() && text.IsEndOfAcousticPhrase(word)) out += '/';
  }
  return out;
}

MandarinPhraseAnalyzer MakeAnalyzer(const std::string& marks) {
  Configuration configuration;
  configuration.Set("PAUSE_MARKS", marks);
  MandarinPhraseAnalyzer analyzer;
  EXPECT_TRUE(analyzer.Load(configuration));
  return analyzer;
}

TEST(MandarinPhraseAnalyzerTest, LoadCutsTheMarksAtRunsOfCommas) {
  EXPECT_EQ(MakeAnalyzer("，,,。,、").GetPauseMarks(), (std::vector<std::string>{"，", "。", "、"}));
  EXPECT_EQ(MakeAnalyzer(",，").GetPauseMarks(), (std::vector<std::string>{"", "，"}));
  MandarinPhraseAnalyzer analyzer = MakeAnalyzer("，");
  EXPECT_TRUE(analyzer.Load(Configuration()));
  EXPECT_TRUE(analyzer.GetPauseMarks().empty());
}

TEST(MandarinPhraseAnalyzerTest, WordsHoldingAPauseMarkEndPhrasesAndOthersDoNot) {
  const MandarinPhraseAnalyzer analyzer = MakeAnalyzer("，,。");
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"你好"}, "你好"},
      // A mark inside the word's text, not only as its whole text.
      {{"你", "a，b", "好"}, "你 a，b/好"},
      // An old end without a mark is removed.
      {{"你/", "好/", "，", "世界"}, "你 好 ，/世界"},
      // The last word is never touched.
      {{"你", "。"}, "你 。"},
  };
  for (const Case& c : cases) {
    StructuredText text = MakeText(c.words);
    EXPECT_TRUE(analyzer.Analyze(text));
    EXPECT_EQ(Describe(text), c.expected);
  }
}

TEST(MandarinPhraseAnalyzerTest, FixedPhrasesKeepTheirBoundaries) {
  const MandarinPhraseAnalyzer analyzer = MakeAnalyzer("，");
  StructuredText text = MakeText({"你", "，", "好/", "世", "界"}, {0});
  analyzer.Analyze(text);
  EXPECT_EQ(Describe(text), "你 ， 好/世 界");
  EXPECT_EQ(text.GetAcousticPhraseCount(), 2u);
  EXPECT_TRUE(text.GetAcousticPhrase(0).IsBoundaryFixed());
  EXPECT_FALSE(text.GetAcousticPhrase(1).IsBoundaryFixed());

  // A free phrase before a fixed one keeps its end: removing it would join
  // the fixed phrase into the free one.
  StructuredText second = MakeText({"你", "好/", "世", "界"}, {1});
  analyzer.Analyze(second);
  EXPECT_EQ(Describe(second), "你 好/世 界");
  EXPECT_TRUE(second.GetAcousticPhrase(1).IsBoundaryFixed());
  EXPECT_FALSE(second.GetAcousticPhrase(0).IsBoundaryFixed());
}

TEST(MandarinPhraseAnalyzerTest, EmptyMarkEndsEveryFreeWordButTheLast) {
  const MandarinPhraseAnalyzer analyzer = MakeAnalyzer(",，");
  StructuredText text = MakeText({"a", "b/", "c", "d", "e"}, {1});
  analyzer.Analyze(text);
  EXPECT_EQ(Describe(text), "a/b/c d e");
}

TEST(MandarinPhraseAnalyzerTest, NoMarksLeaveTheTextAlone) {
  MandarinPhraseAnalyzer analyzer;
  StructuredText text = MakeText({"你/", "好"});
  analyzer.Analyze(text);
  EXPECT_EQ(Describe(text), "你/好");
}

}  // namespace
}  // namespace plloquen2
