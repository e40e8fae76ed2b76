/*
 * Runs the English phrase labeller from mark texts to finished labels: the class of a punctuation
 * run, a row of 41 feature columns for each acoustic phrase, and the labels a model loaded from
 * memory writes into phrase attributes. Rows and labels both start from a text that Document
 * assembles out of a short item list, so the expected columns can be worked out by hand. Analysis
 * needs a loaded model and throws once the model is cleared.
 */
#include "text_analyzer/en_US/english_tobi_analyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/stream/memory_stream.h"
#include "tobi_model.h"

namespace plloquen2 {
namespace {

// Words "w" (token words with pos attributes) and marks given as text;
// "/" ends an acoustic phrase after the word before it.
StructuredText Document(const std::vector<std::string>& items) {
  StructuredText text;
  std::vector<size_t> ends;
  for (const std::string& item : items) {
    if (item == "/") {
      // The end is the index of the last word inserted so far, so a "/" needs a word before it: in
      // {"w0", "w1", "/"} it is 1.
      ends.push_back(text.GetWordCount() - 1);
      continue;
    }
    const bool mark = item[0] != 'w';
    StructuredTextWord& word = text.InsertWord(text.GetWordCount(), item, mark, false);
    if (!mark) {
      // The tag repeats the word's number, "w12" giving "nn12", so a column shows which word it
      // was read from.
      word.SetAttribute("_detailed_pos", "nn" + item.substr(1));
      word.SetAttribute("pos", "n");
      word.SetAttribute("_word_class", "content");
    }
  }
  // Appended words join the last phrase, so the phrases are cut afterwards.
  for (size_t end : ends) text.SetEndOfAcousticPhrase(text.GetWord(end), true);
  return text;
}

TEST(EnglishTobiAnalyzerTest, PunctuationClasses) {
  for (const auto& [marks, name] : std::vector<std::pair<std::string, std::string>>{
           {"?!", "question"}, {"!.", "exclamation"}, {":", "none"}, {"...", "period"}, {",", "comma"},
           {"; ", "semi-colon"}, {"", "none"}, {"(\"", "none"}}) {
    EXPECT_EQ(EnglishTobiAnalyzer::ClassifyPunctuation(marks), name) << marks;
  }
}

TEST(EnglishTobiAnalyzerTest, FeatureRowsDescribeTheEdgesOfEachPhrase) {
  const StructuredText three = Document({"w0", "w1", "w2", "?"});
  auto rows = EnglishTobiAnalyzer::BuildFeatureRows(three);
  ASSERT_EQ(rows.size(), 1u);
  // Four blocks of ten columns (punctuation, detailed tag, tag, word class), then the word count.
  // In each block five columns fill from the phrase start and five are aligned to its end, so
  // three words take 0 to 2 and 7 to 9 and leave 3 to 6 as "-".
  std::vector<std::string> expected(41, "-");
  for (int k = 0; k < 3; ++k) {
    const std::string cls = k == 2 ? "question" : "none";
    expected[k] = expected[7 + k] = cls;
    expected[10 + k] = expected[17 + k] = "nn" + std::to_string(k);
    expected[20 + k] = expected[27 + k] = "n";
    expected[30 + k] = expected[37 + k] = "content";
  }
  expected[40] = "3";
  EXPECT_EQ(rows[0], expected);

  // The comma after w1 belongs to the second phrase but still counts for w1;
  // a phrase of marks only has nothing but its count 0.
  rows = EnglishTobiAnalyzer::BuildFeatureRows(Document({"w0", "w1", "/", ",", "w2", ".", "/", "(", ")"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "comma");
  EXPECT_EQ(rows[0][9], "comma");
  EXPECT_EQ(rows[1][0], "period");
  EXPECT_EQ(rows[1][40], "1");
  std::vector<std::string> marksOnly(41, "-");
  marksOnly[40] = "0";
  EXPECT_EQ(rows[2], marksOnly);

  // Twelve words: 0 to 4 on the left, 7 to 11 on the right.
  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("w" + std::to_string(i));
  rows = EnglishTobiAnalyzer::BuildFeatureRows(Document(twelve));
  // Words 5 and 6 lie outside both windows and show only in the count.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(rows[0][10 + k], "nn" + std::to_string(k));
    EXPECT_EQ(rows[0][15 + k], "nn" + std::to_string(7 + k));
  }
  EXPECT_EQ(rows[0][40], "12");
}

TEST(EnglishTobiAnalyzerTest, BuiltModelLabelsThePhrasesAndKeepsAGivenLabel) {
  EnglishTobiAnalyzer analyzer;
  MemoryStream model;
  english_data::WriteTobiModel(model);
  model.Rewind();
  ASSERT_TRUE(analyzer.Load(model));
  StructuredText text = Document({"w0", "w1", "?", "/", "w2", ",", "/", "w3", ";", "/", "w4", ".", "/", "w5", "!"});
  // The fifth phrase gets its label before the analysis, so the model must pass it over.
  text.GetAcousticPhrase(4).SetAttribute("_tobi", "H-L%");
  ASSERT_TRUE(analyzer.Analyze(text));
  const std::vector<std::string> expected{"H-H%", "L-H%", "L-H%", "L-L%"};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(text.GetAcousticPhrase(i).GetAttribute("_tobi"), expected[i]) << i;
    EXPECT_EQ(text.GetAcousticPhrase(i).GetAttribute("_lang_dependent_attr1"), expected[i]) << i;
  }
  EXPECT_EQ(text.GetAcousticPhrase(4).GetAttribute("_tobi"), "H-L%");
  EXPECT_EQ(text.GetAcousticPhrase(4).FindAttribute("_lang_dependent_attr1"), nullptr);

  StructuredText empty;
  EXPECT_TRUE(analyzer.Analyze(empty));
  analyzer.Clear();
  // Every phrase has a label by now, yet the call must throw: a missing model counts even with
  // nothing left to label.
  EXPECT_THROW(analyzer.Analyze(text), std::logic_error);
}

}  // namespace
}  // namespace plloquen2
