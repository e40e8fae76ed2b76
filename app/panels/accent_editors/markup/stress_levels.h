#pragma once

// Stress levels of English syllables as the markup writes them: the digits
// inside a syllable of a word's "pronunciation" ("hh,ah0|l,ow1"), "1"
// primary, "2" secondary, "0" unstressed.

#include <juce_core/juce_core.h>

namespace loquen {

namespace StressLevels {
inline constexpr int none = -1;  // the syllable has no stress digit
inline constexpr int unstressed = 0, secondary = 1, primary = 2;
}  // namespace StressLevels

// 2 when the text holds a "1", else 1 when it holds a "2", else 0 when it
// holds a "0", else -1.
int stressLevelOfSyllable(const juce::String& syllable);

// "1" for primary, "2" for secondary, "0" for any other level.
juce::juce_wchar stressDigitOfLevel(int level);

// Every "0", "1" and "2" of the syllable replaced by the level's digit.
juce::String writeStressLevel(const juce::String& syllable, int level);

// The syllables of a pronunciation (split at "|"); none for an empty one.
juce::StringArray syllablesOf(const juce::String& pronunciation);

}  // namespace loquen
