#pragma once

// Project time: ticks of 1/27,000,000 second in signed 64 bits. The tree
// stores times as decimal seconds in text; kTicksPerSecond, secondsToTicks
// and formatTicksAsSeconds (common/tick_time.h, shared with the settings,
// which sit below the project model) turn them into ticks and back.

#include "common/tick_time.h"

#include <cstdint>

namespace loquen {

// A tick count that has no value (an unset duration).
inline constexpr int64_t kUnsetTicks = INT64_MIN;

}  // namespace loquen
