#pragma once

// Whether a text is clean UTF-8 as the analysis takes it: well-formed
// sequences of RFC 3629 (no overlong forms, no encoded surrogates, nothing
// above U+10FFFF) and no NUL byte, which would end the text early for the
// parts that read it as a C string.

#include <cstddef>
#include <optional>
#include <string_view>

namespace plloquen2 {

struct Utf8Fault {
  // Byte offset of the sequence (or the NUL) that is not clean.
  size_t offset = 0;
  // What is wrong there, for a message ("a NUL byte", "a character cut
  // short", ...).
  const char* what = "";
};

// The first place where text is not clean UTF-8; nothing when it is.
std::optional<Utf8Fault> FindUtf8Fault(std::string_view text);

}  // namespace plloquen2
