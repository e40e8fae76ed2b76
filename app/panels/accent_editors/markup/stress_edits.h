#pragma once

// The English stress row's edits on sentence markup, apart from the row's
// components and timing. The row holds one item per syllable of the
// sentence (the syllables of every word's "pronunciation", split at "|") and
// one phrase-end item after each acoustic phrase; the edits walk the markup
// with the same cursor, so item k is always the k-th syllable or phrase end.
// Each edit takes the markup and gives the changed markup, or an empty text
// when it does not parse or nothing changes.
//
// Inserters: one on the first syllable of every word with syllables that is
// not the first such word of its acoustic phrase, so that inserter k is word
// boundary k of the pause insertion (pause_edits.h with RowWords::pronounced).

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace loquen {

struct StressItem {
  bool phraseEnd = false;
  std::int64_t group = 0;  // the first item of the syllable's word; its own index for a phrase end
  int level = -1;          // the syllable's level (StressLevels); -1 for a phrase end
  int defaultLevel = -1;   // the analyser's level; -1 when unknown and for a phrase end
  bool inserter = false;   // a pause inserter stands before the syllable's word
  bool pauseLabel = false;  // a phrase end of every acoustic phrase but the last

  bool isChanged() const { return !phraseEnd && level >= 0 && defaultLevel >= 0 && level != defaultLevel; }
};

// Default levels: per "word" element of the sentence in document order, the
// levels of its syllables.
using StressDefaults = std::vector<std::vector<int>>;

std::vector<StressItem> stressItemsOfMarkup(const juce::XmlElement& root, const StressDefaults& defaults);

// The text the analyser is given for the defaults: every pronounced word's
// "pronunciation" moved into "phoneme" without its digits, the root's
// children written as the engine reads them.
juce::String stressAnalysisInput(const juce::String& markup);
// The levels the analyser's markup gives; empty when it does not parse.
StressDefaults stressDefaultsFromMarkup(const juce::String& analysedMarkup);

// Scope of a reset around an item: 0 the syllable, 1 its word, 2 the sentence.
namespace StressResetScopes {
inline constexpr int syllable = 0, word = 1, sentence = 2;
}
juce::String makeDefaultStressMarkup(const juce::String& markup, const std::vector<StressItem>& items,
                                     std::size_t clicked, int scope);

// A click on the item's label: plain sets primary stress (other primaries of
// the word become unstressed), Shift secondary (other secondaries of the word
// become unstressed), Ctrl cycles unstressed, primary, secondary, Ctrl+Shift
// the other way (no other syllable changes).
juce::String applyStressClick(const juce::String& markup, const std::vector<StressItem>& items, std::size_t clicked,
                              bool shift, bool ctrl);

// The default level written into every syllable with a known default whose
// item index satisfies `where` (the eraser's labels).
juce::String applyDefaultStressLevelsWhere(const juce::String& markup, const std::vector<StressItem>& items,
                                           const std::function<bool(std::size_t)>& where);

// The pause index of a pause label's item and the boundary index of an
// inserter's item (their counts before it); -1 when the item has none.
std::int64_t pauseIndexOfItem(const std::vector<StressItem>& items, std::size_t item);
std::int64_t boundaryIndexOfItem(const std::vector<StressItem>& items, std::size_t item);

}  // namespace loquen
