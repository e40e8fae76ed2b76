#pragma once

// The notation of English pronunciations: lower-case phoneme symbols, ','
// between the phonemes of a syllable, '|' between syllables and a stress
// digit (0, 1, 2) right after every vowel, as in "hh,ah0|l,ow1".
// parseEnglishPronunciation checks typed text against it and writes the
// normal form in every case: capitals lower-cased, blanks dropped, unknown
// characters skipped, a missing stress written as 0, a second vowel in one
// syllable moved into a syllable of its own; anything it had to mend clears
// `valid`.
//
// Vowels: aa ae ah ao aw ax axr ay eh ey ih iy ow oy uh uw.
// Consonants: b ch d dd dh f g hh jh k l m n ng p r s sh t th tt v w y z zh.

#include <string>

namespace loquen::PronunciationParsers {

struct EnglishPronunciationParse {
  bool valid = true;
  std::string text;  // the normal form, produced whatever `valid` says
};

EnglishPronunciationParse parseEnglishPronunciation(const std::string& text);

}  // namespace loquen::PronunciationParsers
