#pragma once

// Cuts the words of a French sentence into token words (one written word
// each, with its id from the word-id table and its token list) and mark
// words (punctuation, white space and other non-word text). Apostrophes
// stay inside words (elided forms are resolved token by token when the
// word is pronounced), listed multi-byte letters belong to words, and the
// white space between words becomes mark words of its own. Words the input
// delimited itself are left alone. A piece no look-up finds gets the id of
// "_OOV_".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "text_analyzer/common/word_pieces.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/text/string_converter.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {

class FrenchWordSeparator {
 public:
  using PieceList = WordPieceList;

  // All three are borrowed and must outlive the separator.
  FrenchWordSeparator(const IStringIdMapper& wordIds, const StringConverter& lower,
                      const std::vector<std::string>& multibyteLetters);
  virtual ~FrenchWordSeparator() = default;

  // Separates every word of the document in place; always true.
  bool Separate(StructuredText& text);

 private:
  void LookUpPieces(PieceList& pieces) const;
  static void MoveTrailingCharacters(PieceList& pieces);
  void SplitAlphanumericRuns(PieceList& pieces) const;
  uint64_t LookUpToken(const std::string& text) const;
  size_t BuildWords(StructuredText& text, size_t index, const PieceList& pieces);
  size_t InsertPiece(StructuredText& text, size_t index, const std::string& pieceText, uint64_t id, bool asMark);
  StructuredTextWord& InsertWord(StructuredText& text, size_t index, const std::string& wordText, bool isMark);
  size_t CharSize(const std::string& text, size_t position) const;

  const IStringIdMapper& wordIds_;
  const StringConverter& lower_;
  const std::vector<std::string>& multibyteLetters_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
