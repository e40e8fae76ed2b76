#pragma once

// Comma-separated number lists: "0.5,,1" reads as 0.5, NaN, 1. An empty item
// (a leading comma or two in a row) is NaN, an item that is no number reads
// as 0, a comma at the very end makes no further item.

#include <juce_core/juce_core.h>

namespace loquen {

juce::Array<double> parseNumberList(const juce::String& text);

}  // namespace loquen
