#pragma once

// The decoder of the "Metadata" text of a foreign speech unit: the analysis
// of the sentence stored as base64 chunks of binary word records, turned
// into the engine's tagged text (acoustic phrases holding words with their
// attributes), which the track's text analyser reads as its input.
//
// Layout, from the outside in: chunks separated by ";", each the base64 of
// a byte string; the byte string holds lines separated by NUL; a line holds
// at least 7 fields separated by 0x01; a field may hold sub-values
// separated by 0x02. Chunk 0 is the base analysis, chunk 1 the edited one;
// later chunks are checked and otherwise ignored.
//
// A line whose field 1 has one sub-value is one word whose fields are
// picked by the line's field count (FieldLayout); k sub-values make k words
// of the ten-field layout, the words after the first chained to the one
// before. A multi-word line with fewer than 10 fields, or with fewer
// sub-values in fields 2, 3, 6 to 9 than in field 1, is refused; so is a
// number field that is not empty and holds no number, and a field that is
// not UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plsynthesisdata {

// One word of the analysis.
struct WordRecord {
  std::string surface;        // the word's text
  std::string pronunciation;  // "pronunciation"
  std::string phoneme;        // "phoneme"
  std::string accent;         // "hl"
  uint64_t question = 0;      // "is_question" = "1" when 1
  uint64_t exclamation = 0;   // "is_exclamation" = "1" when 1
  uint64_t leader = 0;        // "is_leader" = "1" when 1
  bool chained = false;       // "chain" "1" or "0"
};

// The pieces between delimiters; with dropEmpty the empty ones are left
// out. An empty text, or one ending in the delimiter, ends with one empty
// piece in both modes.
std::vector<std::string> SplitText(std::string_view text, char delimiter, bool dropEmpty);

// The bytes of standard base64 ("=" padding), read up to the first "=" or
// the first character outside the alphabet; a final single character gives
// nothing.
std::string DecodeBase64(std::string_view text);

// The tagged text of one chunk's records: 0 with the text, 5 without
// records. Every word carries "chain", "hl", "phoneme" and "pronunciation"
// (also when empty) and the flags that are 1; a word whose phoneme is
// "pau" ends its acoustic phrase; an empty last word, then an empty first
// word, is removed. Texts and values are escaped, so a surface cannot add
// markup.
int BuildTaggedText(const std::vector<WordRecord>& records, std::string& taggedText);

// 0 with the edited and the base tagged text; 5 when the text cannot be
// decoded (the outputs are then not to be used).
int DecodeMetadata(std::string_view text, std::string& edited, std::string& base);

}  // namespace plsynthesisdata
