/*
 * Splits a tick count into minutes, seconds and milliseconds by truncating division and prints
 * them as text.
 */
#include "panels/timeline/timeline_time_format.h"

#include "common/tick_time.h"

#include <cstdio>
#include <cstdlib>

namespace loquen {

namespace {
constexpr juce::int64 ticksPerMinute = 60 * kTicksPerSecond;
constexpr juce::int64 ticksPerMillisecond = kTicksPerSecond / 1000;
}  // namespace

juce::String formatTimelineTime(juce::int64 ticks) {
  // Each part is made positive by itself and the sign comes from ticks, so -540,000 keeps its
  // minus although its minutes are 0.
  const juce::int64 minutes = std::llabs(ticks / ticksPerMinute);
  const juce::int64 seconds = std::llabs((ticks % ticksPerMinute) / kTicksPerSecond);
  const juce::int64 milliseconds = std::llabs((ticks % kTicksPerSecond) / ticksPerMillisecond);
  char text[40];
  std::snprintf(text, sizeof text, "%s%02lld:%02lld.%03lld", ticks < 0 ? "-" : "", static_cast<long long>(minutes),
                static_cast<long long>(seconds), static_cast<long long>(milliseconds));
  return text;
}

}  // namespace loquen
