#pragma once

// How the sentence table reads what is typed into its cells: a time in
// seconds (an optional sign, digits, an optional point and digits, blanks
// around it; nothing else), and whether a text is only blanks. Blanks are
// the C library's wide white space and the ideographic space U+3000.

#include <juce_core/juce_core.h>

#include <optional>

namespace loquen::UtteranceListPanelImpl {

bool isBlankCharacter(juce::juce_wchar character);
// The seconds of `text`; none when it is no such number or when its ticks
// (27,000,000 a second) would not fit a signed 64-bit count.
std::optional<double> parseSeconds(const juce::String& text);
// True for the empty text and for a text of blanks only.
bool isBlank(const juce::String& text);

}  // namespace loquen::UtteranceListPanelImpl
