#pragma once

// Builds the French language data: "dict.bin" (version 1.0, settings, word
// ids, the lexicon as the system dictionary, the letter-to-sound
// transducer) and "ssep.bin" (a one-column character CRF with hand
// weights that marks syllable ends by the V-CV and VC-CV rules, keeping
// an obstruent and a liquid together).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "text_analyzer/fr_FR/french_unknown_word_analyzer.h"

namespace plloquen2::french_data {

// One grapheme rule: the written letters (bytes; "<l>" is the liaison
// marker), the phonemes they stand for (empty: silent) and what must come
// next: "" anything, "V" a vowel letter, "C" a consonant letter or the end,
// "#" the end of the word (or the liaison marker), "+" another letter, "K" a
// consonant letter (not the end); and what must come before: "" anything,
// "^" the word start, "V" a vowel sound, "VC" a vowel sound and then one
// consonant sound that opens a syllable (the e of "rappeler" after "rapp").
struct GraphemeRule {
  std::string letters;
  std::vector<std::string> phonemes;
  std::string context;
  std::string before;
};

// Lines "letters<TAB>phonemes[<TAB>context[<TAB>before]]", phonemes
// comma-separated or "-" for none, context "*" for anything when a before
// field follows; "#" starts a comment line. Throws std::runtime_error naming
// the line for a malformed one.
std::vector<GraphemeRule> ParseGraphemeRules(const std::string& text, const std::string& origin);

// Compiles the rules into the transducer and its symbol table. Every path
// spells a pronunciation whose syllables hold one vowel each (a consonant
// between vowels starts the next syllable, a second one closes the
// previous unless it is a liquid); each rule costs 1, so longer matches win.
void CompileGraphemeRules(const std::vector<GraphemeRule>& rules, const std::vector<std::string>& vowels,
                          FrenchUnknownWordAnalyzer& analyzer);

// The whole dict.bin; the lexicon is in the user-dictionary text form.
void WriteFrenchDict(IOutputStream& stream, const Configuration& settings, const std::string& lexicon,
                     const std::vector<GraphemeRule>& rules, uint16_t major = 1, uint16_t minor = 0);

// The syllable model.
void WriteSyllableModel(IOutputStream& stream);

std::string ReadTextFile(const std::string& path);

}  // namespace plloquen2::french_data
