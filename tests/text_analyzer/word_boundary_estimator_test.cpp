// WordBoundaryEstimator: phoneme lists and pauses per word from a spoken
// phoneme sequence, checked on hand-made cases and against an independent
// edit distance on random ones; pause reflection into acoustic phrases.

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "support/test_support.h"
#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "text_analyzer/common/word_boundary_estimator.h"

namespace plloquen2 {
namespace {

using Phonemes = std::vector<std::string>;

// A sentence of words given as phoneme lists, one syllable per phoneme;
// an empty list makes a mark word without syllables (punctuation).
void Build(StructuredText& text, const std::vector<Phonemes>& words) {
  for (const Phonemes& phonemes : words) {
    // Inserting at the current word count appends, so text order follows the list. The last
    // argument is true just for an empty list, which makes that word a mark.
    auto& word = text.InsertWord(text.GetWordCount(), phonemes.empty() ? "," : "w", phonemes.empty());
    for (const std::string& name : phonemes) {
      StructuredText::Syllable syllable;
      syllable.PushBackPhoneme(StructuredText::Phoneme(name));
      word.PushBackSyllable(syllable);
    }
  }
}

// The two vectors run in parallel, with one entry per word of the result. Mark words get no entry,
// so an index here can be smaller than the word's index in the text.
struct Alignment {
  bool ok = false;
  std::vector<Phonemes> words;
  std::vector<bool> pauses;
};

// Without an estimator the call uses a fresh one with its default symbols; passing one lets a test
// keep symbols it has configured. The result starts empty, so a refused sequence, which leaves the
// result unchanged, gives empty vectors.
Alignment Estimate(const std::vector<Phonemes>& words, const Phonemes& given, WordBoundaryEstimator* estimator = nullptr) {
  StructuredText text;
  Build(text, words);
  WordBoundaryEstimator own;
  WordBoundaryEstimator& e = estimator ? *estimator : own;
  WordBoundaryEstimator::Result result;
  Alignment alignment;
  alignment.ok = e.Estimate(text, given, result);
  // The bound is the result's own count, not the text's, because a text with marks has more words
  // than the result has entries.
  for (size_t i = 0; i < result.GetWordCount(); ++i) {
    alignment.words.push_back(*result.GetPhonemeList(i));
    alignment.pauses.push_back(result.IsPause(i));
  }
  return alignment;
}

TEST(WordBoundaryEstimator, Alignments) {
  struct Case {
    const char* name;
    std::vector<Phonemes> words;
    Phonemes given;
    // Where several splits cost the same, this fixes which one is expected. For {a, b}, {c, d} and
    // the input a b x c d, the x costs one insertion in either word, and the case demands that it
    // opens the second.
    std::vector<Phonemes> want;
    // An entry is true when a pause follows that word. In h e pau l o u the pause comes after the
    // first word, giving {true, false, false}; a closing "sil" leaves the last entry false.
    std::vector<bool> pauses;
  };
  const std::vector<Case> cases = {
      {"exact with a pause", {{"h", "e"}, {"l", "o"}, {"u"}}, {"h", "e", "pau", "l", "o", "u"},
       {{"h", "e"}, {"l", "o"}, {"u"}}, {true, false, false}},
      {"silences are ignored", {{"h", "e"}, {"l", "o"}}, {"sil", "h", "e", "pau", "l", "o", "sil"},
       {{"h", "e"}, {"l", "o"}}, {true, false}},
      {"insertion inside a word", {{"a", "b", "c"}, {"d"}}, {"a", "x", "b", "c", "d"},
       {{"a", "x", "b", "c"}, {"d"}}, {false, false}},
      {"insertion after a word goes to the next", {{"a", "b"}, {"c", "d"}}, {"a", "b", "x", "c", "d"},
       {{"a", "b"}, {"x", "c", "d"}}, {false, false}},
      {"deletion", {{"a", "b", "c"}, {"d", "e"}}, {"a", "c", "d", "e"}, {{"a", "c"}, {"d", "e"}}, {false, false}},
      {"substitution", {{"a", "b", "c"}, {"d"}}, {"a", "q", "c", "d"}, {{"a", "q", "c"}, {"d"}}, {false, false}},
      // Deletion arcs reach the first word end before any input, so a
      // leading pause deletes the first word rather than failing.
      {"leading pause", {{"a"}, {"b"}}, {"pau", "a", "b"}, {{}, {"a", "b"}}, {true, false}},
      {"mark words take no entry", {{"a"}, {}, {"b"}}, {"a", "pau", "b"}, {{"a"}, {"b"}}, {true, false}},
  };
  for (const Case& c : cases) {
    const Alignment got = Estimate(c.words, c.given);
    ASSERT_TRUE(got.ok) << c.name;
    EXPECT_EQ(got.words, c.want) << c.name;
    EXPECT_EQ(got.pauses, c.pauses) << c.name;
  }
}

TEST(WordBoundaryEstimator, Failures) {
  struct Case {
    const char* name;
    std::vector<Phonemes> words;
    // A pause is accepted at a word end only. The single word {a, b} ends after b, so a pau b has
    // to be refused.
    Phonemes given;
  };
  for (const Case& c : std::vector<Case>{
           {"pause inside a word", {{"a", "b"}}, {"a", "pau", "b"}},
           {"only silences", {{"a"}}, {"sil", "sil"}},
           {"nothing given", {{"a"}}, {}},
           {"no pronounced word", {{}}, {"a"}},
           // Names that cannot stand for themselves in the transducer text.
           {"white space in a word phoneme", {{"a b"}}, {"a"}},
           {"control character given", {{"a"}}, {"a\x01"}},
           {"empty phoneme name", {{"", "a"}}, {"a"}},
           {"boundary word as phoneme", {{"a"}, {"b"}}, {"a", "<wb>", "b"}},
           {"epsilon word as phoneme", {{"<eps>", "a"}}, {"a"}},
           {"byte escape as phoneme", {{"0x41"}}, {"A"}},
       }) {
    StructuredText text;
    Build(text, c.words);
    WordBoundaryEstimator estimator;
    WordBoundaryEstimator::Result result;
    // The entry put in beforehand makes a change visible: a call that cleared the result before
    // failing would leave a count of 0, and one that appended to it would leave 2 or more.
    result.AddWord({"kept"}, true);
    EXPECT_FALSE(estimator.Estimate(text, c.given, result)) << c.name;
    EXPECT_EQ(result.GetWordCount(), 1u) << c.name;  // unchanged
  }
}

TEST(WordBoundaryEstimator, ConfiguredSymbols) {
  Configuration configuration;
  configuration.Set("SILENCE_PHONEME", "SIL");
  configuration.Set("PAUSE_PHONEME", "sp");
  WordBoundaryEstimator estimator;
  ASSERT_TRUE(estimator.LoadConfiguration(configuration));
  // Both configured symbols must vanish from the phoneme lists, and "sp" must also set the pause
  // after the first word. Symbols not recognised as such would stay in the lists as phonemes.
  const Alignment got = Estimate({{"a"}, {"b"}}, {"SIL", "a", "sp", "b", "SIL"}, &estimator);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.words, (std::vector<Phonemes>{{"a"}, {"b"}}));
  EXPECT_EQ(got.pauses, (std::vector<bool>{true, false}));
  // Empty values keep the symbols.
  Configuration empty;
  // The second load covers two ways of keeping a value: the pause key is present but empty, and
  // the silence key is absent. Both must still hold what the first load set.
  empty.Set("PAUSE_PHONEME", "");
  estimator.LoadConfiguration(empty);
  EXPECT_EQ(estimator.GetPausePhoneme(), "sp");
  EXPECT_EQ(estimator.GetSilencePhoneme(), "SIL");
}

using test::EditDistance;

TEST(WordBoundaryEstimator, AlignmentIsAMinimumEditSplit) {
  // The fixed seed and plain modulo draws repeat the same trials on every run; the standard
  // library's distributions could differ between implementations.
  std::mt19937 random(8);
  const Phonemes alphabet = {"a", "e", "i", "k", "s", "t"};
  for (int trial = 0; trial < 150; ++trial) {
    // One to four words of one to four phonemes each. No word is empty, so none becomes a mark and
    // the result must have as many entries as there are words.
    std::vector<Phonemes> words(1 + random() % 4);
    Phonemes all;
    for (auto& word : words) {
      for (size_t n = 1 + random() % 4; n > 0; --n) word.push_back(alphabet[random() % alphabet.size()]);
      all.insert(all.end(), word.begin(), word.end());
    }
    // Random edits, none after the last phoneme (the final state has no
    // insertion loop, so a trailing extra phoneme costs two edits there).
    Phonemes given = all;
    for (int edits = random() % 3; edits > 0; --edits) {
      // The modulo needs a non-empty sequence. It starts with at least one phoneme, and the erase
      // below is skipped when only one is left.
      const size_t at = random() % given.size();
      switch (random() % 3) {
        case 0: given.insert(given.begin() + at, alphabet[random() % alphabet.size()]); break;
        case 1: if (given.size() > 1) given.erase(given.begin() + at); break;
        // The draw may pick the phoneme already there, and a later edit may undo an earlier one.
        // The number of edits is therefore only an upper bound on the cost, and the check below
        // computes the real distance.
        default: given[at] = alphabet[random() % alphabet.size()]; break;
      }
    }
    const Alignment got = Estimate(words, given);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.words.size(), words.size());
    Phonemes joined;
    size_t split = 0;
    for (size_t w = 0; w < words.size(); ++w) {
      // Joining the lists in word order must give back the input, which shows that no phoneme was
      // lost, repeated or moved.
      joined.insert(joined.end(), got.words[w].begin(), got.words[w].end());
      split += EditDistance(words[w], got.words[w]);
    }
    EXPECT_EQ(joined, given) << trial;
    // No split can cost less than the distance between the whole sequences, so equality proves the
    // split minimal without fixing which of several equal ones was chosen. For {a, e}, {k} and the
    // input a k, the split {a}, {k} costs 1 + 0 = 1, the whole distance; {a, k}, {} would cost 1 +
    // 1 = 2.
    EXPECT_EQ(split, EditDistance(all, given)) << trial;
  }
}

