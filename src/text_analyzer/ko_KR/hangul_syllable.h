#pragma once

// One written Hangul syllable as its letters (compatibility jamo codes), the
// unit the Korean sound-change rules rewrite.

#include <cstdint>
#include <vector>

#include "text_analyzer/ko_KR/jamo_table_readers.h"

namespace plloquen2 {

struct HangulSyllable {
  JamoCode initial = 0;  // ㅇ for a vowel-initial syllable; 0 for a lone vowel jamo
  JamoCode medial = 0;   // 0 for a lone consonant jamo
  // Empty, one final, or the components of a decomposed double final.
  std::vector<JamoCode> finals;
  JamoCode cluster = 0;  // the double final the syllable is written with, else 0
  uint32_t code = 0;     // the syllable's code point; 0 for a lone jamo

  bool operator==(const HangulSyllable& other) const = default;
};

using HangulSyllableList = std::vector<HangulSyllable>;

// Compatibility jamo used by the rules and the decomposition.
namespace jamo {
constexpr JamoCode kKiyeok = 0x3131;   // ㄱ
constexpr JamoCode kTikeut = 0x3137;   // ㄷ
constexpr JamoCode kRieul = 0x3139;    // ㄹ
constexpr JamoCode kIeung = 0x3147;    // ㅇ
constexpr JamoCode kCieuc = 0x3148;    // ㅈ
constexpr JamoCode kChieuch = 0x314A;  // ㅊ
constexpr JamoCode kThieuth = 0x314C;  // ㅌ
constexpr JamoCode kHieuh = 0x314E;    // ㅎ
constexpr JamoCode kLastConsonant = 0x314E;
constexpr JamoCode kFirstVowel = 0x314F;
constexpr JamoCode kUi = 0x3162;  // ㅢ
constexpr JamoCode kI = 0x3163;   // ㅣ
}  // namespace jamo

}  // namespace plloquen2
