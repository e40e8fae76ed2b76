#pragma once

// Reads the digit strings of a separated Korean sentence as number words:
// native Korean (한, 두, 세 ... 아흔아홉) for 1 to 99 before a counter word
// such as 개 or 살, Sino-Korean (일, 이, 삼 with 십, 백, 천, 만, 억) otherwise.

#include <string>

#include "foundation/structured_text/structured_text.h"

namespace plloquen2 {

class KoreanNumberNormalizer {
 public:
  virtual ~KoreanNumberNormalizer() = default;

  // Rewrites every digit word and every digit token of an unknown word;
  // always true.
  bool Normalize(StructuredText& text) const;
};

// True for one of the counter words that take native numbers.
bool IsCounterWord(const std::string& text);
// The Sino-Korean reading of a digit string; 13 or more significant digits
// are read digit by digit.
std::string ReadSinoKoreanNumber(const std::string& digits);
// The native reading of a one- or two-digit string from 1 to 99; any other
// string reads Sino-Korean.
std::string ReadNativeKoreanNumber(const std::string& digits);
// One group of up to four digits; empty for "0000".
std::string ReadDigitGroup(const std::string& digits);

}  // namespace plloquen2
