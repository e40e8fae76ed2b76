#pragma once

// The Mandarin number transducer as transducer text: ASCII digits and "."
// in, one Chinese character per output label. It reads cardinals below
// 10^12 in ordinary characters and decimals with 点 followed by one digit
// word per decimal digit:
//   - digits are grouped in fours from the right; a group that is not all
//     zero ends with its marker (万 for the second group, 亿 for the third);
//   - inside a group, 十, 百 and 千 follow their digit; trailing zeros are
//     silent;
//   - zeros between two read digits become one 零, except the trailing
//     zeros of a group that ends in its marker when the next digit is the
//     next group's thousands (10001000 → 一千万一千, 10001 → 一万零一,
//     100001000 → 一亿零一千);
//   - a leading 1 in the tens place is silent (十, 十五, 十万), elsewhere it
//     is read (一百一十);
//   - 2 is always 二;
//   - "0" alone is 零 (so "0.5" is 零点五); any other leading zero, a
//     number of 13 or more digits, a trailing "." and two "." are refused.
// Every path weighs 0; the first digit chooses the number's length, so for
// any input at most one path reaches a final state.

#include <string>

namespace plloquen2::mandarin_data {

// The transducer text (WfstNetwork::AppendFromText form).
std::string MakeNumberTransducerText();

}  // namespace plloquen2::mandarin_data
