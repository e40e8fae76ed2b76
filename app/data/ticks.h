#pragma once

// Project time: ticks of 1/27,000,000 second in signed 64 bits. The tree
// stores times as decimal seconds in text; these two helpers turn them into
// ticks and back.

#include <juce_core/juce_core.h>

#include <cstdint>

namespace loquen {

inline constexpr int64_t kTicksPerSecond = 27'000'000;
// A tick count that has no value (an unset duration).
inline constexpr int64_t kUnsetTicks = INT64_MIN;

// floor(seconds x 27,000,000 + 0.5); +inf gives the largest count, -inf the
// smallest, NaN 0.
int64_t secondsToTicks(double seconds);

// Decimal seconds with exactly three decimals, each digit truncated:
// 40,500,000 gives "1.500", 13,500 gives "0.000", -27,000,000 "-1.000".
juce::String formatTicksAsSeconds(int64_t ticks);

}  // namespace loquen
