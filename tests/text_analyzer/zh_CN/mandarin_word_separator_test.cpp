#include "text_analyzer/zh_CN/mandarin_word_separator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"

namespace plloquen2 {
namespace {

struct InputWord {
  std::string text;
  bool given = false;
};

class MandarinWordSeparatorTest : public ::testing::Test {
 protected:
  MandarinWordSeparatorTest() {
    for (const char* c : {"你", "好", "世", "界", "。", "A"}) characters_.Add(c);
    for (const char* c : {"。", "，", "!"}) marks_.Add(c);
  }

  // Separates the words and describes the result as W:text or M:text
  // (word or mark), separated by "|"; every new word must carry the
  // attribute of its source word and have the given flag as expected.
  std::string Run(const std::vector<InputWord>& words) {
    StructuredText text;
    for (size_t i = 0; i < words.size(); ++i) {
      StructuredTextWord& word = text.InsertWord(i, words[i].text, false, words[i].given);
      word.SetAttribute("source", std::to_string(i));
    }
    MandarinWordSeparator separator(characters_, marks_);
    EXPECT_TRUE(separator.Separate(text));
    std::string out;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      const StructuredTextWord& word = text.GetWord(i);
      if (!out.empty()) out += '|';
      out += (word.IsMark() ? "M:" : "W:") + word.GetText();
      if (word.IsExplicit()) out += "(given)";
      EXPECT_FALSE(word.GetAttribute("source").empty()) << word.GetText();
      sources_.push_back(word.GetAttribute("source"));
    }
    return out;
  }

  StringIdTree characters_;
  StringIdTree marks_;
  std::vector<std::string> sources_;
};

TEST_F(MandarinWordSeparatorTest, CutsUndelimitedWordsIntoAlternatingRuns) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"你好", "W:你好"},
      // Unknown comma and space join one mark run between the word runs.
      {"你好, 世界", "W:你好|M:, |W:世界"},
      // "。" is known to both tables: a mark.
      {"你好。世界", "W:你好|M:。|W:世界"},
      {"，你好！", "M:，|W:你好|M:！"},
      {"  ", "M:  "},
      {"A1你", "W:A|M:1|W:你"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run({{c.input}}), c.expected) << c.input;
}

TEST_F(MandarinWordSeparatorTest, RunsKeepTheAttributesAndPlaceOfTheirWord) {
  EXPECT_EQ(Run({{"你"}, {"好,界"}, {"世"}}), "W:你|W:好|M:,|W:界|W:世");
  EXPECT_EQ(sources_, (std::vector<std::string>{"0", "1", "1", "1", "2"}));
}

TEST_F(MandarinWordSeparatorTest, GivenWordsStayWholeAndAreOnlyClassified) {
  EXPECT_EQ(Run({{"x你y", true}}), "W:x你y(given)");
  EXPECT_EQ(Run({{"xyz", true}}), "M:xyz(given)");
  // The mark table is not consulted for given words.
  EXPECT_EQ(Run({{"。", true}}), "W:。(given)");
}

TEST_F(MandarinWordSeparatorTest, EmptyWordsDisappearUnlessGiven) {
  EXPECT_EQ(Run({{"你"}, {""}, {"好"}}), "W:你|W:好");
  EXPECT_EQ(Run({{"", true}}), "M:(given)");
  EXPECT_EQ(Run({}), "");
}

TEST_F(MandarinWordSeparatorTest, BrokenUtf8IsCutShortAndKeptAsMarks) {
  // A three-byte lead byte followed by one continuation byte swallows the
  // first byte of the next character; the rest of it is walked byte by
  // byte. All of it is one mark run and no byte is lost.
  const std::string broken = std::string("你") + "\xE4\xBD" + "好";
  EXPECT_EQ(Run({{broken}}), std::string("W:你|M:") + "\xE4\xBD" + "好");
  EXPECT_EQ(Run({{std::string("你\xE4")}}), "W:你|M:\xE4");
}

}  // namespace
}  // namespace plloquen2
