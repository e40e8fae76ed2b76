#pragma once

// Cuts every word of a Mandarin sentence that the input did not delimit
// into alternating runs of word characters and of mark characters (every
// other character, white space included). It does not segment the Chinese
// text itself: the pronunciation stage does that. Words the input delimited
// stay whole and are only classified.

#include <string>
#include <string_view>

#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {

class MandarinWordSeparator {
 public:
  // A word character is one the character symbols know and the mark
  // symbols do not. Both tables are borrowed and must outlive the separator.
  MandarinWordSeparator(const IStringIdMapper& characterSymbols, const IStringIdMapper& markSymbols);
  virtual ~MandarinWordSeparator() = default;

  // Separates every word in place; always true.
  bool Separate(StructuredText& text);

 private:
  bool IsWordCharacter(std::string_view character) const;
  bool HasKnownCharacter(const std::string& text) const;
  // Inserts a word with the text before the word at index, copying that
  // word's attributes; returns the index after the new word.
  static size_t Emit(StructuredText& text, size_t index, const std::string& runText, bool isMark);

  const IStringIdMapper& characterSymbols_;
  const IStringIdMapper& markSymbols_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
