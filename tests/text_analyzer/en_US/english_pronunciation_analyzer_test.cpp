/*
 * Checks where a word's syllables come from and in which order the sources are tried: a
 * well-formed "pronunciation" attribute, the user dictionary, the system dictionary, the word's
 * tokens and at last letter-to-sound. Each case puts one word into a text, runs the analyzer and
 * compares a printed form of the resulting syllables. The fixture's letter-to-sound analyzer has
 * no classifier, so the test that needs that last step builds its own from a tiny model and
 * one-leaf trees.
 */
#include "text_analyzer/en_US/english_pronunciation_analyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_tree.h"
#include "math/crfpp/crf_model_writer.h"

namespace plloquen2 {
namespace {

// Each syllable as phoneme:type pairs and its four flags, e.g.
// "hh:c ax:v 0/0/0/0 | l:c ow:v 3/3/1/1".
std::string Describe(const StructuredTextWord& word) {
  // Each phoneme is followed by a space and the four flags close the syllable, so a syllable
  // without phonemes still shows as "0/0/0/0".
  std::string out;
  for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
    if (!out.empty()) out += " | ";
    for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) out += phoneme.GetName() + ":" + phoneme.GetType() + " ";
    out += syllable.GetAttribute("_stress_accent") + "/" + syllable.GetAttribute("_lang_dependent_flag") + "/" +
           syllable.GetAttribute("_lang_dependent_attr1") + "/" + syllable.GetAttribute("_lang_dependent_attr2");
  }
  return out;
}

struct Fixture {
  StringIdTree ids;
  WordDictionary system, user;
  EnglishUnknownWordAnalyzer unknown;  // no classifier: letter-to-sound must not be reached

  Fixture() {
    for (const char* w : {"three", "one", "e", "mail", "hello"}) ids.Add(w);
    // "three" has one candidate for n and two without POS, which shows which of several untagged
    // entries wins; "one" has a single candidate for n, so asking for v finds no match.
    system.AddCandidate(ids.GetId("three"), "a1", {{"POS", "n"}});
    system.AddCandidate(ids.GetId("three"), "b1", {});
    system.AddCandidate(ids.GetId("three"), "c1", {});
    user.AddCandidate(ids.GetId("three"), "a1", {{"POS", "n"}});
    user.AddCandidate(ids.GetId("three"), "b1", {});
    user.AddCandidate(ids.GetId("three"), "c1", {});
    system.AddCandidate(ids.GetId("one"), "a1", {{"POS", "n"}});
    system.AddCandidate(ids.GetId("e"), "iy1", {});
    system.AddCandidate(ids.GetId("mail"), "m,ey1,l", {});
    system.AddCandidate(ids.GetId("hello"), "hh,eh0|l,ow1", {});
  }

  std::string Run(const std::string& text, const std::string& pronunciation = "", const std::string& pos = "",
                  const StructuredTextWord::TokenList& tokens = {}, const WordDictionary* userDictionary = nullptr) {
    StructuredText document;
    StructuredTextWord& word = document.InsertWord(0, text);
    // A text missing from the tree, such as "x", gets ID 0 and so has no dictionary entry of its
    // own.
    word.SetId(ids.GetId(text));
    if (!pronunciation.empty()) word.SetAttribute("pronunciation", pronunciation);
    if (!pos.empty()) word.SetAttribute("pos", pos);
    for (const auto& token : tokens) word.PushBackToken(token.text, token.id);
    const WordDictionary empty;
    EnglishPronunciationAnalyzer analyzer(system, userDictionary ? *userDictionary : empty, unknown);
    EXPECT_TRUE(analyzer.Analyze(document));
    return Describe(document.GetWord(0));
  }
};

