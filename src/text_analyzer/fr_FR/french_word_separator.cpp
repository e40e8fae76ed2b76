/*
 * Cuts each word of the text into pieces, looks them up, and replaces the word with token words
 * and marks. Splitting goes from coarse to fine with a look-up after each stage, so a longer form
 * can find its id before it is cut further. A piece carries its text, its id and the trailing
 * characters that followed it; those trails later become the marks between the new words. New
 * words are inserted before the source word, which is deleted last because its attributes are
 * merged into them.
 */
#include "text_analyzer/fr_FR/french_word_separator.h"

#include <algorithm>

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {
namespace {

// Text is cut at these characters before the first look-up.
constexpr std::string_view kBreakCharacters = " \t\r\n(){}[]<>!#$%&?,;";
// These may stand inside a word and are moved off only at its end; they also divide a finished
// word into tokens.
constexpr std::string_view kTrailingCharacters = "-'.:_";
// Cut only after the pieces have been looked up whole.
constexpr std::string_view kJoinerCharacters = "/@*\\";
constexpr const char* kOovEntry = "_OOV_";

bool InAnySet(char c) {
  for (std::string_view set : {kBreakCharacters, kTrailingCharacters, kJoinerCharacters}) {
    if (set.find(c) != std::string_view::npos) return true;
  }
  return false;
}

char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

FrenchWordSeparator::FrenchWordSeparator(const IStringIdMapper& wordIds, const StringConverter& lower,
                                         const std::vector<std::string>& multibyteLetters)
    : wordIds_(wordIds), lower_(lower), multibyteLetters_(multibyteLetters) {}

// Never reaches past the end of the text and never returns 0 for a valid position, so loops that
// add it always finish.
size_t FrenchWordSeparator::CharSize(const std::string& text, size_t position) const {
  size_t length = charRange_.GetCharSize(static_cast<unsigned char>(text[position]));
  if (length == 0) length = 1;
  return std::min(length, text.size() - position);
}

bool FrenchWordSeparator::Separate(StructuredText& text) {
  size_t index = 0;
  while (index < text.GetWordCount()) {
    StructuredTextWord& word = text.GetWord(index);
    if (word.IsMark() || word.IsExplicit()) {
      ++index;
      continue;
    }
    PieceList pieces{WordPiece{word.GetText(), 0, ""}};
    SplitPiecesAtCharacters(pieces, kBreakCharacters);
    LookUpPieces(pieces);
    MoveTrailingCharacters(pieces);
    DetachPieceApostrophes(pieces);
    LookUpPieces(pieces);
    SplitPiecesAtCharacters(pieces, kJoinerCharacters);
    LookUpPieces(pieces);
    SplitAlphanumericRuns(pieces);
    LookUpPieces(pieces);
    MoveTrailingCharacters(pieces);
    LookUpPieces(pieces);
    // Pieces still open after the last look-up share the id of the out-of-vocabulary entry.
    const uint64_t oov = wordIds_.GetId(kOovEntry);
    for (WordPiece& piece : pieces) {
      if (IsOpenPiece(piece)) piece.id = oov;
    }
    const size_t next = BuildWords(text, index, pieces);
    text.DeleteWord(next);  // the source word now stands behind the new ones
    // Continues behind the new words, so they are not separated again.
    index = next;
  }
  return true;
}

// Tries the text as written, then, for the first piece only, with its first character lower-cased,
// then wholly lower-cased. The middle step lets a capital at the start of a word match while
// capitals further on are kept. If nothing matches, the id is 0.
void FrenchWordSeparator::LookUpPieces(PieceList& pieces) const {
  for (size_t i = 0; i < pieces.size(); ++i) {
    WordPiece& piece = pieces[i];
    if (!IsOpenPiece(piece)) continue;
    uint64_t id = wordIds_.GetId(piece.text);
    std::string form = piece.text;
    if (id == 0 && i == 0) {
      const size_t length = CharSize(form, 0);
      if (length == 1)
        form[0] = LowerAsciiChar(form[0]);
      else
        form = lower_.Convert(std::string_view(form).substr(0, length)) + form.substr(length);
      id = wordIds_.GetId(form);
    }
    if (id == 0) id = wordIds_.GetId(lower_.Convert(form));
    piece.id = id;
  }
}

// Only the last piece is treated: "etc..." becomes the text "etc" with the trail "...". A piece
// made up of such characters ends with an empty text.
void FrenchWordSeparator::MoveTrailingCharacters(PieceList& pieces) {
  if (pieces.empty() || !IsOpenPiece(pieces.back())) return;
  WordPiece& piece = pieces.back();
  size_t end = piece.text.size();
  while (end > 0 && kTrailingCharacters.find(piece.text[end - 1]) != std::string_view::npos) --end;
  if (end == piece.text.size()) return;
  // The moved characters stood before the existing trail, so they go in front of it.
  piece.trail = piece.text.substr(end) + piece.trail;
  piece.text.erase(end);
}

// Cuts at each change from non-word back to word characters: "a+b" gives "a" with the trail "+",
// then "b". A leading "+" gives a piece with empty text, so no character is lost.
void FrenchWordSeparator::SplitAlphanumericRuns(PieceList& pieces) const {
  PieceList result;
  for (WordPiece& piece : pieces) {
    if (!IsOpenPiece(piece)) {
      result.push_back(std::move(piece));
      continue;
    }
    const size_t first = result.size();
    std::string text;
    std::string trail;
    for (size_t i = 0; i < piece.text.size();) {
      const size_t length = CharSize(piece.text, i);
      const std::string character = piece.text.substr(i, length);
      bool wordCharacter;
      if (length == 1) {
        const char c = character[0];
        wordCharacter = IsAsciiLetter(c) || IsDigit(c) || kTrailingCharacters.find(c) != std::string_view::npos;
      } else {
        // A multi-byte character counts as a letter only if it is listed; others go to the trail
        // and end up in marks.
        wordCharacter = std::find(multibyteLetters_.begin(), multibyteLetters_.end(), character) != multibyteLetters_.end();
      }
      if (wordCharacter) {
        if (!trail.empty()) {
          result.push_back(WordPiece{std::move(text), 0, std::move(trail)});
          text.clear();
          trail.clear();
        }
        text += character;
      } else {
        trail += character;
      }
      i += length;
    }
    if (!text.empty() || !trail.empty()) result.push_back(WordPiece{std::move(text), 0, std::move(trail)});
    // An open piece with empty text still needs an entry here to carry its trail.
    if (result.size() == first) result.push_back(WordPiece{"", 0, ""});
    result.back().trail += piece.trail;
  }
  pieces = std::move(result);
}

uint64_t FrenchWordSeparator::LookUpToken(const std::string& text) const {
  uint64_t id = wordIds_.GetId(text);
  if (id != 0) return id;
  id = wordIds_.GetId(lower_.Convert(text));
  return id != 0 ? id : wordIds_.GetId(kOovEntry);
}

// A token is held back until the next text arrives, while trails collect behind it. The pieces "a"
// with ",", an empty one with a space, and "b" give the word "a", one mark of comma and space, and
// the word "b". The returned index is that of the source word.
size_t FrenchWordSeparator::BuildWords(StructuredText& text, size_t index, const PieceList& pieces) {
  bool hasToken = false;
  std::string tokenText;
  uint64_t tokenId = 0;
  std::string separators;
  for (const WordPiece& piece : pieces) {
    if (!piece.text.empty()) {
      if (hasToken) index = InsertPiece(text, index, tokenText, tokenId, false);
      if (!separators.empty()) {
        index = InsertPiece(text, index, separators, 0, true);
        separators.clear();
      }
      hasToken = true;
      tokenText = piece.text;
      tokenId = piece.id;
    }
    separators += piece.trail;
  }
  if (hasToken) index = InsertPiece(text, index, tokenText, tokenId, false);
  if (!separators.empty()) index = InsertPiece(text, index, separators, 0, true);
  return index;
}

size_t FrenchWordSeparator::InsertPiece(StructuredText& text, size_t index, const std::string& pieceText, uint64_t id,
                                        bool asMark) {
  if (pieceText.empty()) return index;
  bool onlySeparators = true;
  for (char c : pieceText) onlySeparators = onlySeparators && InAnySet(c);
  // A piece of nothing but separator characters becomes a mark even when it was passed as a token.
  if (asMark || onlySeparators) {
    InsertWord(text, index, pieceText, true);
    return index + 1;
  }
  StructuredTextWord& word = InsertWord(text, index, pieceText, false);
  word.SetId(id);
  const StringTokenizer tokens(pieceText, kTrailingCharacters, true);
  // A word without inner separators reuses the id already found for it.
  if (tokens.GetSize() == 1 && tokens.GetToken(0) == pieceText) {
    word.PushBackToken(pieceText, id);
    return index + 1;
  }
  for (size_t i = 0; i < tokens.GetSize(); ++i) {
    const std::string& token = tokens.GetToken(i);
    if (token.empty()) continue;
    // Parts are looked up one by one, so "l'eau" gets ids for "l" and "eau", and the apostrophe
    // between them is a token with id 0.
    word.PushBackToken(token, LookUpToken(token));
    if (!tokens.GetSeparator(i).empty()) word.PushBackToken(tokens.GetSeparator(i), 0);
  }
  return index + 1;
}

StructuredTextWord& FrenchWordSeparator::InsertWord(StructuredText& text, size_t index, const std::string& wordText,
                                                    bool isMark) {
  StructuredTextWord& word = text.InsertWord(index, wordText, isMark, false);
  // Insertion pushes the source word to index + 1, so it must still be in the text when its
  // attributes are merged.
  word.MergeAttributes(text.GetWord(index + 1), true);
  return word;
}

}  // namespace plloquen2
