/*
 * Numbers the words of a sentence tree as one accent row shows them, in a single pass that gives
 * each shown word its boundary, item, mora and accent-phrase numbers. The lookups then scan those
 * entries from the front, so they and the row agree on every number. Entries point into the tree,
 * and lookup results point into the index, so both must outlive their use.
 */
#include "panels/accent_editors/markup/accent_row_index.h"

#include "constants/tree_identifiers.h"
#include "panels/accent_editors/markup/mora_split.h"

namespace loquen {

// A missing attribute reads as an empty string, so a word without one starts an accent phrase.
bool continuesAccentPhrase(const juce::XmlElement& word) {
  const juce::String chain = word.getStringAttribute(MarkupIds::chain);
  return chain.isNotEmpty() && chain != "0";
}

AccentRowIndex indexAccentRow(juce::XmlElement& root, RowWords kind) {
  AccentRowIndex index;
  index.kind = kind;
  std::int64_t itemPosition = 0;
  int accentPhrase = -1;
  for (auto* phrase : root.getChildWithTagNameIterator(MarkupIds::acousticPhrase)) {
    const int phraseIndex = static_cast<int>(index.phrases.size());
    index.phrases.push_back(phrase);
    bool shownBefore = false;
    for (auto* word : phrase->getChildWithTagNameIterator(MarkupIds::word)) {
      const juce::String pronunciation = word->getStringAttribute(MarkupIds::pronunciation);
      if (pronunciation.isEmpty()) continue;
      const int morae =
          static_cast<int>(PronunciationParsers::splitIntoMorae(pronunciation.toRawUTF8()).morae.size());
      // Skipping comes before any counter moves, so a hidden word takes no boundary or position.
      if (kind == RowWords::moraic && (morae == 0 || !word->hasAttribute(MarkupIds::phoneme))) continue;
      RowWord entry;
      entry.word = word;
      entry.phrase = phrase;
      entry.phraseIndex = phraseIndex;
      entry.moraCount = morae;
      entry.boundary = shownBefore ? index.boundaryCount++ : -1;
      // With words of 2 and 1 morae, then a phrase with one of 3, the item positions are 0, 2 and
      // 4 (3 is the pause mark) and the mora indexes 0, 2 and 3.
      entry.firstItemPosition = itemPosition;
      entry.firstMoraIndex = index.moraCount;
      // The first shown word of an acoustic phrase ignores its chain, so no accent phrase crosses
      // a pause.
      if (!shownBefore || !continuesAccentPhrase(*word)) ++accentPhrase;
      entry.accentPhrase = accentPhrase;
      index.words.push_back(entry);
      itemPosition += morae;
      index.moraCount += morae;
      shownBefore = true;
    }
    index.phraseHasShownWord.push_back(shownBefore);
    if (shownBefore) ++itemPosition;  // the pause mark after the phrase
  }
  return index;
}

const RowWord* AccentRowIndex::findWordAtBoundary(std::uint64_t boundary) const {
  for (const auto& entry : words)
    if (entry.boundary >= 0 && static_cast<std::uint64_t>(entry.boundary) == boundary) return &entry;
  return nullptr;
}

// A word without morae covers an empty range and is never returned here.
const RowWord* AccentRowIndex::findWordAtItemPosition(std::uint64_t position) const {
  for (const auto& entry : words) {
    const auto first = static_cast<std::uint64_t>(entry.firstItemPosition);
    if (position >= first && position < first + static_cast<std::uint64_t>(entry.moraCount)) return &entry;
  }
  return nullptr;
}

const RowWord* AccentRowIndex::findWordAtMoraIndex(std::int64_t moraIndex) const {
  for (const auto& entry : words)
    if (moraIndex >= entry.firstMoraIndex && moraIndex < entry.firstMoraIndex + entry.moraCount) return &entry;
  return nullptr;
}

int AccentRowIndex::findPhraseBeforePause(std::uint64_t pause) const {
  std::uint64_t count = 0;
  // Written as i + 1 so that an empty list does not wrap below zero.
  for (size_t i = 0; i + 1 < phrases.size(); ++i) {
    if (kind == RowWords::moraic && !phraseHasShownWord[i]) continue;
    if (count++ == pause) return static_cast<int>(i);
  }
  return -1;
}

std::vector<const RowWord*> AccentRowIndex::getAccentPhrase(int accentPhrase) const {
  std::vector<const RowWord*> phrase;
  for (const auto& entry : words)
    if (entry.accentPhrase == accentPhrase) phrase.push_back(&entry);
  return phrase;
}

}  // namespace loquen
