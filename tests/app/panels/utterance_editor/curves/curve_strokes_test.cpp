/*
 * Checks how a pen or eraser stroke becomes curve values. writeStrokeSegment fills a buffer
 * between two points, and on release mergeDrawnStroke or mergeErasedStroke turns that buffer into
 * the curve to store, or into nothing if there is no change. A gap means different things in the
 * two buffers: in a drawn one the frame was not touched and keeps its stored value, in an erased
 * one the value is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "panels/utterance_editor/curves/curve_strokes.h"

namespace loquen::UtteranceEditorImpl {
namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kSecond = 27'000'000;

FrameCurve gaps(size_t n) { return FrameCurve(n, kGap); }

TEST(CurveStrokes, DrawWritesTheLineAtFrameCentresEitherWay) {
  const StrokePoint from{kSecond / 10, std::log(220.0)};
  const StrokePoint to{kSecond / 5, std::log(440.0)};
  FrameCurve forward = gaps(100);
  EXPECT_EQ(writeStrokeSegment(forward, from, to, false), 20) << "frames 20 to 39 have their centres in [0.1 s, 0.2 s)";
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    if (i < 20 || i >= 40) {
      EXPECT_TRUE(std::isnan(forward[i]));
      continue;
    }
    const double c = static_cast<double>(frameCentre(i));
    // The weight is the centre's share of the way from start to end: frame 20 has 67,500 /
    // 2,700,000 = 0.025.
    const double w = (c - kSecond / 10.0) / (kSecond / 10.0);
    EXPECT_DOUBLE_EQ(forward[i], w * std::log(440.0) + (1 - w) * std::log(220.0));
  }
  FrameCurve backward = gaps(100);
  writeStrokeSegment(backward, to, from, false);
  EXPECT_TRUE(sameCurve(forward, backward));
}

TEST(CurveStrokes, SegmentsThatWriteNothing) {
  FrameCurve buffer = gaps(10);
  EXPECT_EQ(writeStrokeSegment(buffer, {200'000, 1.0}, {200'000, 3.0}, false), 0) << "a vertical stroke";
  // The nearest centres are 202,500 and 337,500, on either side of the segment.
  EXPECT_EQ(writeStrokeSegment(buffer, {210'000, 1.0}, {260'000, 3.0}, false), 0) << "no centre between";
  EXPECT_EQ(writeStrokeSegment(buffer, {0, 1.0}, {10 * kCurveFrameTicks, 1.0}, false), 10) << "cut at the length";
  // The end is exclusive, so a segment that ends exactly on the first centre, 67,500, does not
  // write frame 0.
  EXPECT_EQ(writeStrokeSegment(buffer, {-kSecond, 1.0}, {kCurveHalfFrameTicks, 1.0}, false), 0)
      << "before the first centre";
  FrameCurve empty;
  EXPECT_EQ(writeStrokeSegment(empty, {0, 1.0}, {kSecond, 1.0}, false), 0);
  // Erasing ignores the values of the points and writes gaps. Frame 3 still holds the 1.0 written
  // by the ten-frame segment above, so the order of these calls matters.
  EXPECT_EQ(writeStrokeSegment(buffer, {kCurveFrameTicks, 0.0}, {3 * kCurveFrameTicks, 0.0}, true), 2);
  EXPECT_TRUE(std::isnan(buffer[1]) && std::isnan(buffer[2]) && buffer[3] == 1.0);
}

TEST(CurveStrokes, ReleaseMergesDrawnFramesClampedAndKeepsTheRest) {
  const FrameCurve stored = {5.0, kGap, 5.0, 5.0, 5.0, 5.0};
  const FrameCurve buffer = {kGap, 9.0, 3.0, kGap};
  const auto merged = mergeDrawnStroke(stored, buffer, 4.0, 7.0);
  ASSERT_TRUE(merged.has_value());
  EXPECT_TRUE(sameCurve(*merged, {5.0, 7.0, 4.0, 5.0, 5.0, 5.0}))
      << "above the axis stored as its end; frames beyond the buffer kept";
  const auto extended = mergeDrawnStroke({}, buffer, 4.0, 7.0);
  ASSERT_TRUE(extended.has_value());
  EXPECT_TRUE(sameCurve(*extended, {kGap, 7.0, 4.0, kGap}));
  EXPECT_FALSE(mergeDrawnStroke(stored, gaps(6), 4.0, 7.0).has_value()) << "a click stores nothing";
}

TEST(CurveStrokes, EraserStoresOnlyWhatChanged) {
  const FrameCurve stored = {1.0, kGap, 2.0};
  EXPECT_FALSE(mergeErasedStroke(stored, {1.0, kGap, 2.0}).has_value());
  EXPECT_FALSE(mergeErasedStroke({}, {}).has_value()) << "nothing edited, nothing erased";
  const auto erased = mergeErasedStroke(stored, {1.0, kGap, kGap});
  ASSERT_TRUE(erased.has_value());
  EXPECT_TRUE(sameCurve(*erased, {1.0, kGap, kGap}));
  EXPECT_FALSE(sameCurve({1.0, kGap}, {1.0, kGap, kGap})) << "lengths differ";
  // A gap equals another gap but not the value 0.0.
  EXPECT_FALSE(sameCurve({1.0, kGap}, {1.0, 0.0}));
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
