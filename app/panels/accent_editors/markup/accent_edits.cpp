/*
 * Changes accent letters and phrase links in sentence markup, text in and text out, keeping no
 * state between calls. The edits share editMarkup: it parses the text, indexes the row, lets a
 * lambda change attributes of the parsed tree through the index, and writes the tree back. A
 * lambda that answers false yields an empty text, so its answer must be true exactly when the tree
 * changed. Boundary, nucleus and single-mora edits take row positions, while the reset works on
 * mora indexes, which skip the pauses.
 */
#include "panels/accent_editors/markup/accent_edits.h"

#include <algorithm>

#include "constants/tree_identifiers.h"
#include "panels/accent_editors/markup/accent_row_index.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

// Parses the markup, indexes the Japanese row over it and runs `edit`,
// which answers whether it changed the tree; the changed tree as text, or
// an empty text.
template <class Edit>
juce::String editMarkup(const juce::String& markup, Edit&& edit) {
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  // The index refers to elements of the parsed tree, so root has to outlive it and the edit.
  const AccentRowIndex index = indexAccentRow(*root, RowWords::moraic);
  if (!edit(index)) return {};
  return PlmlUtilities::toMarkupString(*root);
}

// A missing attribute counts as different from any value: splitting before a word without "chain"
// writes "0" and reports a change. The comparison is case-sensitive, so "H" replaced by "h" is a
// change too.
bool setIfChanged(juce::XmlElement& word, const juce::Identifier& name, const juce::String& value) {
  if (word.hasAttribute(name) && word.getStringAttribute(name) == value) return false;
  word.setAttribute(name, value);
  return true;
}

juce::String repeated(char letter, int count) { return juce::String::repeatedString(juce::String::charToString(letter), count); }

AccentLevel levelOfLetter(juce::juce_wchar letter) {
  if (letter == 'h' || letter == 'H') return AccentLevels::high;
  if (letter == 'l' || letter == 'L') return AccentLevels::low;
  return AccentLevels::none;
}

}  // namespace

juce::String setAccentPhraseBoundaryInMarkup(const juce::String& markup, std::uint64_t boundary, bool join) {
  return editMarkup(markup, [&](const AccentRowIndex& index) {
    const RowWord* word = index.findWordAtBoundary(boundary);
    return word != nullptr && setIfChanged(*word->word, MarkupIds::chain, join ? "1" : "0");
  });
}

// Rewrites "hl" for every word of the phrase, since moving the nucleus can alter morae in all of
// them. Example: words of 2 and 3 morae start at item positions 4 and 6, and the nucleus is set at
// 7. The first word ends before it and gets "lh"; in the second the nucleus is mora 1, giving
// "hhl". With the nucleus at 4 they become "hl" and "lll".
juce::String setNucleusInMarkup(const juce::String& markup, std::uint64_t position) {
  return editMarkup(markup, [&](const AccentRowIndex& index) {
    const RowWord* target = index.findWordAtItemPosition(position);
    if (target == nullptr) return false;  // a pause position or beyond the sentence
    const auto phrase = index.getAccentPhrase(target->accentPhrase);
    const std::int64_t d = static_cast<std::int64_t>(position);
    const std::int64_t start = phrase.front()->firstItemPosition;
    bool changed = false;
    for (const RowWord* word : phrase) {
      const std::int64_t a = word->firstItemPosition;
      const int c = word->moraCount;
      juce::String letters;
      // The word lies wholly before the nucleus: all high, except that the phrase's first mora is
      // low.
      if (d >= a + c) {
        letters = juce::String(a == start ? "l" : "h") + repeated('h', c - 1);
      } else if (d < a) {
        letters = repeated('l', c);
      } else {
        const int nucleus = static_cast<int>(d - a);
        letters = repeated('h', nucleus + 1) + repeated('l', c - nucleus - 1);
        // The phrase's first mora drops to low only when the nucleus comes later in this word; in
        // a 3-mora word with nucleus 1, "hhl" becomes "lhl".
        if (a == start && d > a) letters = "l" + letters.substring(1);
      }
      // setIfChanged stands on the left so that it runs for each word; after the || it would be
      // skipped once one word had changed.
      changed = setIfChanged(*word->word, MarkupIds::hl, letters) || changed;
    }
    return changed;
  });
}

