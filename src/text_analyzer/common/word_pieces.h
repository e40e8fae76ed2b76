#pragma once

// The working list of the word separators that cut one source word step by
// step (English and French): each piece is a text, its id once a look-up has
// found it, and the separator text that follows it in the source word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plloquen2 {

// One piece of the word being cut: its text, its id (0 until a look-up
// finds it; a found piece is final) and the separator text behind it.
struct WordPiece {
  std::string text;
  uint64_t id = 0;
  std::string trail;
};
using WordPieceList = std::vector<WordPiece>;

// A piece later steps may still cut or look up: not found yet and not empty.
inline bool IsOpenPiece(const WordPiece& piece) { return piece.id == 0 && !piece.text.empty(); }

// Cuts every open piece at the characters of set; each run of them becomes
// the trail of the text before it, and the piece's own trail follows the
// last part.
void SplitPiecesAtCharacters(WordPieceList& pieces, std::string_view set);

// Moves an apostrophe at either end of an open piece out of its text: a
// leading one becomes a piece of its own (a lone apostrophe just moves to the
// trail), a trailing one goes to the front of the trail.
void DetachPieceApostrophes(WordPieceList& pieces);

}  // namespace plloquen2
