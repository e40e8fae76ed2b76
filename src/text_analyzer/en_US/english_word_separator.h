#pragma once

// Cuts the words of an English sentence into token words (one orthographic
// word each, with its id from the word-id table and its token list) and
// mark words (punctuation and other non-word text). White space between
// words disappears; words the input delimited itself are never split. A
// piece that no look-up finds gets the id of "_OOV_".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "text_analyzer/common/word_pieces.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/text/char_range.h"

namespace plloquen2 {

class EnglishWordSeparator {
 public:
  using PieceList = WordPieceList;

  // Both are borrowed and must outlive the separator.
  EnglishWordSeparator(const IStringIdMapper& wordIds, const ICharRange& charRange);
  virtual ~EnglishWordSeparator() = default;

  // Separates every word of the document in place; always true.
  bool Separate(StructuredText& text);

 private:
  void SplitAtLinkBreakMark(PieceList& pieces, const std::string& mark) const;
  void LookUpPieces(PieceList& pieces) const;
  static void MoveTrailingCharacters(PieceList& pieces, std::string_view set);
  static void JoinContractionSuffixes(PieceList& pieces);
  static bool IsContractionSuffix(std::string_view text);
  static void SplitAlphanumericRuns(PieceList& pieces);

  uint64_t LookUpGivenWord(const std::string& text) const;
  uint64_t LookUpToken(const std::string& text) const;

  // Inserts the pieces before the word at index; returns the index after
  // the last inserted word.
  size_t BuildWords(StructuredText& text, size_t index, const PieceList& pieces);
  size_t InsertPiece(StructuredText& text, size_t index, const std::string& pieceText, uint64_t id, bool asMark);
  bool InsertTrimmedWord(StructuredText& text, size_t index, const std::string& wordText, bool isMark);
  static bool RemoveAllOccurrences(std::string& text, const std::string& pattern);
  void AddTokens(StructuredTextWord& word, const std::string& wordText, uint64_t id, std::string_view separators) const;

  const IStringIdMapper& wordIds_;
  const ICharRange& charRange_;
  bool firstWord_ = true;
};

}  // namespace plloquen2
