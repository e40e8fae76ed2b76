#pragma once

// The syllable ends of one written English word, one entry per byte (not
// 0 where a syllable ends after that byte): from a dictionary's "SYLLABLE"
// attribute (1-based positions of each syllable's last byte in the word as
// the character replacer leaves it, "|" between them) or from the letter
// syllable classifier, mapped back through the character replacements.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/table/string_id_mapper.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/char_replacer.h"
#include "math/crfpp/crf_classifier.h"

namespace plloquen2 {

// The dictionary answer; false when the word is not held, has no usable
// "SYLLABLE" (the first candidate with one decides) or the replaced word
// is empty. std::invalid_argument / std::out_of_range of std::stoi for a
// piece such as a lone "-".
bool GetSyllableBoundariesFromDictionary(const WordDictionary& dictionary, const CharReplacer& replacer,
                                         const IStringIdMapper& wordIds, const std::string& word,
                                         std::vector<uint64_t>& boundaries);

// The classifier answer (one row per byte of the replaced word); false for
// an unloaded classifier, an empty replaced word or a failed labelling.
// std::logic_error "EnglishTextAnalyzer::GetSyllableBoundaries() Crf
// classifier returned vector of invalid size." for a label count other
// than the byte count; the std::stoull errors for a label that is no
// number.
bool GetSyllableBoundariesFromClassifier(CrfClassifier& classifier, const CharReplacer& replacer,
                                         const std::string& word, std::vector<uint64_t>& boundaries);

// The whole search: user dictionary, system dictionary, both again with the
// word lower-cased, then the classifier on the lower-cased word. False when
// no source answers; no exception leaves it.
bool SeparateSyllables(const WordDictionary& userDictionary, const WordDictionary& systemDictionary,
                       CrfClassifier& classifier, const CharReplacer& replacer, const IStringIdMapper& wordIds,
                       const std::string& word, std::vector<uint64_t>& boundaries);

}  // namespace plloquen2
