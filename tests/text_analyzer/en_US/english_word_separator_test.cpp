/*
 * Cuts raw words into token words and marks with the help of a word table, and checks the ids,
 * tokens and attributes the results carry. Separate builds a text, runs the separator and passes
 * the result to Describe, which prints words and marks in one line. The tests that look at tokens
 * or attributes call the separator directly. Id 0 means no table entry, and "_OOV_" stands in for
 * unfound words when the table has it.
 */
#include "text_analyzer/en_US/english_word_separator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {
namespace {

struct InputWord {
  std::string text;
  // Becomes the last argument of InsertWord. In the cases below a word given this way stays in one
  // piece, as "R2" does, and one without letters or digits turns into a mark.
  bool given = false;
};

StringIdTree MakeTable(bool withOov = true) {
  StringIdTree table;
  // Some entries are there for one rule: "mcD" is reached only by lowering the first byte alone,
  // "'s" lets "John's" split before the apostrophe, and "/" must come out as a mark although the
  // table knows it.
  for (const char* word : {"hello", "world", "the", "rock", "e", "mail", "/", "a", "b", "mcD", "'s"}) table.Add(word);
  if (withOov) table.Add("_OOV_");
  return table;
}

// Each word as T:text=entry (token word and the table text of its id, "0"
// for none) or M:text (mark word), separated by spaces.
std::string Describe(const StructuredText& text, const IStringIdMapper& table) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    if (!out.empty()) out += ' ';
    if (word.IsMark()) {
      out += "M:" + word.GetText();
      // Checked for every text printed here, so all cases also prove that marks carry neither id
      // nor tokens.
      EXPECT_EQ(word.GetId(), 0u) << word.GetText();
      EXPECT_TRUE(word.GetTokens().empty()) << word.GetText();
    } else {
      out += "T:" + word.GetText() + "=" + (word.GetId() == 0 ? "0" : table.GetString(word.GetId()));
    }
  }
  return out;
}

std::string Separate(const std::vector<InputWord>& words, const IStringIdMapper& table) {
  StructuredText text;
  for (const InputWord& word : words) text.InsertWord(text.GetWordCount(), word.text, false, word.given);
  Utf8CharRange range;
  EnglishWordSeparator separator(table, range);
  EXPECT_TRUE(separator.Separate(text));
  return Describe(text, table);
}

TEST(EnglishWordSeparatorTest, CutsWordsAndMarksAsTheTableAndTheRulesSay) {
  const StringIdTree table = MakeTable();
  struct Case {
    std::vector<InputWord> words;
    std::string expected;
  };
  // "Don't" differs from "John's" because the table has no "'t": the apostrophe becomes a mark and
  // the t a word of its own. "e-mail" stays whole but unfound, as only its parts are entries.
  // White space alone leaves no words.
  const std::vector<Case> cases{
      {{{"Hello, world."}}, "T:Hello=hello M:, T:world=world M:."},
      // Given words: the first word also tries its first byte lowered; later
      // ones only the all-lower form (so McD is never tried as mcD there).
      {{{"The", true}}, "T:The=the"},
      {{{"x"}, {"The", true}}, "T:x=_OOV_ T:The=the"},
      {{{"McD", true}}, "T:McD=mcD"},
      {{{"x"}, {"McD", true}}, "T:x=_OOV_ T:McD=_OOV_"},
      {{{"!!!", true}}, "M:!!!"},
      {{{"R2", true}}, "T:R2=_OOV_"},
      {{{"John's"}}, "T:John=_OOV_ T:'s='s"},
      {{{"Don't"}}, "T:Don=_OOV_ M:' T:t=_OOV_"},
      {{{"rock',"}}, "T:rock=rock M:,'"},
      {{{"e-mail"}}, "T:e-mail=_OOV_"},
      {{{"..."}}, "M:..."},
      {{{"(hello)"}}, "M:( T:hello=hello M:)"},
      {{{"/"}}, "M:/"},
      {{{"na\xC3\xAFve"}}, "T:na=_OOV_ M:\xC3\xAF T:ve=_OOV_"},
      {{{"  \t "}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // The list without words has no first element to name in the message.
    EXPECT_EQ(Separate(c.words, table), c.expected) << (c.words.empty() ? "(no words)" : c.words[0].text);
  }
}

TEST(EnglishWordSeparatorTest, TokensOfACutWordAndOfAGivenWord) {
  const StringIdTree table = MakeTable();
  for (bool given : {false, true}) {
    StructuredText text;
    text.InsertWord(0, "e-mail", false, given);
    Utf8CharRange range;
    EnglishWordSeparator(table, range).Separate(text);
    ASSERT_EQ(text.GetWordCount(), 1u);
    const StructuredTextWord& word = text.GetWord(0);
    EXPECT_EQ(word.GetId(), table.GetId("_OOV_"));
    // The whole word is unfound, yet its parts keep their own ids, and the hyphen between them is
    // a token with id 0. Cut and given words must agree on this.
    const StructuredTextWord::TokenList expected{{"e", table.GetId("e")}, {"-", 0}, {"mail", table.GetId("mail")}};
    EXPECT_EQ(word.GetTokens(), expected) << "given " << given;
  }
  // A leading separator run is not recorded; a word of one token keeps its id.
  StructuredText text;
  text.InsertWord(0, "-hello", false, true);
  text.InsertWord(1, "world", false, true);
  Utf8CharRange range;
  EnglishWordSeparator(table, range).Separate(text);
  EXPECT_EQ(text.GetWord(0).GetTokens(), (StructuredTextWord::TokenList{{"hello", table.GetId("hello")}}));
  EXPECT_EQ(text.GetWord(1).GetTokens(), (StructuredTextWord::TokenList{{"world", table.GetId("world")}}));
}

TEST(EnglishWordSeparatorTest, LinkBreakMarkCutsAndUnlinksAndAttributesAreCopied) {
  const StringIdTree table = MakeTable();
  StructuredText text;
  text.SetLinkBreakMark("<>");
  StructuredTextWord& source = text.InsertWord(0, "a<>b c<>");
  source.SetAttribute("speaker", "x");
  // Its text is a table entry, but Describe must still show a mark with id 0.
  text.InsertWord(1, "hello", true, false);  // a mark word stays as it is
  Utf8CharRange range;
  EnglishWordSeparator(table, range).Separate(text);
  ASSERT_EQ(Describe(text, table), "T:a=a T:b=b T:c=_OOV_ M:hello");
  EXPECT_EQ(text.GetWord(0).GetAttribute("_connectable_to_next"), "off");
  // A plain space follows b in the source, so the attribute is absent, not set to another value.
  EXPECT_EQ(text.GetWord(1).FindAttribute("_connectable_to_next"), nullptr);
  // The mark behind c leaves nothing to insert: the word before it is unlinked.
  EXPECT_EQ(text.GetWord(2).GetAttribute("_connectable_to_next"), "off");
  // Stops before the fourth word, the mark, which was not cut from the source word.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(text.GetWord(i).GetAttribute("speaker"), "x");
}

TEST(EnglishWordSeparatorTest, WithoutOovEntryUnfoundPiecesKeepIdZero) {
  const StringIdTree table = MakeTable(false);
  // "zork" comes from cutting and "R2" is given whole, so both paths are covered.
  EXPECT_EQ(Separate({{"Hello zork"}, {"R2", true}}, table), "T:Hello=hello T:zork=0 T:R2=0");
}

}  // namespace
}  // namespace plloquen2
