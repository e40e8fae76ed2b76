#pragma once

// Project time: ticks of 1/27,000,000 second (signed 64-bit), written in the
// project and the settings as decimal seconds with exactly three decimals.

#include <juce_core/juce_core.h>

#include <cstdint>

namespace loquen {

inline constexpr std::int64_t kTicksPerSecond = 27'000'000;

// floor(seconds × 27,000,000 + 0.5); infinities give the 64-bit limits
// (beyond them too), NaN gives 0.
std::int64_t secondsToTicks(double seconds);

// "1.500" for 40,500,000 ticks: whole seconds, "." and three truncated
// decimals; negative counts get a leading "-".
juce::String formatTicksAsSeconds(std::int64_t ticks);

}  // namespace loquen
