/*
 * Splits PLML bytes into tokens, one per call of next(), which reads either content or the inside
 * of a start tag depending on insideStartTag. A start tag comes out in pieces: its name, then its
 * attributes, then the closing ">". The stack of open names makes an end tag match the innermost
 * element. Tokens carry byte offsets into the input, and the stored names are views into it, so
 * the scanner copies no text.
 */
#include "plml/plml_scanner.h"

#include <cstdint>

namespace loquen {

namespace {

bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isNameCharacter(unsigned char c) {
  return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

}  // namespace

PlmlScanner::PlmlScanner(const char* text) : input(text != nullptr ? text : "") {}

PlmlToken PlmlScanner::error() {
  // This state is final: the cursor stays at the start of the refused piece, so next() repeats the
  // same error token from now on.
  failed = true;
  PlmlToken token;
  token.kind = PlmlToken::kError;
  token.offset = cursor;
  return token;
}

int PlmlScanner::nameLength(int at) const {
  const unsigned char first = byteAt(at);
  if (!isAsciiLetter(first) && first != '_') return 0;
  int length = 1;
  while (isNameCharacter(byteAt(at + length))) ++length;
  return length;
}

int PlmlScanner::xmlSequenceLength(int at) const {
  const unsigned char lead = byteAt(at);
  int length;
  uint32_t codePoint;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char continuation = byteAt(at + i);
    // The terminating NUL is no continuation byte either, so a sequence cut off by the end of the
    // input stops here and nothing past the end is read.
    if ((continuation & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E3 81 82 starts with 3, becomes 0xC1 and ends as
    // U+3042.
    codePoint = (codePoint << 6) | (continuation & 0x3Fu);
  }
  // No overlong forms, no surrogates, no U+FFFE or U+FFFF, nothing past
  // U+10FFFF.
  if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000)) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  if (codePoint == 0xFFFE || codePoint == 0xFFFF || codePoint > 0x10FFFF) return 0;
  return length;
}

PlmlToken PlmlScanner::next() {
  if (failed) return error();
  return insideStartTag ? nextInStartTag() : nextInContent();
}

PlmlToken PlmlScanner::nextInContent() {
  PlmlToken token;
  token.offset = cursor;
  const unsigned char c = byteAt(cursor);
  // The end is valid only with no element open; the cursor does not move, so further calls answer
  // kEnd again.
  if (c == 0) {
    if (!openTags.empty()) return error();
    token.kind = PlmlToken::kEnd;
    return token;
  }
  if (c == '\n' || c == '\r') {
    if (!openTags.empty()) return error();
    token.kind = c;
    token.length = 1;
    ++cursor;
    return token;
  }
  if (c == '<') {
    if (byteAt(cursor + 1) == '/') {
      const int nameStart = cursor + 2;
      const int length = nameLength(nameStart);
      // The ">" must follow the name directly. The check for an empty stack has to come before
      // back() is used below.
      if (length == 0 || byteAt(nameStart + length) != '>' || openTags.empty()) return error();
      const std::string_view name(input + nameStart, static_cast<size_t>(length));
      if (name != openTags.back()) return error();
      openTags.pop_back();
      attributeNames.clear();
      token.kind = PlmlToken::kEndTag;
      token.offset = nameStart;
      token.length = length;
      cursor = nameStart + length + 1;
      return token;
    }
    const int nameStart = cursor + 1;
    const int length = nameLength(nameStart);
    if (length == 0) return error();
    openTags.emplace_back(input + nameStart, static_cast<size_t>(length));
    insideStartTag = true;
    token.kind = PlmlToken::kStartTag;
    token.offset = nameStart;
    token.length = length;
    cursor = nameStart + length;
    return token;
  }
  // Text: tab, 0x20 to 0x7F but "<", and well-formed sequences of XML
  // characters.
  int end = cursor;
  for (;;) {
    const unsigned char b = byteAt(end);
    if (b == '\t' || (b >= 0x20 && b <= 0x7F && b != '<')) {
      ++end;
      continue;
    }
    if (b >= 0x80) {
      const int sequence = xmlSequenceLength(end);
      if (sequence > 0) {
        end += sequence;
        continue;
      }
    }
    break;
  }
  // No progress means a byte that can start no text, such as another control character or
  // malformed UTF-8; an empty text token here would make the caller loop forever.
  if (end == cursor) return error();
  token.kind = PlmlToken::kText;
  token.length = end - cursor;
  cursor = end;
  return token;
}

PlmlToken PlmlScanner::nextInStartTag() {
  PlmlToken token;
  token.offset = cursor;
  const unsigned char c = byteAt(cursor);
  if (c == '>') {
    insideStartTag = false;
    token.kind = PlmlToken::kStartTagClosed;
    token.length = 1;
    ++cursor;
    return token;
  }
  if (c != ' ') return error();
  const int nameStart = cursor + 1;
  const int length = nameLength(nameStart);
  if (length == 0 || byteAt(nameStart + length) != '=' || byteAt(nameStart + length + 1) != '"') return error();
  const std::string_view name(input + nameStart, static_cast<size_t>(length));
  if (attributeNames.count(name) != 0) return error();
  // Skips the name, "=" and the quote: for a="1" with its name at 3, the value starts at 6 and the
  // cursor ends up at 8.
  const int valueStart = nameStart + length + 2;
  int end = valueStart;
  for (;;) {
    const unsigned char b = byteAt(end);
    // 0x22, the quote, is left out so that it ends the value. Tabs and line breaks are not
    // accepted here, while "<" and ">" are.
    if (b == ' ' || b == '!' || (b >= 0x23 && b <= 0x7F)) {
      ++end;
      continue;
    }
    if (b >= 0x80) {
      const int sequence = xmlSequenceLength(end);
      if (sequence > 0) {
        end += sequence;
        continue;
      }
    }
    break;
  }
  if (byteAt(end) != '"') return error();
  attributeNames.insert(name);
  token.kind = PlmlToken::kAttribute;
  token.offset = nameStart;
  token.length = length;
  token.valueOffset = valueStart;
  token.valueLength = end - valueStart;
  cursor = end + 1;
  return token;
}

}  // namespace loquen
