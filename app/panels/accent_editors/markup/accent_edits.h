#pragma once

// The Japanese accent edits on sentence markup. A word's "hl" holds one
// letter per mora, "h"/"H" high and "l"/"L" low; its "chain" says whether it
// continues the accent phrase of the word before ("1") or starts one ("0" or
// none); the first word of an acoustic phrase always starts one. Each edit
// takes the markup text and gives the changed markup, or an empty text when
// the markup does not parse, the position is not in the sentence or nothing
// changes. Edits write lower-case letters; a reset keeps an upper-case letter
// that already has the default level.
//
// Positions are those of the Japanese row (accent_row_index.h): item
// positions count the morae of the shown words plus one pause position after
// each acoustic phrase, mora indexes the morae alone, word boundaries the
// handles between shown words.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace loquen {

using AccentLevel = int;
namespace AccentLevels {
inline constexpr AccentLevel none = 0, low = 1, high = 2;
}

using AccentResetScope = int;
namespace AccentResetScopes {
inline constexpr AccentResetScope mora = 0, word = 1, phrase = 2, sentence = 3;
}

// Sets "chain" of the word after the boundary to "1" (join) or "0" (split).
juce::String setAccentPhraseBoundaryInMarkup(const juce::String& markup, std::uint64_t boundary, bool join);

// Makes the mora at `position` the nucleus of its accent phrase: the
// phrase's first mora low unless it is the nucleus, the morae from the
// second to the nucleus high, those after it low.
juce::String setNucleusInMarkup(const juce::String& markup, std::uint64_t position);

// Sets the letter of the mora at `position`: "h" for AccentLevels::high,
// "l" for any other level.
juce::String setMoraLevelInMarkup(const juce::String& markup, std::uint64_t position, AccentLevel level);

// Brings the morae of the scope around `moraIndex` (any index for the
// sentence) back to `defaults`, the levels by mora index that
// defaultLevelsFromMarkup read from the analyser's markup; a default of
// AccentLevels::none keeps the letter.
juce::String resetAccentInMarkup(const juce::String& markup, AccentResetScope scope, int moraIndex,
                                 const std::vector<AccentLevel>& defaults);

// One level per mora of the shown words, in mora-index order: high, low, or
// none for another letter or a missing one.
std::vector<AccentLevel> defaultLevelsFromMarkup(const juce::XmlElement& root);

}  // namespace loquen
