// Project time in ticks and its three-decimal text.

#include "common/tick_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins both conversions at 27,000,000 ticks per second: seconds to ticks rounds and saturates,
// ticks to text cuts off.
TEST(TickTime, SecondsToTicks) {
  // Infinities and 1e300 end at the limits of the 64-bit range, and NaN becomes 0.
  const struct {
    double seconds;
    std::int64_t ticks;
  } cases[] = {
      {1.5, 40'500'000},
      {0.0, 0},
      {-1.0, -27'000'000},
      {1.0 / 54'000'000.0, 1},  // half a tick rounds up
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
      {-std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::min()},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(loquen::secondsToTicks(c.seconds), c.ticks) << c.seconds;
}

TEST(TickTime, FormatTicksAsSecondsTruncatesToThreeDecimals) {
  // A millisecond is 27,000 ticks, so 26,999,999 stays 0.999 and -40,527,000 is exactly -1.501.
  // The smallest value has no positive counterpart in 64 bits, so it cannot simply be negated.
  const struct {
    std::int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "0.000"},           {27'000'000, "1.000"},  {40'500'000, "1.500"},  {13'500, "0.000"},
      {-27'000'000, "-1.000"}, {26'999'999, "0.999"}, {-40'527'000, "-1.501"}, {2'700'000 * 10 + 27'000 * 5, "1.005"},
      {std::numeric_limits<std::int64_t>::min(), "-341606371735.362"},
  };
  for (const auto& c : cases) EXPECT_EQ(loquen::formatTicksAsSeconds(c.ticks), juce::String(c.text)) << c.ticks;
}

}  // namespace
