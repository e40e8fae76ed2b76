#pragma once

// Cuts the plain words of a Korean sentence into vocabulary words and the
// punctuation and white space between them. Unknown pieces are cut further
// between Hangul, Latin letters and digits, and unknown runs of Latin
// letters are spelled letter by letter; every token word carries the ids of
// its parts as its tokens. Words the input delimited are left untouched.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {

// One piece of a word being cut.
struct KoreanWordPiece {
  std::string text;
  uint64_t id = 0;    // 0 until a look-up finds the piece
  std::string trail;  // the separator characters behind the piece
  // The class runs of the piece after the character-class cut.
  std::vector<std::pair<std::string, uint64_t>> subpieces;
};

class KoreanWordSeparator {
 public:
  using PieceList = std::vector<KoreanWordPiece>;

  // The vocabulary is borrowed and must outlive the separator.
  explicit KoreanWordSeparator(const IStringIdMapper& vocabulary);
  virtual ~KoreanWordSeparator() = default;

  // Separates every plain word of the document in place; always true.
  bool Separate(StructuredText& text);

  // The steps, each replacing the list.
  static void SplitAtCharacters(PieceList& pieces, std::string_view separators);
  void SplitByCharacterClass(PieceList& pieces) const;
  static void SpellOutLetters(PieceList& pieces);
  void LookUpPieces(PieceList& pieces) const;

  // The vocabulary id of the text, tried again with ASCII capitals lowered.
  uint64_t LookUp(const std::string& text) const;

 private:
  // Inserts the pieces' words before the word at index; returns the index
  // of the source word afterwards.
  static size_t BuildWords(StructuredText& text, size_t index, const PieceList& pieces);
  static size_t InsertWord(StructuredText& text, size_t index, const KoreanWordPiece* token, const std::string& mark);

  const IStringIdMapper& vocabulary_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