juce::String setMoraLevelInMarkup(const juce::String& markup, std::uint64_t position, AccentLevel level) {
  return editMarkup(markup, [&](const AccentRowIndex& index) {
    const RowWord* target = index.findWordAtItemPosition(position);
    if (target == nullptr) return false;
    // Offset of the mora within its word, counted from 0.
    const int j = static_cast<int>(static_cast<std::int64_t>(position) - target->firstItemPosition);
    juce::String letters = target->word->getStringAttribute(MarkupIds::hl);
    // A word whose "hl" is shorter than its morae reads "l" for the missing letters.
    if (letters.length() <= j) letters += repeated('l', j + 1 - letters.length());
    // Only letter j is replaced, and the others keep their case. For "h" with j = 2 the padding
    // gives "hll", and setting high then gives "hlh".
    letters = letters.substring(0, j) + (level == AccentLevels::high ? "h" : "l") + letters.substring(j + 1);
    return setIfChanged(*target->word, MarkupIds::hl, letters);
  });
}

juce::String resetAccentInMarkup(const juce::String& markup, AccentResetScope scope, int moraIndex,
                                 const std::vector<AccentLevel>& defaults) {
  return editMarkup(markup, [&](const AccentRowIndex& index) {
    // The scope becomes a half-open range of mora indexes, begin included and end not; the
    // sentence scope takes the whole row and never looks at moraIndex. A word whose first mora is
    // 3 and that has 2 morae gives 3 to 5.
    std::int64_t begin = 0, end = index.moraCount;
    if (scope != AccentResetScopes::sentence) {
      const RowWord* entry = index.findWordAtMoraIndex(moraIndex);
      if (entry == nullptr) return false;
      if (scope == AccentResetScopes::mora) {
        begin = moraIndex;
        end = moraIndex + 1;
      } else if (scope == AccentResetScopes::word) {
        begin = entry->firstMoraIndex;
        end = entry->firstMoraIndex + entry->moraCount;
      } else {
        const auto phrase = index.getAccentPhrase(entry->accentPhrase);
        begin = phrase.front()->firstMoraIndex;
        end = phrase.back()->firstMoraIndex + phrase.back()->moraCount;
      }
    }
    bool changed = false;
    for (const RowWord& entry : index.words) {
      const std::int64_t first = entry.firstMoraIndex;
      // Skips words that do not overlap the range; a word partly inside it is rebuilt whole, its
      // outside letters copied from the old value.
      if (first + entry.moraCount <= begin || first >= end) continue;
      const juce::String old = entry.word->getStringAttribute(MarkupIds::hl);
      juce::String letters;
      for (int j = 0; j < entry.moraCount; ++j) {
        juce::juce_wchar letter = j < old.length() ? old[j] : 'l';
        const std::int64_t mora = first + j;
        // Morae beyond the end of defaults keep their letter, so a list shorter than the row is
        // accepted.
        if (mora >= begin && mora < end && mora < static_cast<std::int64_t>(defaults.size())) {
          const AccentLevel level = defaults[static_cast<size_t>(mora)];
          if (level != AccentLevels::none) {
            const juce::juce_wchar wanted = level == AccentLevels::high ? 'h' : 'l';
            if (juce::CharacterFunctions::toLowerCase(letter) != wanted) letter = wanted;
          }
        }
        letters += juce::String::charToString(letter);
      }
      // The new text has exactly one letter per mora, so a shorter "hl" is filled with "l" and a
      // longer one cut, which counts as a change even if no level was reset: "h" on a 3-mora word
      // can become "hll".
      if (letters != old) {
        entry.word->setAttribute(MarkupIds::hl, letters);
        changed = true;
      }
    }
    return changed;
  });
}

// Uses the same moraic index as the edits, so entry n here belongs to mora index n in
// resetAccentInMarkup as long as both texts show the same words. A missing letter is recorded as
// none, not low, which makes a reset leave that mora as it is.
std::vector<AccentLevel> defaultLevelsFromMarkup(const juce::XmlElement& root) {
  // The index only reads the tree here.
  const AccentRowIndex index = indexAccentRow(const_cast<juce::XmlElement&>(root), RowWords::moraic);
  std::vector<AccentLevel> levels;
  levels.reserve(static_cast<size_t>(index.moraCount));
  for (const RowWord& entry : index.words) {
    const juce::String letters = entry.word->getStringAttribute(MarkupIds::hl);
    for (int j = 0; j < entry.moraCount; ++j)
      levels.push_back(j < letters.length() ? levelOfLetter(letters[j]) : AccentLevels::none);
  }
  return levels;
}

}  // namespace loquen
