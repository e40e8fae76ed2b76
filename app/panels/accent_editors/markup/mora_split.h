#pragma once

// The morae of a Japanese pronunciation. A word's "pronunciation" is
// katakana; users also type hiragana, half-width kana, hyphens for the long
// vowel and an apostrophe after the accent nucleus. splitIntoMorae first
// brings all of that to full-width katakana (normalisePronunciationKana),
// then scans it into morae: one kana, or a kana with the small kana that
// join it (キャ, フィェ), or a kana made voiced by a following spacing mark
// (カ゛ gives ガ), each possibly followed by the accent mark U+2019.
// Characters that make no mora are skipped and clear `valid`.
//
// Both functions are pure; the input is UTF-8 up to its first NUL.

#include <string>
#include <vector>

namespace loquen::PronunciationParsers {

struct MoraSplit {
  // UTF-8, in order; each one to three katakana and maybe a trailing U+2019.
  std::vector<std::string> morae;
  // False when the scan skipped a character.
  bool valid = true;
};

MoraSplit splitIntoMorae(const char* pronunciation);
inline MoraSplit splitIntoMorae(const std::string& pronunciation) { return splitIntoMorae(pronunciation.c_str()); }

// Hyphens become ー, hiragana and half-width katakana full-width katakana,
// combining voicing marks spacing ones; the rest is copied. Stops at the
// first sequence that is not well-formed UTF-8.
std::string normalisePronunciationKana(const char* pronunciation);

}  // namespace loquen::PronunciationParsers
