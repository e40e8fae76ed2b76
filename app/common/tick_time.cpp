#include "common/tick_time.h"

#include <cmath>
#include <limits>

namespace loquen {

std::int64_t secondsToTicks(double seconds) {
  constexpr auto largest = std::numeric_limits<std::int64_t>::max();
  constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
  if (std::isnan(seconds)) return 0;
  const double ticks = std::floor(seconds * static_cast<double>(kTicksPerSecond) + 0.5);
  // 2^63 is exactly representable; anything at or past it does not fit.
  if (ticks >= 9223372036854775808.0) return largest;
  if (ticks < -9223372036854775808.0) return smallest;
  return static_cast<std::int64_t>(ticks);
}

juce::String formatTicksAsSeconds(std::int64_t ticks) {
  const bool negative = ticks < 0;
  // The magnitude as unsigned, so that the smallest count has one too.
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(ticks + 1)) + 1 : static_cast<std::uint64_t>(ticks);
  const auto perSecond = static_cast<std::uint64_t>(kTicksPerSecond);
  const std::uint64_t remainder = magnitude % perSecond;
  juce::String text;
  if (negative) text << "-";
  text << juce::String(static_cast<juce::uint64>(magnitude / perSecond)) << ".";
  text << juce::String(static_cast<int>(remainder / 2'700'000));
  text << juce::String(static_cast<int>(remainder % 2'700'000 / 270'000));
  text << juce::String(static_cast<int>(remainder % 270'000 / 27'000));
  return text;
}

}  // namespace loquen
