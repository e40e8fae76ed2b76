#pragma once

// Where a click on an accent row lands in the sentence markup. The rows show
// only some words: the Japanese row a label per mora of every word whose
// pronunciation yields a mora and that has a "phoneme" attribute
// (punctuation words, which carry a pronunciation of their own and no mora,
// get none); the English row a label per syllable of every word with a
// non-empty "pronunciation". The row counts its handles, items and labels
// over those words, and the pause and accent edits must count the same way,
// or an edit at the handle before a word would act next to some other word.
// indexAccentRow is that one count, shared by the edits and the rows:
//
// - word boundary index: the handles, one before every shown word that is
//   not the first shown word of its acoustic phrase, counted over the whole
//   sentence;
// - item position: the morae of the shown words, plus one position (the
//   pause mark) after every acoustic phrase that has a shown word;
// - mora index: the morae of the shown words;
// - pause index: the pause marks, one after every acoustic phrase but the
//   last (the English row), or after every such phrase that has a shown
//   word (the Japanese row).
//
// On markup in which every pronounced word has a "phoneme" and at least one
// mora, and every acoustic phrase a pronounced word, the two kinds count
// alike.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace loquen {

enum class RowWords {
  pronounced,  // every word with a non-empty "pronunciation" (the English row)
  moraic,      // words with at least one mora and a "phoneme" attribute (the Japanese row)
};

struct RowWord {
  juce::XmlElement* word = nullptr;
  juce::XmlElement* phrase = nullptr;  // the acoustic phrase holding the word
  int phraseIndex = 0;                 // of that phrase among the root's acoustic phrases
  int moraCount = 0;                   // morae of its pronunciation (none for English notation)
  std::int64_t boundary = -1;          // word boundary index before it; -1 when first in its phrase
  std::int64_t firstItemPosition = 0;
  std::int64_t firstMoraIndex = 0;
  int accentPhrase = 0;  // accent-phrase number over the sentence, from 0
};

struct AccentRowIndex {
  RowWords kind = RowWords::moraic;
  std::vector<juce::XmlElement*> phrases;  // the root's acoustic phrases in order
  std::vector<bool> phraseHasShownWord;    // per phrase
  std::vector<RowWord> words;              // the shown words in order
  std::int64_t moraCount = 0;
  std::int64_t boundaryCount = 0;

  const RowWord* findWordAtBoundary(std::uint64_t boundary) const;
  // The word holding the mora at an item position; null for a pause
  // position or a position beyond the sentence.
  const RowWord* findWordAtItemPosition(std::uint64_t position) const;
  const RowWord* findWordAtMoraIndex(std::int64_t moraIndex) const;
  // The acoustic phrase that the pause mark with this index follows; -1
  // when the row has no such pause mark.
  int findPhraseBeforePause(std::uint64_t pause) const;
  // The words of one accent phrase, in order.
  std::vector<const RowWord*> getAccentPhrase(int accentPhrase) const;
};

AccentRowIndex indexAccentRow(juce::XmlElement& root, RowWords kind);

// True when the word's "chain" says it continues the accent phrase of the
// word before it (any text but empty and "0").
bool continuesAccentPhrase(const juce::XmlElement& word);

}  // namespace loquen
