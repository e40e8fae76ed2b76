#pragma once

// Pauses in sentence markup. A pause is no element of its own: the
// synthesiser pauses between two acoustic phrases, so inserting a pause
// splits an acoustic phrase before a word, and deleting one merges an
// acoustic phrase with the one after it. Both take the markup text and give
// the changed markup, or an empty text when the markup does not parse or
// has no such boundary or pause; the caller stores a non-empty result that
// differs from what it has.
//
// The indexes are those of the row that asks (accent_row_index.h): word
// boundaries and pause marks counted over the words that row shows.

#include <juce_core/juce_core.h>

#include <cstdint>

#include "panels/accent_editors/markup/accent_row_index.h"

namespace loquen {

// Splits the acoustic phrase before the word of boundary `boundary`: that
// word and every node after it go into a new acoustic phrase (without
// attributes) right after the first; unshown words and text between the
// word before and this one stay at the end of the first phrase.
juce::String insertPauseIntoMarkup(const juce::String& markup, std::uint64_t boundary,
                                   RowWords words = RowWords::pronounced);

// Moves the children of the acoustic phrase after pause `pause` to the end
// of the phrase before it, which keeps its attributes, and removes the
// emptied phrase. For the Japanese row a pause mark may stand for phrases
// without a shown word as well; they are merged too, up to and including the
// next phrase with a shown word, so that the mark goes away.
juce::String deletePauseFromMarkup(const juce::String& markup, std::uint64_t pause,
                                   RowWords words = RowWords::pronounced);

}  // namespace loquen
