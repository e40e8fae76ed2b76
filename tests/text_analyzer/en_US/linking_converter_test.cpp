/*
 * Rewrites the phonemes where two neighbouring words meet and checks the result. A rule
 * "left,right:T" names a word pair, with "*" for any word, and a configuration key T whose entries
 * "x,y:u,v" turn the left word's last phoneme x and the right word's first phoneme y into u and v.
 * LinkAll takes one case from configuration to printed phonemes. Load and Document share one id
 * table, so a name has the same id in the rules and in the text.
 */
#include "text_analyzer/en_US/linking_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/table/string_id_tree.h"

namespace plloquen2 {
namespace {

// A word "text=p,q|r" gets the syllables [p q] [r]; a word "," is a mark.
// A word whose pronunciation starts with "!" carries a (protecting)
// "pronunciation" attribute holding the rest.
StructuredText Document(const std::vector<std::string>& words, IStringIdMapper& ids) {
  StructuredText text;
  for (const std::string& item : words) {
    const size_t equals = item.find('=');
    if (equals == std::string::npos) {
      text.InsertWord(text.GetWordCount(), item, true, false);
      continue;
    }
    StructuredTextWord& word = text.InsertWord(text.GetWordCount(), item.substr(0, equals));
    // Load may have added the same name already, and the rule can match only if Add then gives
    // back the existing id.
    word.SetId(ids.Add(word.GetText()));
    std::string phones = item.substr(equals + 1);
    if (!phones.empty() && phones[0] == '!') {
      phones.erase(0, 1);
      word.SetAttribute("pronunciation", "");
    }
    StructuredTextSyllable syllable;
    // The added "|" closes the last syllable: "p,x" yields one syllable and "p|x" two. Every other
    // character is a phoneme by itself, so longer names can come only from a rule.
    for (char c : phones + "|") {
      if (c == '|') {
        word.PushBackSyllable(syllable);
        syllable = StructuredTextSyllable();
      } else if (c != ',') {
        syllable.PushBackPhoneme(StructuredTextPhoneme(std::string(1, c), "c"));
      }
    }
  }
  return text;
}

std::string Describe(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    out += i ? " " : "";
    if (word.IsMark()) {
      out += word.GetText();
      continue;
    }
    std::string syllables;
    for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
      syllables += syllables.empty() ? "" : "|";
      // Names are joined without a separator, so a phoneme "ll" before "n" reads "lln".
      for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) syllables += phoneme.GetName();
    }
    out += syllables;
  }
  return out;
}

struct Case {
  std::string rules;
  std::vector<std::pair<std::string, std::string>> tables;
  std::vector<std::string> words;
  std::string expected;  // "load fails" when Load refuses
};

std::string LinkAll(const Case& c) {
  Configuration configuration;
  // With empty rules the key stays unset, and loading must still succeed and change nothing.
  if (!c.rules.empty()) configuration.Set("LINKING_RULES", c.rules);
  for (const auto& [key, value] : c.tables) configuration.Set(key, value);
  StringIdTree ids;
  LinkingConverter converter;
  // A refusal becomes an ordinary result text, so bad syntax and rewrites fit into one table of
  // cases.
  if (!converter.Load(configuration, ids)) return "load fails";
  StructuredText text = Document(c.words, ids);
  EXPECT_TRUE(converter.Apply(text));
  return Describe(text);
}

