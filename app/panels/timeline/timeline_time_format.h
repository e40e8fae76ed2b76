#pragma once

// Project time as the timeline shows it: "mm:ss.mmm", minutes with at least
// two digits ("60:00.000" for an hour), a leading "-" before time 0
// (-540,000 ticks is "-00:00.020"). Divisions truncate toward zero.

#include <juce_core/juce_core.h>

namespace loquen {

juce::String formatTimelineTime(juce::int64 ticks);

}  // namespace loquen