TEST(WordBoundaryEstimator, ResultIndexErrors) {
  WordBoundaryEstimator::Result result;
  result.AddWord({"a"}, false);
  EXPECT_EQ(*result.GetPhonemeList(0), Phonemes{"a"});
  // The try block is there because the message is compared too. Index 1 equals the count and is
  // the first invalid one; FAIL() is reached only if nothing was thrown.
  try {
    result.GetPhonemeList(1);
    FAIL();
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "WordBoundaryEstimator::Result::GetPhonemeList() index is larger than list size.");
  }
  EXPECT_THROW(result.IsPause(1), std::range_error);
  result.Clear();
  EXPECT_EQ(result.GetWordCount(), 0u);
}

// The acoustic-phrase ends as a string: "|" after a word that ends a phrase.
std::string PhraseEnds(const StructuredText& text) {
  std::string ends;
  for (size_t w = 0; w < text.GetWordCount(); ++w) {
    // Marks are told apart by having no syllables, not by their text.
    ends += text.GetWord(w).GetSyllableCount() > 0 ? "w" : ",";
    if (text.IsEndOfAcousticPhrase(text.GetWord(w))) ends += "|";
  }
  return ends;
}

TEST(WordBoundaryEstimator, ReflectPauses) {
  struct Case {
    const char* name;
    std::vector<Phonemes> words;
    std::vector<bool> pauses;
    // These indices count every word of the text, marks included, while pauses has entries for
    // pronounced words only. In "punctuation inside a phrase is no end" index 1 is the mark.
    std::vector<size_t> endsBefore;  // words that end a phrase beforehand
    std::string want;
  };
  for (const Case& c : std::vector<Case>{
           {"pauses become phrase ends", {{"a"}, {"b"}, {"c"}}, {true, false, false}, {}, "w|ww|"},
           {"a missing pause joins phrases", {{"a"}, {"b"}}, {false, false}, {0}, "ww|"},
           {"the end moves past punctuation", {{"a"}, {}, {}, {"b"}}, {true, false}, {}, "w,,|w|"},
           {"punctuation inside a phrase is no end", {{"a"}, {}, {"b"}}, {false, false}, {1}, "w,w|"},
           {"a pause before a trailing mark ends at the mark", {{"a"}, {"b"}, {}}, {false, true}, {}, "ww,|"},
           {"a trailing mark stays the last end", {{"a"}, {"b"}, {}}, {false, false}, {1}, "ww,|"},
       }) {
    StructuredText text;
    Build(text, c.words);
    // Ends set beforehand show that reflecting also removes ends no pause supports: an end at word
    // 0 with pauses {false, false} must give "ww|".
    for (size_t w : c.endsBefore) text.SetEndOfAcousticPhrase(text.GetWord(w), true);
    WordBoundaryEstimator::Result result;
    // The phoneme "x" is a placeholder that does not match the text; the expected strings follow
    // from the pauses and the number of entries.
    for (bool pause : c.pauses) result.AddWord({"x"}, pause);
    WordBoundaryEstimator estimator;
    ASSERT_TRUE(estimator.ReflectPauses(result, text)) << c.name;
    EXPECT_EQ(PhraseEnds(text), c.want) << c.name;
  }

  StructuredText text;
  Build(text, {{"a"}, {"b"}});
  // One entry for two pronounced words must be refused, since the pauses could not be assigned to
  // words.
  WordBoundaryEstimator::Result tooShort;
  tooShort.AddWord({"a"}, false);
  EXPECT_FALSE(WordBoundaryEstimator().ReflectPauses(tooShort, text));
}

TEST(WordBoundaryEstimator, EstimateThenReflect) {
  StructuredText text;
  // The text has four words but the result gets three entries, so entry 1 belongs to word 2. This
  // checks that both steps skip the mark in the same way.
  Build(text, {{"k", "a"}, {}, {"s", "a"}, {"t", "a"}});
  WordBoundaryEstimator estimator;
  WordBoundaryEstimator::Result result;
  ASSERT_TRUE(estimator.Estimate(text, {"sil", "k", "a", "pau", "s", "a", "t", "a", "sil"}, result));
  ASSERT_TRUE(CountsPronouncedWords(result.GetWordCount(), text));
  ASSERT_TRUE(estimator.ReflectPauses(result, text));
  // The pause after the first word moves its end onto the mark. No pause separates the last two
  // words, so they share a phrase that closes with the sentence.
  EXPECT_EQ(PhraseEnds(text), "w,|ww|");
}

}  // namespace
}  // namespace plloquen2