TEST(LinkingConverterTest, RuleSyntaxAndBoundaryRewrites) {
  const std::vector<std::string> ab{"a=p,x", "b=y,q"};
  // In the second case px meets yq: x is dropped and y becomes z, giving "p zq". When both sides
  // are dropped, x is the only phoneme of its word and stays. A matching word pair whose table
  // lacks the phonemes leaves the link to the next rule. In the last case x,y gives u,v first, and
  // the new v then meets z and gives w,w.
  const std::vector<Case> cases{
      {"", {}, ab, "px yq"},
      {"*,*:T", {{"T", "x,y:<NULL>,z"}}, ab, "p zq"},
      {"*,*:T;", {{"T", "x,y:<NULL>,z"}}, ab, "p zq"},            // a trailing ";"
      {"*,*:T;;*,*:T", {{"T", "x,y:u,v"}}, ab, "load fails"},     // ";;" is an empty entry
      {" * , * :T", {{"T", "x,y:u,v"}}, ab, "pu vq"},              // names trimmed
      {"*,*: T", {{"T", "x,y:u,v"}}, ab, "load fails"},            // " T" is another key
      {"*,*: T", {{" T", "x,y:u,v"}}, ab, "pu vq"},
      {"*,*:T", {}, ab, "load fails"},                             // no table
      {"*,*:T", {{"T", "x,y:u,v;x,y:w,w"}}, ab, "load fails"},    // a repeated pair
      {"*,*:T", {{"T", "x,y:u"}}, ab, "load fails"},
      {"*,*:T", {{"T", " ,y:u,v"}}, ab, "load fails"},             // empty left phoneme
      {"*,*:T", {{"T", "x,y:<null>,<null>"}}, {"a=x", "b=y|q"}, "x q"},  // x alone stays; y's syllable goes
      {"*,*:T", {{"T", "x,y:<null>,v"}}, {"a=p|x", "b=y"}, "p v"},        // the last syllable goes
      {"*,*:T", {{"T", "x,y:u,v"}}, {"a=!p,x", "b=y,q"}, "px vq"},        // a given pronunciation protects
      {"a,b:T;*,*:U", {{"T", "x,y:u,v"}, {"U", "x,y:s,t"}}, ab, "pu vq"},
      {"a,b:T;*,*:U", {{"T", "k,k:u,v"}, {"U", "x,y:s,t"}}, ab, "ps tq"},  // the second rule's table
      {"c,b:T;*,*:U", {{"T", "x,y:u,v"}, {"U", "k,k:s,t"}}, ab, "px yq"},  // the left word does not match
      {"*,*:T", {{"T", "x,y:u,v"}}, {"a=p,x", ",", "b=y,q"}, "px , yq"},  // a mark with text stops the link
      {"*,*:T", {{"T", "x,y:u,v;v,z:w,w"}}, {"a=p,x", "b=y", "c=z"}, "pu w w"},  // left to right
  };
  // A case may come without tables, so the message checks before reading the first one.
  for (const Case& c : cases) EXPECT_EQ(LinkAll(c), c.expected) << c.rules << " | " << (c.tables.empty() ? "" : c.tables[0].second);
}

TEST(LinkingConverterTest, WordsAreMatchedByTheirEdgeTokensAndNamesJoinTheTable) {
  Configuration configuration;
  configuration.Set("LINKING_RULES", "mail,on:T");
  // Drops the l on the left and puts a phoneme with a two-letter name on the right.
  configuration.Set("T", "l,o:<null>,ll");
  StringIdTree ids;
  LinkingConverter converter;
  ASSERT_TRUE(converter.Load(configuration, ids));
  EXPECT_NE(ids.GetId("mail"), 0u);
  EXPECT_NE(ids.GetId("on"), 0u);
  // The rule names neither word as a whole. It matches because "mail" is the last token of the
  // first and "on" the first token of the second; the tokens further in play no part.
  StructuredText text = Document({"email=m,l", "online=o,n"}, ids);
  text.GetWord(0).PushBackToken("e", ids.Add("e"));
  text.GetWord(0).PushBackToken("-", 0);
  text.GetWord(0).PushBackToken("mail", ids.GetId("mail"));
  text.GetWord(1).PushBackToken("on", ids.GetId("on"));
  text.GetWord(1).PushBackToken("-", 0);
  text.GetWord(1).PushBackToken("line", ids.Add("line"));
  converter.Apply(text);
  // m,l loses its l, and the o of o,n becomes "ll".
  EXPECT_EQ(Describe(text), "m lln");
  converter.Clear();
  EXPECT_EQ(converter.GetRuleCount(), 0u);
}

}  // namespace
}  // namespace plloquen2
