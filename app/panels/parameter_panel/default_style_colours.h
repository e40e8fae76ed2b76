#pragma once

// The twelve colours of styles whose voice names no colour of its own, by
// style number. Style 12 and beyond have no entry: each user of the table
// picks its own fallback.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>

namespace loquen {

inline constexpr std::size_t kDefaultStyleColourCount = 12;

// All opaque; the table is a constant, ready before any component exists.
const std::array<juce::Colour, kDefaultStyleColourCount>& defaultStyleColours();

}  // namespace loquen
