#pragma once

// The pronunciation row's display units, read from a parsed sentence markup
// apart from the row's components: which markup elements each unit stands
// for, how many phonemes it has, the texts of its character labels, its
// pronunciation label, and where its parts go on the time axis.
//
// Three forms: a word item (one word with a pronunciation and at least one
// phoneme), a silent item (consecutive words without either, such as
// punctuation) and a pause item (the pause that ends an acoustic phrase,
// with the silent words just before it, if any).

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>
#include <vector>

namespace loquen {

struct PronItem {
  // Not owned, into the parsed markup: the word; every word of a silent
  // item; a pause item's silent words followed by its "acoustic_phrase".
  std::vector<juce::XmlElement*> elements;
  int phonemeCount = 0;          // phonemes of a word item, 0 silent, 1 pause
  juce::StringArray characters;  // one label text per character pair
  bool hasLabel = false;         // a pronunciation label (word and pause items)
  juce::String labelText;
  int wordIndex = -1;  // the word's position in document order (word items)

  bool isWordItem() const;
  bool isSilentItem() const { return phonemeCount == 0; }
  bool isPauseItem() const;
  // A splitter after every character but the last, of word items only.
  int numSplitters() const { return isWordItem() ? std::max(characters.size() - 1, 0) : 0; }
  bool hasJoiner() const { return isWordItem(); }
};

// The items of a markup root in time order. Every pause label reads
// `pauseText` except the last of the sentence, which reads `sentenceEndText`
// when `isPauseText` holds for it.
std::vector<PronItem> pronItemsOfMarkup(juce::XmlElement& root, const juce::String& pauseText,
                                        const juce::String& sentenceEndText,
                                        const std::function<bool(const juce::String&)>& isPauseText);

// The trimmed "pronunciation" of every word of every acoustic phrase, in
// document order.
juce::StringArray wordPronunciations(const juce::XmlElement& root);

// The pronunciations the analyser gives the words when none is prescribed:
// `analyse` gets the inner markup of a copy without pronunciations and
// phonemes (never called for an empty one) and returns its markup. Without
// a usable result the current pronunciations (nothing shows as edited);
// with a different number of words an empty list (everything shows as
// edited).
juce::StringArray defaultPronunciations(const juce::XmlElement& root,
                                        const std::function<juce::String(const juce::String&)>& analyse);

// Where one item's parts go; unset members keep their old bounds.
struct PronItemBounds {
  bool placed = false;
  std::vector<juce::Rectangle<int>> characters;
  std::vector<juce::Rectangle<int>> splitters;
  std::optional<juce::Rectangle<int>> label;
  std::optional<juce::Rectangle<int>> joiner;
};

// The layout of the items on the state timing `stateEnds` (five entries per
// phoneme, the first five the leading silence) in a row `height` high;
// `x` is the time axis. Layout stops at the first item the timing is too
// short for.
std::vector<PronItemBounds> layoutPronItems(const std::vector<PronItem>& items, const std::vector<int64_t>& stateEnds,
                                            const std::function<int(int64_t)>& x, int height, int characterMargin);

}  // namespace loquen
