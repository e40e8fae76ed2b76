#include "panels/accent_editors/markup/english_pronunciation.h"

#include <string_view>

#include "panels/accent_editors/markup/utf8_reading.h"

namespace loquen::PronunciationParsers {
namespace {

enum class Separator { none, onsetComma, codaComma, bar };
enum class SymbolKind { onsetConsonant, vowel, codaConsonant };

// Capitals lower-cased; tab, line feed, carriage return and space removed.
std::string prepare(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

// The length of the vowel symbol at the start of `s` (without its digit); 0
// when none starts there.
std::size_t vowelLength(std::string_view s) {
  if (s.size() < 2) return 0;
  const char second = s[1];
  switch (s[0]) {
    case 'a':
      if (second == 'x') return s.size() > 2 && s[2] == 'r' ? 3 : 2;
      return std::string_view("aehowy").find(second) != std::string_view::npos ? 2 : 0;
    case 'e':
    case 'i': return second == 'h' || second == 'y' ? 2 : 0;
    case 'o': return second == 'w' || second == 'y' ? 2 : 0;
    case 'u': return second == 'h' || second == 'w' ? 2 : 0;
    default: return 0;
  }
}

// The length of the consonant symbol at the start of `s`; 0 when none starts there.
std::size_t consonantLength(std::string_view s) {
  if (s.empty()) return 0;
  const char next = s.size() > 1 ? s[1] : '\0';
  switch (s[0]) {
    case 'b': case 'f': case 'g': case 'k': case 'l': case 'm':
    case 'p': case 'r': case 'v': case 'w': case 'y': return 1;
    case 'c': case 'h': case 'j': return next == 'h' ? 2 : 0;
    case 'd': return next == 'd' || next == 'h' ? 2 : 1;
    case 't': return next == 'h' || next == 't' ? 2 : 1;
    case 'n': return next == 'g' ? 2 : 1;
    case 's': case 'z': return next == 'h' ? 2 : 1;
    default: return 0;
  }
}

bool isStressDigit(char c) { return c == '0' || c == '1' || c == '2'; }

class Scanner {
 public:
  explicit Scanner(std::string text) : input(std::move(text)) {}

  EnglishPronunciationParse run() {
    bool expectingSymbol = true;
    while (!atEnd()) {
      if (expectingSymbol) expectingSymbol = !readSymbol();
      else expectingSymbol = readSeparator();
    }
    // A separator still pending is not written, and makes the text invalid.
    if (pending != Separator::none) result.valid = false;
    return std::move(result);
  }

 private:
  std::string_view rest() const { return std::string_view(input).substr(position); }

  // The end of the text, or a byte that cannot start a character (0x80 to
  // 0xC1, 0xF5 to 0xFF) or a malformed multi-byte sequence, which end the
  // scan as the text's end would.
  bool atEnd() const {
    if (position >= input.size()) return true;
    const auto lead = static_cast<unsigned char>(input[position]);
    if (lead < 0x80) return false;
    return readUtf8Character(input.c_str() + position).length == 0;
  }

  // Skips one character (the whole sequence of a multi-byte one).
  void skipCharacter() {
    result.valid = false;
    const auto lead = static_cast<unsigned char>(input[position]);
    position += lead < 0x80 ? 1 : readUtf8Character(input.c_str() + position).length;
  }

  void writePendingBefore(SymbolKind kind) {
    switch (pending) {
      case Separator::none: break;
      case Separator::onsetComma: result.text += ','; break;
      case Separator::codaComma:
        if (kind == SymbolKind::vowel) {
          result.text += '|';  // a second vowel in one syllable starts a syllable of its own
          result.valid = false;
        } else {
          result.text += ',';
        }
        break;
      case Separator::bar: result.text += '|'; break;
    }
  }

  // In "symbol expected": true when a symbol was read.
  bool readSymbol() {
    const std::string_view s = rest();
    if (const std::size_t length = vowelLength(s)) {
      writePendingBefore(SymbolKind::vowel);
      result.text += s.substr(0, length);
      position += length;
      if (position < input.size() && isStressDigit(input[position])) {
        result.text += input[position++];
      } else {
        result.text += '0';
        result.valid = false;
      }
      pending = Separator::none;
      lastKind = SymbolKind::vowel;
      return true;
    }
    if (const std::size_t length = consonantLength(s)) {
      writePendingBefore(SymbolKind::onsetConsonant);
      lastKind = pending == Separator::codaComma ? SymbolKind::codaConsonant : SymbolKind::onsetConsonant;
      result.text += s.substr(0, length);
      position += length;
      pending = Separator::none;
      return true;
    }
    if (s[0] == '|') {
      result.valid = false;
      pending = Separator::bar;
      ++position;
      return false;
    }
    // A digit, a comma, other punctuation, a letter that starts no symbol
    // (a vowel letter alone: the scan goes on with the letter after it), or
    // a non-ASCII character.
    skipCharacter();
    return false;
  }

  // In "after symbol": true when a separator was read.
  bool readSeparator() {
    const char c = input[position];
    if (c == ',') {
      pending = lastKind == SymbolKind::onsetConsonant ? Separator::onsetComma : Separator::codaComma;
      ++position;
      return true;
    }
    if (c == '|') {
      pending = Separator::bar;
      ++position;
      return true;
    }
    skipCharacter();  // symbols written without a separator keep only the first
    return false;
  }

  const std::string input;
  std::size_t position = 0;
  Separator pending = Separator::none;
  SymbolKind lastKind = SymbolKind::onsetConsonant;
  EnglishPronunciationParse result;
};

}  // namespace

EnglishPronunciationParse parseEnglishPronunciation(const std::string& text) {
  return Scanner(prepare(text)).run();
}

}  // namespace loquen::PronunciationParsers
