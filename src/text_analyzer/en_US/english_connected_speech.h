#pragma once

// The connected-speech steps of English that act on phonemes at and
// across word ends: non-rhotic rewrites of word-final phonemes before a
// non-vowel, flapping of t and d by a context table, and, when the spoken
// phonemes were given, linking-off and flaps copied from them.

#include <map>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "text_analyzer/common/word_boundary_estimator.h"

namespace plloquen2 {

struct NonRhoticLinkingRule {
  std::vector<std::string> pattern;                 // at least one name; the last is the map key
  std::vector<StructuredTextPhoneme> replacement;   // never longer than the pattern
};
// Rules by the last name of their pattern, each list longest pattern first.
using NonRhoticLinkingRules = std::map<std::string, std::vector<NonRhoticLinkingRule>>;

// The names of a "," list, trimmed, empty ones left out; true when any remain.
bool SplitPhonemeList(const std::string& text, std::vector<std::string>& names);
// "NON_RHOTIC_LINKING_RULES" (rows "pattern:replacement" separated by ";",
// "<null>" for no phonemes) with the types from "VOWELS"; true without
// the key. False for a bad row, an empty vowel list or a replacement
// longer than its pattern (the rules made so far stay).
bool LoadNonRhoticLinkingRules(const Configuration& configuration, NonRhoticLinkingRules& rules);

// The first phoneme of the next token word in the same acoustic phrase.
StructuredTextPhoneme* GetNextPhonemeInAcousticPhrase(StructuredText& text, size_t index);
bool ApplyNonRhoticLinkingRules(const NonRhoticLinkingRules& rules, StructuredText& text);
// std::invalid_argument / std::out_of_range of std::stoull for an
// unreadable "_stress_accent".
void ApplyFlapping(StructuredText& text);
bool IsFlappedForm(const std::string& plain, const std::string& other);
void GetPhonemeNames(const StructuredTextWord& word, std::vector<std::string>& names);
// std::logic_error "ReflectLinkingOff() Numbers of words are different."
void ReflectLinkingOff(const WordBoundaryEstimator::Result& result, StructuredText& text);
// std::logic_error "ReflectFlapping() Numbers of words are different." or
// "ReflectFlapping() Failed to reflect phoneme list to word."
void ReflectFlapping(const WordBoundaryEstimator::Result& result, StructuredText& text);

}  // namespace plloquen2
