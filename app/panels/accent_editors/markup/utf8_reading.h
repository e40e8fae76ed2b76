#pragma once

// Reads one UTF-8 character for the pronunciation parsers, which must tell a
// well-formed character (to copy or skip whole) from a malformed sequence
// (where they stop). Well-formed means RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <cstdint>

namespace loquen::PronunciationParsers {

struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 0;  // 0: malformed (or the end of the text)
};

// The character starting at text[0]; the text ends at a NUL byte, which reads
// as a malformed character of length 0 as well (callers check for NUL first).
Utf8Character readUtf8Character(const char* text);

// Appends the UTF-8 bytes of a code point.
template <class Bytes>
void appendUtf8(Bytes& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace loquen::PronunciationParsers
