#pragma once

// The vocabulary of phoneme-keyed edits: the phoneme sequence of analysed
// markup (which gives every phoneme its index), the position:value lists of
// edited durations and curves, and the seconds list of original durations.
//
// A phoneme position is the phoneme index plus the fraction inside it, in
// thousandths of a phoneme. In a list, items are separated by ","; each is
// a position in phonemes, ":" and a value; an item whose value is empty
// ("2.150:") marks a gap up to the next valued item.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace loquen {

using PositionValue = std::pair<int32_t, double>;

// "sil", the "phoneme" attributes of the words of every acoustic phrase
// split at "," and "|", "pau" between phrases, "sil"; empty for markup that
// is empty, does not parse or holds no phoneme.
juce::StringArray phonemesFromAnalysedMarkup(const juce::String& markup);

// Items "key:value": key / 1000 and the value with the given decimals (0:
// the shortest form of up to six significant digits); a value that is not
// finite leaves the item ending in ":".
juce::String formatTimeValueList(const std::vector<PositionValue>& items, int keyDecimals, int valueDecimals);

// Keys rounded to thousandths (halves up); items whose key falls outside 0
// to 2,147,483,647 are dropped; an item without a value reads NaN.
std::vector<PositionValue> parseTimeValueList(const juce::String& text);

// One tick count per item, floor(s x 27,000,000 + 0.5); an empty item gives
// the unset marker.
std::vector<int64_t> parseSecondsListToTicks(const juce::String& text);

}  // namespace loquen
