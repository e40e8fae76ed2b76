#include "data/ticks.h"

#include <cmath>
#include <limits>

namespace loquen {

int64_t secondsToTicks(double seconds) {
  if (std::isnan(seconds)) return 0;
  if (std::isinf(seconds)) {
    return seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  const double ticks = std::floor(seconds * static_cast<double>(kTicksPerSecond) + 0.5);
  // Counts past the 64-bit range (about 3.4e11 seconds) saturate rather than
  // overflow the conversion.
  if (ticks >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (ticks <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(ticks);
}

juce::String formatTicksAsSeconds(int64_t ticks) {
  juce::String text;
  // The magnitude in unsigned arithmetic, so the smallest count has one too.
  uint64_t magnitude = static_cast<uint64_t>(ticks);
  if (ticks < 0) {
    text << "-";
    magnitude = ~magnitude + 1;
  }
  const uint64_t perSecond = static_cast<uint64_t>(kTicksPerSecond);
  text << juce::String(static_cast<juce::uint64>(magnitude / perSecond)) << ".";
  uint64_t remainder = magnitude % perSecond;
  for (uint64_t perDigit : {2'700'000ull, 270'000ull, 27'000ull}) {
    text << static_cast<int>(remainder / perDigit);
    remainder %= perDigit;
  }
  return text;
}

}  // namespace loquen
