// Time and pixel conversions of the timeline pieces, the timeline's time
// text, the value axis of curve editors, and the time ruler's choice of
// ticks and labels at the zooms the track panel offers.

#include "app/panels/timeline/timeline_test_owner.h"
#include "panels/timeline/timeline_component_impl_base.h"
#include "panels/timeline/timeline_ruler.h"
#include "panels/timeline/timeline_time_format.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using loquen::test::perSecond;
using loquen::test::seconds;
using loquen::test::TestTimelineScale;

TEST(TimelineTimeFormat, MinutesSecondsAndMilliseconds) {
  const struct {
    juce::int64 ticks;
    const char* text;
  } cases[] = {
      {0, "00:00.000"},
      {1'647'027'000, "01:01.001"},
      {3600LL * 27'000'000, "60:00.000"},
      {-540'000, "-00:00.020"},
      {-1'620'000'000, "-01:00.000"},
      {26'999, "00:00.000"},  // truncated, not rounded
      {27'000'000LL * 6000, "100:00.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatTimelineTime(c.ticks), c.text) << c.ticks;
}

TEST(TimelineConversions, TimeAndPixelsBothWays) {
  TestTimelineScale owner(100.0);  // 100 px/s: 270,000 ticks per pixel
  TimelineComponentImplBase axis(&owner);
  axis.setXOffset(2);
  axis.setTimelineOffsetValue(-1000);
  EXPECT_EQ(axis.timeToX(seconds(10)), 1000 + 2 - 1000);
  EXPECT_EQ(axis.timeToX(135'000), 1 + 2 - 1000);  // half a pixel rounds up
  EXPECT_EQ(axis.xToTime(2 - 1000 + 1000), seconds(10));
  EXPECT_EQ(axis.xToTime(2 - 1000 + 1), 270'000);
  EXPECT_EQ(axis.secondsToX(1.5), 150 + 2 - 1000);
  EXPECT_DOUBLE_EQ(axis.xToSeconds(250 + 2 - 1000), 2.5);

  // Ranges: floor at the start, ceiling at the end; an empty range stays
  // empty at floor(t*s), a sub-pixel range is one pixel wide.
  axis.setTimelineOffsetValue(0);
  EXPECT_EQ(axis.timeRangeToX({seconds(1), seconds(2)}), PixelRange(102, 202));
  EXPECT_EQ(axis.timeRangeToX({200'000, 200'000}), PixelRange(2, 2));  // 0.74 px: floor, not rounded
  EXPECT_EQ(axis.timeToX(200'000), 3);
  EXPECT_EQ(axis.timeRangeToX({280'000, 290'000}).getLength(), 1);
  EXPECT_EQ(axis.xRangeToTime({2, 4}), TickRange(0, 540'000));
  EXPECT_EQ(axis.xRangeToTime({5, 5}), TickRange(810'000, 810'000));
}

TEST(TimelineConversions, ScaleZeroAndNoOwner) {
  TestTimelineScale owner(0.0);
  TimelineComponentImplBase axis(&owner);
  axis.setXOffset(7);
  for (const auto t : {juce::int64{0}, seconds(1), seconds(3600)}) EXPECT_EQ(axis.timeToX(t), 7);
  EXPECT_EQ(axis.xToTime(17), 10);  // divides by 1
  EXPECT_EQ(axis.xRangeToTime({7, 27}), TickRange(0, 20));

  TimelineComponentImplBase orphan(nullptr);
  EXPECT_EQ(orphan.getScale(), 0.0);
  EXPECT_TRUE(orphan.getVisibleTimeRange().isEmpty());
  EXPECT_EQ(orphan.timeToX(seconds(5)), 0);
}

TEST(TimelineConversions, SixtyFourBitOffsetAtTheHighestZoom) {
  // An hour at 10,000 px/s is 36,000,000 px; a timeline offset past 2^31
  // (a zoom far beyond the track panel's) must still give times.
  TestTimelineScale owner(loquen::test::kHighestPixelsPerSecond);
  TimelineComponentImplBase axis(&owner);
  axis.setTimelineOffsetValue(-35'990'000);
  EXPECT_EQ(axis.xToTime(100), seconds(3599.01));
  EXPECT_EQ(axis.timeToX(seconds(3599.01)), 100);

  // 1/32 px per tick (843,750 px/s) keeps the arithmetic exact.
  owner.scale = 1.0 / 32.0;
  axis.setTimelineOffsetValue(-3'000'000'000LL);
  EXPECT_EQ(axis.xToTime(0), 96'000'000'000LL);
  EXPECT_EQ(axis.xToTime(500), 96'000'016'000LL);
  EXPECT_EQ(axis.xRangeToTime({0, 1000}), TickRange(96'000'000'000LL, 96'000'032'000LL));
  EXPECT_DOUBLE_EQ(axis.xToSeconds(0), 96e9 / 27e6);
  EXPECT_EQ(axis.timeToX(96'000'000'000LL + 320), 10);
}

TEST(TimelineConversions, ValueAxis) {
  TestTimelineScale owner;
  ValueTimelineComponentImplBase axis(&owner, -10.0, 10.0, nullptr);
  axis.setValueScale(5.0);  // 100 px for the range
  EXPECT_DOUBLE_EQ(axis.yToValue(0), 10.0);
  EXPECT_DOUBLE_EQ(axis.yToValue(100), -10.0);
  EXPECT_EQ(axis.valueToY(0.0), 50);
  EXPECT_EQ(axis.valueToY(9.95), 0);  // 0.25 px rounds down
  EXPECT_EQ(axis.valueRangeToY({-1.0, 1.0}), PixelRange(45, 55));
  EXPECT_EQ(axis.valueRangeToY({0.05, 0.05}), PixelRange(49, 49));

  // A degenerate axis maps every y to the low value and every value to y 0.
  for (const auto& [low, high, scale] : {std::tuple{-10.0, 10.0, 0.0}, std::tuple{3.0, 3.0, 5.0}}) {
    axis.setValueRange(low, high);
    axis.setValueScale(scale);
    EXPECT_DOUBLE_EQ(axis.yToValue(42), low);
    EXPECT_EQ(axis.valueToY(1.0), 0);
    EXPECT_EQ(axis.valueRangeToY({0.0, 2.0}), PixelRange());
  }
}

// The ruler's marks over a 2,000 px clip of an axis at `pixelsPerSecond`.
RulerTicks ticksAt(double pixelsPerSecond, juce::int64 timelineOffset = 0, int width = 2000) {
  static TestTimelineScale owner;
  owner.scale = perSecond(pixelsPerSecond);
  TimelineComponentImplBase axis(&owner);
  axis.setTimelineOffsetValue(timelineOffset);
  return computeRulerTicks(axis, 0, width, width);
}

std::vector<int> labelledXs(const RulerTicks& ticks) {
  std::vector<int> xs;
  for (const auto& tick : ticks.ticks)
    if (tick.labelled) xs.push_back(tick.x);
  return xs;
}

std::vector<juce::String> labels(const RulerTicks& ticks, size_t count) {
  std::vector<juce::String> result;
  for (const auto& tick : ticks.ticks)
    if (tick.labelled && result.size() < count) result.push_back(tick.label);
  return result;
}

TEST(TimelineRulerTicks, SpacingAndLabelsAtEachZoom) {
  const struct {
    double pixelsPerSecond;
    int tickPixels;
    int labelPixels;
    std::vector<juce::String> firstLabels;
  } cases[] = {
      {1.0, 10, 60, {"00:00", "01:00", "02:00"}},
      {0.1, 6, 60, {"00:00", "10:00", "20:00"}},
      {50.0, 50, 500, {"00:00", "00:10", "00:20"}},
      {100.0, 10, 100, {"00:00", "00:01", "00:02"}},
      {1000.0, 10, 100, {"0.000", "0.100", "0.200"}},
      {loquen::test::kHighestPixelsPerSecond, 10, 100, {"0.000", "0.010", "0.020"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixelsPerSecond);
    const auto ticks = ticksAt(c.pixelsPerSecond);
    ASSERT_GE(ticks.ticks.size(), 3u);
    EXPECT_EQ(ticks.ticks[1].x - ticks.ticks[0].x, c.tickPixels);
    const auto xs = labelledXs(ticks);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs[1] - xs[0], c.labelPixels);
    EXPECT_EQ(ticks.labelWidth, c.labelPixels);
    EXPECT_EQ(labels(ticks, 3), c.firstLabels);
    EXPECT_LT(ticks.ticks.back().x, 2000);
    EXPECT_TRUE(ticks.ticks.front().labelled);
  }
}

TEST(TimelineRulerTicks, LabelsPastTheFirstMinuteAndScrolledFar) {
  // 1,000 px/s scrolled to one minute: sub-second labels carry the minutes.
  const auto atMinute = ticksAt(1000.0, -60'000);
  EXPECT_EQ(labels(atMinute, 2), (std::vector<juce::String>{"01:00.000", "01:00.100"}));
  EXPECT_EQ(labelledXs(atMinute).front(), 0);

  // The highest zoom near the end of the hour: ticks every millisecond.
  const auto nearEnd = ticksAt(loquen::test::kHighestPixelsPerSecond, -35'990'000);
  EXPECT_EQ(nearEnd.spacing, 27'000);
  EXPECT_EQ(nearEnd.ticks[1].x - nearEnd.ticks[0].x, 10);
  EXPECT_EQ(labels(nearEnd, 1).front(), "59:59.000");
  EXPECT_EQ(formatRulerLabel(seconds(3599.1), 27'000), "59:59.100");
  EXPECT_EQ(formatRulerLabel(seconds(59.9), 270'000), "59.900");

  // No scale, no marks.
  EXPECT_TRUE(ticksAt(0.0).ticks.empty());
}

}  // namespace
