#pragma once

// The normal forms of dictionary representations: Japanese entries keep
// printable ASCII as its full-width forms, English entries keep full-width
// and typographic characters as plain ASCII. Both keep the file's special
// characters (quotes, backslashes, brackets, ";;;") out of a representation.

#include <juce_core/juce_core.h>

namespace loquen {

// U+0021 to U+007E become U+FF01 to U+FF5E; everything else, the space
// included, stays.
juce::String toFullWidth(const juce::String& text);

// U+FF01 to U+FF5E become ASCII except U+FF1C and U+FF3C (full-width "<" and
// "\"), typographic quotes become ' and ", U+3001 and U+3002 become "," and
// "."; then ";;;" is replaced by ";;" until none is left.
juce::String toHalfWidth(const juce::String& text);

}  // namespace loquen
