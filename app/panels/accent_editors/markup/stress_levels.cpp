/*
 * Converts between the stress digits inside a pronunciation's syllables and numeric levels,
 * leaving all other text alone.
 */
#include "panels/accent_editors/markup/stress_levels.h"

namespace loquen {

int stressLevelOfSyllable(const juce::String& syllable) {
  if (syllable.containsChar('1')) return StressLevels::primary;
  if (syllable.containsChar('2')) return StressLevels::secondary;
  if (syllable.containsChar('0')) return StressLevels::unstressed;
  return StressLevels::none;
}

juce::juce_wchar stressDigitOfLevel(int level) {
  if (level == StressLevels::primary) return '1';
  if (level == StressLevels::secondary) return '2';
  // `none` ends up here too, so callers must filter it out where the stress should stay.
  return '0';
}

juce::String writeStressLevel(const juce::String& syllable, int level) {
  const juce::String digit = juce::String::charToString(stressDigitOfLevel(level));
  juce::String out;
  // A syllable without digits comes back unchanged; none is added.
  for (const auto c : syllable) out += (c == '0' || c == '1' || c == '2') ? digit : juce::String::charToString(c);
  return out;
}

juce::StringArray syllablesOf(const juce::String& pronunciation) {
  if (pronunciation.isEmpty()) return {};
  // Adjacent bars give an empty syllable, so joining with "|" restores the text.
  return juce::StringArray::fromTokens(pronunciation, "|", "");
}

}  // namespace loquen
