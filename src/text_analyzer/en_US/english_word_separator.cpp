/*
 * Cuts each undelimited source word into pieces, step by step, and writes these back as token
 * words and mark words. A piece holds a text, an id and the separators that trailed it; once a
 * look-up gives it an id, later look-ups leave it alone, so a longer form found early is kept
 * whole. Separate runs the steps in a fixed order. BuildWords then inserts the results before the
 * source word, which must stay until the end because each new word merges its attributes.
 */
#include "text_analyzer/en_US/english_word_separator.h"

#include <array>

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {
namespace {

// The length must match the literal, here 4 white-space bytes, 8 brackets and 9 others; a smaller
// number would silently drop characters from the set.
constexpr std::string_view kBreakCharacters(" \t\r\n(){}[]<>!#$%&?,;\"", 21);
constexpr std::string_view kTrailingCharacters = "-.:_";
constexpr std::string_view kJoinerCharacters = "/@*+\\";
constexpr std::string_view kApostrophe = "'";
constexpr const char* kOovEntry = "_OOV_";

bool InAnySet(char c) {
  for (std::string_view set : {kBreakCharacters, kTrailingCharacters, kJoinerCharacters, kApostrophe}) {
    if (set.find(c) != std::string_view::npos) return true;
  }
  return false;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

EnglishWordSeparator::EnglishWordSeparator(const IStringIdMapper& wordIds, const ICharRange& charRange)
    : wordIds_(wordIds), charRange_(charRange) {}

bool EnglishWordSeparator::Separate(StructuredText& text) {
  // Marks do not clear this flag, so the first real word of each document counts as first even
  // behind an opening quote.
  firstWord_ = true;
  size_t index = 0;
  while (index < text.GetWordCount()) {
    StructuredTextWord& word = text.GetWord(index);
    if (word.IsMark()) {
      ++index;
      continue;
    }
    if (word.IsExplicit()) {
      bool hasAlphanumeric = false;
      for (char c : word.GetText()) hasAlphanumeric = hasAlphanumeric || IsAsciiLetter(c) || IsDigit(c);
      if (!hasAlphanumeric) {
        word.SetMark(true);
      } else {
        const std::string wordText = word.GetText();
        const uint64_t id = LookUpGivenWord(wordText);
        word.SetId(id);
        word.ClearTokens();
        std::string allSets;
        allSets.append(kBreakCharacters).append(kTrailingCharacters).append(kJoinerCharacters).append(kApostrophe);
        AddTokens(word, wordText, id, allSets);
        firstWord_ = false;
      }
      ++index;
      continue;
    }

    PieceList pieces{WordPiece{word.GetText(), 0, ""}};
    SplitAtLinkBreakMark(pieces, text.GetLinkBreakMark());
    SplitPiecesAtCharacters(pieces, kBreakCharacters);
    // Looking up between the cuts keeps the largest known form: "and/or" stays one piece if the
    // table has it, and only otherwise does the later cut at the joiners give "and" and "or".
    LookUpPieces(pieces);
    MoveTrailingCharacters(pieces, kTrailingCharacters);
    DetachPieceApostrophes(pieces);
    LookUpPieces(pieces);
    SplitPiecesAtCharacters(pieces, kJoinerCharacters);
    LookUpPieces(pieces);
    SplitPiecesAtCharacters(pieces, kApostrophe);
    JoinContractionSuffixes(pieces);
    // Must come before SplitAlphanumericRuns, which treats the apostrophe as a separator and would
    // cut an unresolved "'s" back into "'" and "s".
    LookUpPieces(pieces);
    SplitAlphanumericRuns(pieces);
    LookUpPieces(pieces);
    MoveTrailingCharacters(pieces, kTrailingCharacters);
    LookUpPieces(pieces);
    const uint64_t oov = wordIds_.GetId(kOovEntry);
    for (WordPiece& piece : pieces) {
      if (IsOpenPiece(piece)) piece.id = oov;
    }

    // BuildWords returns the position the source word was pushed to. Once it is deleted, next is
    // the following word, even when a blank source word produced nothing.
    const size_t next = BuildWords(text, index, pieces);
    text.DeleteWord(next);  // the source word now stands behind the new ones
    index = next;
  }
  return true;
}

void EnglishWordSeparator::SplitAtLinkBreakMark(PieceList& pieces, const std::string& mark) const {
  // An empty mark would be found at every position without advancing begin, and the loop would not
  // end.
  if (mark.empty()) return;
  PieceList result;
  for (WordPiece& piece : pieces) {
    if (!IsOpenPiece(piece)) {
      result.push_back(std::move(piece));
      continue;
    }
    const size_t first = result.size();
    size_t begin = 0;
    for (size_t found = piece.text.find(mark); found != std::string::npos; found = piece.text.find(mark, begin)) {
      result.push_back(WordPiece{piece.text.substr(begin, found - begin), 0, mark});
      begin = found + mark.size();
    }
    if (begin < piece.text.size()) result.push_back(WordPiece{piece.text.substr(begin), 0, ""});
    // Makes sure back() below is a piece cut from this one, so the trail cannot land on an earlier
    // piece.
    if (result.size() == first) result.push_back(WordPiece{"", 0, ""});
    result.back().trail += piece.trail;
  }
  pieces = std::move(result);
}

void EnglishWordSeparator::LookUpPieces(PieceList& pieces) const {
  for (size_t i = 0; i < pieces.size(); ++i) {
    WordPiece& piece = pieces[i];
    if (!IsOpenPiece(piece)) continue;
    uint64_t id = wordIds_.GetId(piece.text);
    std::string copy = piece.text;
    // Only the first piece is also tried with just its first letter lowered: "DVDs" is looked up
    // as "DVDs", "dVDs" and then "dvds", while later pieces skip the middle form.
    if (id == 0 && i == 0 && charRange_.GetCharSize(static_cast<unsigned char>(copy[0])) == 1) {
      copy[0] = LowerAscii(copy[0]);
      id = wordIds_.GetId(copy);
    }
    if (id == 0) {
      ToLowerSingleByteChars(copy, charRange_);
      id = wordIds_.GetId(copy);
    }
    piece.id = id;
  }
}

void EnglishWordSeparator::MoveTrailingCharacters(PieceList& pieces, std::string_view set) {
  for (WordPiece& piece : pieces) {
    if (!IsOpenPiece(piece)) continue;
    size_t end = piece.text.size();
    while (end > 0 && set.find(piece.text[end - 1]) != std::string_view::npos) --end;
    if (end == piece.text.size()) continue;
    // The moved characters stood before the old trail, so they go in front of it: "etc..." with
    // trail "," becomes "etc" with trail "...,".
    piece.trail = piece.text.substr(end) + piece.trail;
    piece.text.erase(end);
  }
}

bool EnglishWordSeparator::IsContractionSuffix(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kSuffixes{"s", "m", "re", "d", "st", "nd", "rd"};
  for (std::string_view suffix : kSuffixes) {
    if (text == suffix) return true;
  }
  return false;
}

// Undoes the apostrophe cut for the listed endings: "it" with trail "'" followed by "s" becomes
// "it" and "'s", which can then be looked up as a unit. A trail of anything but one apostrophe is
// left alone.
void EnglishWordSeparator::JoinContractionSuffixes(PieceList& pieces) {
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (pieces[i].trail == "'" && IsContractionSuffix(pieces[i + 1].text)) {
      pieces[i + 1].text = "'" + pieces[i + 1].text;
      pieces[i].trail.clear();
    }
  }
}

// Collects letters, digits and the trailing set as text and all other bytes, multi-byte characters
// included, as trail. The first word byte after a trail starts a new piece: "10€b" gives "10" with
// trail "€", then "b".
void EnglishWordSeparator::SplitAlphanumericRuns(PieceList& pieces) {
  const auto isWordByte = [](char c) {
    return IsAsciiLetter(c) || IsDigit(c) || kTrailingCharacters.find(c) != std::string_view::npos;
  };
  PieceList result;
  for (WordPiece& piece : pieces) {
    if (!IsOpenPiece(piece)) {
      result.push_back(std::move(piece));
      continue;
    }
    const size_t first = result.size();
    std::string text;
    std::string trail;
    for (char c : piece.text) {
      if (isWordByte(c)) {
        if (!trail.empty()) {
          result.push_back(WordPiece{std::move(text), 0, std::move(trail)});
          text.clear();
          trail.clear();
        }
        text += c;
      } else {
        trail += c;
      }
    }
    if (!text.empty() || !trail.empty()) result.push_back(WordPiece{std::move(text), 0, std::move(trail)});
    if (result.size() == first) result.push_back(WordPiece{"", 0, ""});
    result.back().trail += piece.trail;
  }
  pieces = std::move(result);
}

// Tries the exact text, then, for the first word only, the text with its first letter lowered,
// then the lower-cased text, and last "_OOV_".
uint64_t EnglishWordSeparator::LookUpGivenWord(const std::string& text) const {
  uint64_t id = wordIds_.GetId(text);
  if (id != 0) return id;
  std::string copy = text;
  if (firstWord_ && !copy.empty() && charRange_.GetCharSize(static_cast<unsigned char>(copy[0])) == 1) {
    copy[0] = LowerAscii(copy[0]);
    id = wordIds_.GetId(copy);
    if (id != 0) return id;
  }
  ToLowerSingleByteChars(copy, charRange_);
  id = wordIds_.GetId(copy);
  return id != 0 ? id : wordIds_.GetId(kOovEntry);
}

uint64_t EnglishWordSeparator::LookUpToken(const std::string& text) const {
  uint64_t id = wordIds_.GetId(text);
  if (id != 0) return id;
  std::string copy = text;
  ToLowerSingleByteChars(copy, charRange_);
  id = wordIds_.GetId(copy);
  return id != 0 ? id : wordIds_.GetId(kOovEntry);
}

// Holds one token back so that it is written before the separators that follow it. With "hello" +
// "," and "world" + "!", the second piece writes "hello" and the mark ",", and the end writes
// "world" and "!". A piece with empty text only adds its trail, so neighbouring separators merge
// into one mark.
size_t EnglishWordSeparator::BuildWords(StructuredText& text, size_t index, const PieceList& pieces) {
  bool hasToken = false;
  std::string tokenText;
  uint64_t tokenId = 0;
  std::string separators;
  for (const WordPiece& piece : pieces) {
    if (!piece.text.empty()) {
      if (hasToken) {
        index = InsertPiece(text, index, tokenText, tokenId, false);
        firstWord_ = false;
      }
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
  if (hasToken) {
    index = InsertPiece(text, index, tokenText, tokenId, false);
    firstWord_ = false;
  }
  if (!separators.empty()) index = InsertPiece(text, index, separators, 0, true);
  return index;
}

size_t EnglishWordSeparator::InsertPiece(StructuredText& text, size_t index, const std::string& pieceText, uint64_t id,
                                         bool asMark) {
  if (pieceText.empty()) return index;
  if (asMark) return InsertTrimmedWord(text, index, pieceText, true) ? index + 1 : index;
  // A token can consist of separators alone when the table knows it, for example "--"; it becomes
  // a mark and its id is not used.
  bool onlySeparators = true;
  for (char c : pieceText) onlySeparators = onlySeparators && InAnySet(c);
  if (onlySeparators) return InsertTrimmedWord(text, index, pieceText, true) ? index + 1 : index;
  if (!InsertTrimmedWord(text, index, pieceText, false)) return index;
  StructuredTextWord& word = text.GetWord(index);
  word.SetId(id);
  AddTokens(word, pieceText, id, kTrailingCharacters);
  return index + 1;
}

bool EnglishWordSeparator::InsertTrimmedWord(StructuredText& text, size_t index, const std::string& wordText,
                                             bool isMark) {
  std::string copy = wordText;
  Trim(copy);
  const bool removed = RemoveAllOccurrences(copy, text.GetLinkBreakMark());
  if (copy.empty()) {
    // A separator run holding just the link-break mark yields no word; the break is recorded on
    // the word before, which BuildWords has already inserted. At index 0 there is none.
    if (index > 0 && removed) text.GetWord(index - 1).SetAttribute("_connectable_to_next", "off");
    return false;
  }
  StructuredTextWord& word = text.InsertWord(index, copy, isMark, false);
  word.MergeAttributes(text.GetWord(index + 1), true);
  if (removed) word.SetAttribute("_connectable_to_next", "off");
  return true;
}

bool EnglishWordSeparator::RemoveAllOccurrences(std::string& text, const std::string& pattern) {
  if (pattern.empty()) return false;
  bool removed = false;
  for (size_t found = text.find(pattern); found != std::string::npos; found = text.find(pattern, found)) {
    text.erase(found, pattern.size());
    removed = true;
  }
  return removed;
}

void EnglishWordSeparator::AddTokens(StructuredTextWord& word, const std::string& wordText, uint64_t id,
                                     std::string_view separators) const {
  const StringTokenizer tokens(wordText, separators, true);
  // A single token reuses the id already found. Otherwise each part is looked up, so "well-known"
  // carries the ids of "well" and "known" beside its own, with id 0 for "-".
  if (tokens.GetSize() == 1 && tokens.GetToken(0) == wordText) {
    word.PushBackToken(wordText, id);
    return;
  }
  for (size_t i = 0; i < tokens.GetSize(); ++i) {
    const std::string& token = tokens.GetToken(i);
    if (token.empty()) continue;
    word.PushBackToken(token, LookUpToken(token));
    if (!tokens.GetSeparator(i).empty()) word.PushBackToken(tokens.GetSeparator(i), 0);
  }
}

}  // namespace plloquen2
