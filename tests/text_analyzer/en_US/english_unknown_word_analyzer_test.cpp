/*
 * Turns the letters of a word without a known pronunciation into syllables, phonemes and stress,
 * and checks each stage. A CRF decides after which letters a syllable ends, SyllableInfo describes
 * each syllable as three rows of text features, and one decision tree per row answers the onset,
 * nucleus or coda. The helpers build tiny classifiers and trees in memory, so the expected
 * phonemes follow from a few letters. The analyzer receives a pointer to its classifier, which is
 * therefore declared first and outlives it.
 */
#include "text_analyzer/en_US/english_unknown_word_analyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "english_stream_checks.h"
#include "math/crfpp/crf_model_writer.h"

namespace plloquen2 {
namespace {

using Row = std::vector<std::string>;

// A one-column CRF that ends a syllable after every letter of ends.
void LoadSyllableCrf(CrfClassifier& classifier, const std::string& ends) {
  CrfModelWriter writer({"0", "1"}, {"U00:%x[0,0]"}, 1);
  for (char c = 'a'; c <= 'z'; ++c) {
    const bool end = ends.find(c) != std::string::npos;
    // One weight per label, in the order "0", "1". The template looks only at the current letter,
    // so each letter is decided on its own: with ends "aeiouy", "banana" is cut into ba, na, na.
    writer.AddFeature(std::string("U00:") + c, std::vector<float>{end ? 0.0f : 1.0f, end ? 1.0f : 0.0f});
  }
  MemoryStream stream;
  writer.ToStream(stream);
  stream.Rewind();
  // ASSERT_TRUE works only in a function that returns void, so the classifier is filled through a
  // reference.
  ASSERT_TRUE(classifier.LoadFromStream(stream));
}

// A tree asking column's text against each question in turn; the answer
// of the first that matches, else the fallback. Without a fallback a row
// that matches nothing walks off the nodes (no answer).
StreamableDecisionTree MakeTree(uint32_t column, const std::vector<std::pair<std::string, std::string>>& rules,
                                const std::string* fallback) {
  StringIdMap answers, questions;
  std::vector<StreamableDecisionTree::Node> nodes;
  for (const auto& [question, answer] : rules) {
    const uint32_t at = static_cast<uint32_t>(nodes.size());
    // Rule i takes nodes 2i and 2i+1, and the question's first field points at the leaf right
    // behind it. A miss goes on at 2i+2: the next question, the fallback leaf, or past the end.
    nodes.push_back({at + 1, StreamableDecisionTree::kTextEquals, column, static_cast<uint32_t>(questions.Add(question))});
    nodes.push_back({0, StreamableDecisionTree::kLeaf, 0, static_cast<uint32_t>(answers.Add(answer))});
  }
  // The "no" branch of the last question is the node after its leaf.
  if (fallback != nullptr) nodes.push_back({0, StreamableDecisionTree::kLeaf, 0, static_cast<uint32_t>(answers.Add(*fallback))});
  StreamableDecisionTree tree;
  tree.Assign(std::move(answers), std::move(questions), std::move(nodes), {});
  return tree;
}

// With no rules the fallback leaf is the only node, so every row gets the same answer and the
// column number is never used.
StreamableDecisionTree Leaf(const std::string& answer) { return MakeTree(0, {}, &answer); }

std::string Syllables(const StructuredTextWord& word) {
  std::string out;
  for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
    out += out.empty() ? "" : "|";
    for (size_t i = 0; i < syllable.GetPhonemeCount(); ++i) {
      const StructuredTextPhoneme& p = syllable.GetPhonemes()[i];
      out += (i ? "," : "") + p.GetName() + ":" + p.GetType();
    }
  }
  return out;
}

TEST(SyllableInfoTest, FeatureRows) {
  SyllableInfo strength("strength");
  strength.SetSyllablePosition(0, 2);
  Row row;
  strength.GetOnsetFeatures(row);
  // Columns 0 to 2 hold the letter count, the syllable's index and how many syllables follow it.
  // Then come one, two and three letters from the front (s, st, str), the same back from the vowel
  // (r, tr, str), and the vowel run padded with "-".
  EXPECT_EQ(row, (Row{"8", "0", "1", "s", "st", "str", "r", "tr", "str", "e", "e-"}));
  strength.GetNucleusFeatures(row);
  // Three-letter windows slide in from the front (str, tre, ren) and from the back (gth, ngt,
  // eng). The vowel run, padded on the right and then on the left, and its neighbours on both
  // sides follow.
  EXPECT_EQ(row, (Row{"8", "0", "1", "str", "tre", "ren", "gth", "ngt", "eng", "e", "e-", "e", "-e", "r", "tr", "n", "ng"}));
  strength.GetCodaFeatures(row);
  EXPECT_EQ(row, (Row{"8", "0", "1", "h", "th", "gth", "n", "ng", "ngt", "e", "-e"}));

  SyllableInfo rth("rth");  // no vowel letter: onset rth, coda th
  rth.SetSyllablePosition(2, 3);
  rth.GetOnsetFeatures(row);
  EXPECT_EQ(row, (Row{"3", "2", "0", "r", "rt", "rth", "h", "th", "rth", "-", "--"}));
  rth.GetNucleusFeatures(row);
  EXPECT_EQ(row, (Row{"3", "2", "0", "rth", "th-", "h--", "rth", "-rt", "--r", "-", "--", "-", "--", "h", "th", "t", "th"}));
  rth.GetCodaFeatures(row);
  EXPECT_EQ(row, (Row{"3", "2", "0", "h", "th", "rth", "t", "th", "th-", "-", "--"}));

  try {
    rth.SetSyllablePosition(3, 3);
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "SyllableInfo::SetSyllablePosition() Index is larger than number.");
  }
}

