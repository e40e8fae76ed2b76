#pragma once

// Writes the Korean "dict.bin" container: the format version 1.0, the
// settings, the vocabulary of the headwords and the system dictionary of
// their readings.

#include <string>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"

namespace plloquen2::korean_data {

// A headword and its reading (a Hangul spelling, or phonemes "p,a|p,a").
using WordEntry = std::pair<std::string, std::string>;

// The entries of a word list: one "headword<TAB>reading" a line; empty
// lines and lines beginning with "#" are skipped. Throws
// std::runtime_error naming the line for a line without a tab or with an
// empty side, and for a file that cannot be read.
std::vector<WordEntry> ReadWordList(const std::string& path);
std::vector<WordEntry> ParseWordList(const std::string& text, const std::string& origin);

// The whole container; a headword given twice keeps both readings in order.
void WriteKoreanDict(IOutputStream& stream, const Configuration& settings, const std::vector<WordEntry>& words,
                     uint16_t major = 1, uint16_t minor = 0);

}  // namespace plloquen2::korean_data