TEST(EnglishPronunciationAnalyzerTest, SourcesAndTheirFlags) {
  Fixture f;
  struct Case {
    std::string text, pronunciation, pos, expected;
  };
  // The digit marks the vowel and sets the flags: 0 gives 0/0/0/0, 1 gives 3/3/1/1 and 2 gives
  // 1/1/1/0. It is removed wherever it stands, so "e1r" becomes er. An empty piece between two
  // commas is skipped, but a comma at the start of a syllable makes the whole attribute invalid.
  const std::vector<Case> cases{
      {"x", "hh,ax0|l,ow1", "", "hh:c ax:v 0/0/0/0 | l:c ow:v 3/3/1/1"},
      {"x", "hh,,ax0", "", "hh:c ax:v 0/0/0/0"},
      {"hello", ",hh,ax0", "", "hh:c eh:v 0/0/0/0 | l:c ow:v 3/3/1/1"},  // a bad attribute falls through
      {"hello", "hh,ax0|,ow1", "", "hh:c eh:v 0/0/0/0 | l:c ow:v 3/3/1/1"},  // no fragment stays
      {"x", "e1r", "", "er:v 3/3/1/1"},
      {"x", "s,eh2,k", "", "s:c eh:v k:c 1/1/1/0"},
      {"x", "|k,ae1,t|", "", "0/0/0/0 | k:c ae:v t:c 3/3/1/1"},  // a leading bar: an empty syllable
      {"three", "", "v", "c:v 3/3/1/1"},  // the last candidate without POS
      {"three", "", "n", "a:v 3/3/1/1"},
      {"one", "", "v", "a:v 3/3/1/1"},    // the system dictionary falls back to the first
      {"one", "", "", "a:v 3/3/1/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Run(c.text, c.pronunciation, c.pos), c.expected) << c.text << " " << c.pronunciation;
}

TEST(EnglishPronunciationAnalyzerTest, UserDictionaryComesFirstAndTokensFillIn) {
  Fixture f;
  EXPECT_EQ(f.Run("three", "", "v", {}, &f.user), "c:v 3/3/1/1");
  WordDictionary user;
  // The system dictionary would answer "a" here, so the result shows which dictionary was used.
  user.AddCandidate(f.ids.GetId("one"), "u,w1", {{"POS", "v"}});
  EXPECT_EQ(f.Run("one", "", "v", {}, &user), "u:c w:v 3/3/1/1");  // the system dictionary is not asked
  EXPECT_EQ(f.Run("one", "", "n", {}, &user), "a:v 3/3/1/1");      // no user match: the system's
  // The user dictionary does not fall back to its first candidate as the system one does: its only
  // entry is for n, so a request for v passes on to the system dictionary.
  WordDictionary firstOnly;
  firstOnly.AddCandidate(f.ids.GetId("one"), "zz1", {{"POS", "n"}});
  EXPECT_EQ(f.Run("one", "", "v", {}, &firstOnly), "a:v 3/3/1/1");

  // e-mail, unknown as a whole: the tokens' syllables in order; "-" adds nothing.
  const StructuredTextWord::TokenList tokens{{"e", f.ids.GetId("e")}, {"-", 0}, {"mail", f.ids.GetId("mail")}};
  EXPECT_EQ(f.Run("e-mail", "", "", tokens), "iy:v 3/3/1/1 | m:c ey:v l:c 3/3/1/1");

  // Neither the word nor its tokens in a dictionary: letter-to-sound per
  // token (one syllable each from leaf trees; each call stresses its own first vowel).
  CrfClassifier crf;
  {
    // The smallest model that loads: two labels, one template and no trained features. The stream
    // must be rewound after writing, or the load would start at its end.
    CrfModelWriter writer({"0", "1"}, {"U00:%x[0,0]"}, 1);
    MemoryStream stream;
    writer.ToStream(stream);
    stream.Rewind();
    ASSERT_TRUE(crf.LoadFromStream(stream));
  }
  // The analyzer is given the address of crf, so crf is declared first and outlives it.
  EnglishUnknownWordAnalyzer letters(&crf);
  const auto leaf = [](const std::string& answer) {
    StringIdMap answers, questions;
    // The ID is read before answers is moved into the tree, because the leaf refers to its answer
    // by that ID.
    const uint32_t id = static_cast<uint32_t>(answers.Add(answer));
    StreamableDecisionTree tree;
    tree.Assign(std::move(answers), std::move(questions), {{0, StreamableDecisionTree::kLeaf, 0, id}}, {});
    return tree;
  };
  letters.GetOnsetTree() = leaf("z");
  letters.GetNucleusTree() = leaf("oy");
  // The answer "-" stands for no coda, so each syllable is just z and oy.
  letters.GetCodaTree() = leaf("-");
  {
    StructuredText document;
    StructuredTextWord& word = document.InsertWord(0, "qx-vw");
    for (const auto& token : StructuredTextWord::TokenList{{"qx", 0}, {"-", 0}, {"vw", 0}}) word.PushBackToken(token.text, token.id);
    const WordDictionary empty;
    EnglishPronunciationAnalyzer(f.system, empty, letters).Analyze(document);
    EXPECT_EQ(Describe(document.GetWord(0)), "z:c oy:v 3/3/1/1 | z:c oy:v 3/3/1/1");  // each token stressed
  }

  // A mark word gets nothing.
  StructuredText document;
  // The attribute is well formed and would give a syllable on an ordinary word, so the zero count
  // comes from the mark flag alone.
  document.InsertWord(0, ",", true, false).SetAttribute("pronunciation", "k,ao1");
  const WordDictionary empty;
  EnglishPronunciationAnalyzer(f.system, empty, f.unknown).Analyze(document);
  EXPECT_EQ(document.GetWord(0).GetSyllableCount(), 0u);
}

}  // namespace
}  // namespace plloquen2