TEST(EnglishUnknownWordAnalyzerTest, SyllablesPhonemesAndStress) {
  CrfClassifier vowelEnds, noEnds;
  LoadSyllableCrf(vowelEnds, "aeiouy");
  LoadSyllableCrf(noEnds, "");
  const std::string none = "-";
  struct Case {
    CrfClassifier* crf;
    std::string onset, nucleus, coda, text, expected;
  };
  // An answer may hold several phonemes split by "/", while "-" and "" both stand for none. Only
  // the first vowel of the word gets stress 1, even when one nucleus gives two: "eh/ow" becomes
  // eh1, ow0.
  const std::vector<Case> cases{
      {&vowelEnds, "b", "ax", "-", "banana", "b:c,ax1:v|b:c,ax0:v|b:c,ax0:v"},
      {&noEnds, "hh", "eh/ow", "", "Hello!", "hh:c,eh1:v,ow0:v"},  // one syllable, two vowels
      {&noEnds, "-", "ih", "s/t", "xyz", "ih1:v,s:c,t:c"},
      {&noEnds, "", "-", "-", "rth", ""},                           // a syllable without phonemes
      {&noEnds, "k", "ae", "t", "1'-2'", "<none>"},                 // no letters: nothing
  };
  for (const Case& c : cases) {
    EnglishUnknownWordAnalyzer analyzer(c.crf);
    analyzer.GetOnsetTree() = Leaf(c.onset);
    analyzer.GetNucleusTree() = Leaf(c.nucleus);
    analyzer.GetCodaTree() = Leaf(c.coda);
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, c.text);
    EXPECT_TRUE(analyzer.AnalyzeWord(c.text, word)) << c.text;
    // A word without syllables and one with a single empty syllable would both print as "", so the
    // count tells them apart.
    EXPECT_EQ(word.GetSyllableCount() == 0 ? "<none>" : Syllables(word), c.expected) << c.text;
  }
}

TEST(EnglishUnknownWordAnalyzerTest, TreesReadTheRowsAndAFailingTreeKeepsEarlierSyllables) {
  CrfClassifier vowelEnds;
  LoadSyllableCrf(vowelEnds, "aeiouy");
  EnglishUnknownWordAnalyzer analyzer(&vowelEnds);
  const std::string fallback = "x";
  // Onset by the syllable's first letter (column 3); nucleus by its first
  // vowel run (column 9); the coda tree answers only the first syllable.
  analyzer.GetOnsetTree() = MakeTree(3, {{"p", "p"}, {"t", "t"}}, &fallback);
  analyzer.GetNucleusTree() = MakeTree(9, {{"a", "aa"}, {"o", "ow"}}, &fallback);
  // "patoka" is cut into pa, to, ka. Column 1 is the syllable's index, so "ka" asks for "2",
  // matches nothing and gets no answer: the call returns false with the first two syllables
  // already stored.
  analyzer.GetCodaTree() = MakeTree(1, {{"0", "-"}, {"1", "-"}}, nullptr);
  StructuredText text;
  StructuredTextWord& word = text.InsertWord(0, "patoka");
  EXPECT_FALSE(analyzer.AnalyzeWord("patoka", word));
  EXPECT_EQ(Syllables(word), "p:c,aa1:v|t:c,ow0:v");

  test::ExpectRoundTripAndTruncationErrors(analyzer);
}

}  // namespace
}  // namespace plloquen2
