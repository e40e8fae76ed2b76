#pragma once

// The pronunciation text of the French front end: syllables separated by
// "|", phoneme names inside a syllable separated by ",", white space around
// a name ignored. An empty syllable piece gives a syllable without
// phonemes; a name that is empty after trimming makes the text invalid.

#include <functional>
#include <string>

#include "foundation/structured_text/structured_text.h"

namespace plloquen2 {

// Appends the syllables of the text to the word, each phoneme typed by
// typeOf(name). False at the first empty name: the syllables completed
// before it stay, the one being read is dropped.
bool AppendPronunciationSyllables(const std::string& pronunciation, StructuredTextWord& word,
                                  const std::function<std::string(const std::string&)>& typeOf);

}  // namespace plloquen2
