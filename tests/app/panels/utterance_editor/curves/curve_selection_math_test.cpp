/*
 * Checks the arithmetic behind the selection box without a surface or mouse events. A captured
 * selection holds a curve with a time range and a value range; mapToSourceTime leads from a frame
 * centre in the moved box back to the source, and interpolateCaptured reads the curve at such a
 * time. commitMovedCurve produces the whole new curve, or nothing if there is nothing to store,
 * and deleteInBox removes values in place of moving them. The fixture tests cover the other half,
 * the conversion between pixel rectangles and time and value ranges. Ranges are half-open
 * throughout, and NaN marks a frame without a value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "panels/utterance_editor/curves/curve_selection_math.h"

namespace loquen::UtteranceEditorImpl {
namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
// Ticks in a second. A frame is 135,000 ticks, so a second holds 200 frames, and frame i has its
// centre at 135,000 * i + 67,500.
constexpr int64_t kSecond = 27'000'000;
const ValueRange kAxis(0.0, 10.0);

// A pixel every 16,384 ticks (exact in binary), ten pixels a value unit over
// the axis 0..10.
constexpr int64_t kTicksPerPixel = 16'384;
class FixedOwner : public TimelineScaleSliderAndScrollBar {
 public:
  double getScale() const override { return 1.0 / kTicksPerPixel; }
  TickRange getTotalTimeRange() const override { return {0, 60 * kSecond}; }
  TickRange getVisibleTimeRange() const override { return {0, 60 * kSecond}; }
};

class CurveSelectionMath : public ::testing::Test {
 protected:
  // The scale has to be set before pixels are converted: y = (10 - value) * 10, so value 7 lies at
  // y 30.
  CurveSelectionMath() { axis.setValueScale(10.0); }
  FixedOwner owner;
  ValueTimelineComponentImplBase axis{&owner, 0.0, 10.0, nullptr};
};

TEST(CurveSelectionMathPure, CapturedValuesInterpolateBetweenCentres) {
  CapturedSelection captured{{1.0, 3.0, kGap, 5.0, 8.0}, {0, 5 * kCurveFrameTicks}, {0.0, 6.0}};
  struct Case {
    int64_t time;
    double value;
  };
  // The value limit applies to the interpolated result and not to its neighbours: 5.3 is accepted
  // although it is drawn towards 8, which itself lies outside [0, 6). Before the first centre
  // there is no left neighbour, so time 0 gives the first frame's value.
  const Case cases[] = {
      {-1, kGap},
      {0, 1.0},
      {kCurveHalfFrameTicks, 1.0},
      {frameCentre(0) + kCurveHalfFrameTicks, 2.0},  // halfway between frames 0 and 1
      {frameCentre(1) + 10, 3.0},                    // a finite, b a gap: a
      {frameCentre(2), kGap},                        // a gap until the next frame's start
      {3 * kCurveFrameTicks, 5.0},                   // from there on b
      {frameCentre(3) + 13'500, 5.3},                // a tenth of the way from 5 to 8
      {frameCentre(4), kGap},                        // 8 lies outside [0, 6)
      {frameCentre(9), kGap},                        // past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const double got = interpolateCaptured(captured, c.time);
    // NaN compares unequal to itself, so an expected gap needs isnan instead of a comparison.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_NEAR(got, c.value, 1e-12);
  }
  // The range covers frames 1 to 3 with the values 3, gap and 5. The gap is skipped, and the
  // largest value is returned as it is, not raised to a half-open end.
  const auto range = getCapturedValueRange(captured.values, {kCurveFrameTicks, 4 * kCurveFrameTicks});
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(*range, std::make_pair(3.0, 5.0));
  // Frame 2 alone is a gap, so there is no smallest or largest value to return.
  EXPECT_FALSE(getCapturedValueRange(captured.values, {2 * kCurveFrameTicks, 3 * kCurveFrameTicks}).has_value());
}

// floor((c − box start) × Ls / Lb) + source start for spans far past 2^63
// in their product, against Python's integers.
TEST(CurveSelectionMathPure, SourceTimesOfLongSpansMatchBigIntegers) {
  struct Case {
    int64_t centre, boxStart, boxEnd, sourceStart, sourceEnd;
  };
  // In the first case the product is 5,399,932,500 * 5,399,999,982, about 2.9e19, while int64_t
  // ends near 9.2e18. In the last one the centre 337,500 lies past the box end 270,001: 337,500 *
  // 135,000 / 270,001 is floored to 168,749, which is beyond the source end, so the mapping does
  // not clamp.
  const Case cases[] = {
      {frameCentre(39'999), 0, 200 * kSecond + 3, 7, 200 * kSecond - 11},
      {frameCentre(20'000), 135'000, 201 * kSecond, 0, 199 * kSecond + 1},
      {frameCentre(12'345), frameCentre(10), 150 * kSecond, 3 * kSecond, 190 * kSecond},
      {frameCentre(2), 0, 2 * kCurveFrameTicks + 1, 0, kCurveFrameTicks},
  };
  juce::String script = "cases = [";
  for (const Case& c : cases)
    script << "(" << c.centre << "," << c.boxStart << "," << c.boxEnd << "," << c.sourceStart << "," << c.sourceEnd
           << "),";
  script << "]\nfor c, bs, be, ss, se in cases: print(ss + (c - bs) * (se - ss) // (be - bs))\n";
  juce::ChildProcess python;
  ASSERT_TRUE(python.start(juce::StringArray{"python3", "-c", script}));
  const juce::StringArray expected = juce::StringArray::fromLines(python.readAllProcessOutput().trim());
  // Stops before the lines are indexed if the script did not print one result for each case.
  ASSERT_EQ(expected.size(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(juce::String(mapToSourceTime(c.centre, {c.boxStart, c.boxEnd}, {c.sourceStart, c.sourceEnd})),
              expected[static_cast<int>(i)]);
  }
}

// Every frame of a box stretched over 200 s: the source time of each frame of
// the move against the same frames computed by Python (their count, three of
// them and their sum).
TEST(CurveSelectionMathPure, ALongMoveMapsEveryFrameLikeBigIntegers) {
  // The box starts at tick 27,000,003, so its first centre is that of frame 200 at 27,067,500. The
  // last one before the end is frame 39,999, which makes 39,800 frames.
  const TickRange box(kSecond + 3, 200 * kSecond + 3);
  const TickRange source(7, 199 * kSecond - 11);
  juce::String script;
  // The start index is the first j with 135,000 * j + 67,500 >= bs. Adding 67,499 before the floor
  // division rounds up: (27,000,003 + 67,499) // 135,000 = 200.
  script << "bs, be, ss, se = " << box.getStart() << ", " << box.getEnd() << ", " << source.getStart() << ", "
         << source.getEnd() << "\n"
         << "j = 0 if bs <= 67500 else (bs + 67499) // 135000\n"
         << "out = []\n"
         << "while 135000 * j + 67500 < be:\n"
         << "    c = 135000 * j + 67500\n"
         << "    out.append(str(ss + (c - bs) * (se - ss) // (be - bs)))\n"
         << "    j += 1\n"
         << "print(len(out)); print(out[0]); print(out[len(out) // 2]); print(out[-1]); print(sum(map(int, out)))\n";
  juce::ChildProcess python;
  ASSERT_TRUE(python.start(juce::StringArray{"python3", "-c", script}));
  const juce::StringArray expected = juce::StringArray::fromLines(python.readAllProcessOutput().trim());
  ASSERT_EQ(expected.size(), 5) << expected.joinIntoString("\n");
  std::vector<int64_t> times;
  for (int64_t j = firstFrameAtOrAfter(box.getStart()); frameCentre(j) < box.getEnd(); ++j)
    times.push_back(mapToSourceTime(frameCentre(j), box, source));
  ASSERT_EQ(juce::String(static_cast<int64_t>(times.size())), expected[0]);
  EXPECT_EQ(juce::String(times.front()), expected[1]);
  EXPECT_EQ(juce::String(times[times.size() / 2]), expected[2]);
  EXPECT_EQ(juce::String(times.back()), expected[3]);
  __int128 sum = 0;
  // The sum takes in the frames between the three that are compared one by one.
  for (int64_t t : times) sum += t;
  EXPECT_EQ(juce::String(static_cast<int64_t>(sum)), expected[4]);
  // The move writes exactly those frames.
  const FrameCurve ramp(static_cast<size_t>(source.getEnd() / kCurveFrameTicks + 2), 1.0);
  // The curve is 1.0 throughout, inside [0, 2), and runs past the source end, so no frame is lost
  // to a gap or to the value limit. The frame limit of 1,000,000 is far above the last index,
  // 39,999.
  const auto mapped = mapSelectionIntoBox({ramp, source, {0.0, 2.0}}, box, {0.0, 2.0}, 1'000'000);
  EXPECT_EQ(mapped.size(), times.size());
}

TEST(CurveSelectionMathPure, MovingShiftsTheSelectionAndClearsTheOldPlace) {
  // Edited and base curve: a ramp 1..5 over frames 0..99, edited 2.0 flat.
  FrameCurve base(100), edited(100, 2.0);
  for (int i = 0; i < 100; ++i) base[i] = 1.0 + 4.0 * i / 99.0;
  const TickRange source(10 * kCurveFrameTicks, 30 * kCurveFrameTicks);
  const ValueRange span(0.0, 3.0);
  const CapturedSelection captured{base, source, span};
  const TickRange moved = source + kSecond / 10;  // 20 frames to the right
  // The written values come from the captured base curve, not from the edited one: frame 30
  // receives base[10], about 1.404. The edited 2.0 at frames 10 to 29 lies inside [0, 3) and is
  // therefore removed.
  const auto result = commitMovedCurve(edited, 100, captured, source, span, moved, span, kAxis);
  ASSERT_TRUE(result.has_value());
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    if (i >= 30 && i < 50) {
      // Captured values at or above 3.0 are not part of the selection.
      if (base[i - 20] < 3.0)
        EXPECT_NEAR((*result)[i], base[i - 20], 1e-12);
      else
        EXPECT_EQ((*result)[i], 2.0);
    } else if (i >= 10 && i < 30) {
      EXPECT_TRUE(std::isnan((*result)[i])) << "edited values inside the old box's span are removed";
    } else {
      EXPECT_EQ((*result)[i], 2.0);
    }
  }
}

TEST(CurveSelectionMathPure, ScalingTheHeightAndKeepingLongerCurves) {
  FrameCurve base(40, kGap);
  for (int i = 0; i < 40; ++i) base[i] = i % 2 == 0 ? 4.0 : 7.0;
  const TickRange time(0, 40 * kCurveFrameTicks);
  const CapturedSelection captured{base, time, {3.0, 8.0}};
  // Twice the height from the low edge 3: 4 → 5, 7 → 11, clamped to 10.
  FrameCurve longer(60, 1.5);
  // Frames 0 to 39 are rewritten. The values of 1.5 lie below the old box, so beyond frame 39 they
  // stay as they were.
  const auto result = commitMovedCurve(longer, 40, captured, time, {3.0, 8.0}, time, {3.0, 13.0}, kAxis);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 60u) << "edited frames beyond the synthesised length survive";
  EXPECT_EQ((*result)[0], 5.0);
  EXPECT_EQ((*result)[1], 10.0);
  EXPECT_EQ((*result)[59], 1.5);

  EXPECT_FALSE(commitMovedCurve(longer, 40, captured, time, {3.0, 8.0}, {0, 0}, {3.0, 13.0}, kAxis))
      << "an empty box stores nothing";
  // A captured value range of zero height selects no value and cannot be scaled either, since the
  // stretch factor would divide by that height.
  EXPECT_FALSE(commitMovedCurve(longer, 40, {base, time, {3.0, 3.0}}, time, {3.0, 8.0}, time, {3.0, 8.0}, kAxis));
  // Writing the captured curve back where it is already stored changes nothing.
  EXPECT_FALSE(commitMovedCurve(base, 40, captured, time, {3.0, 8.0}, time, {3.0, 8.0}, kAxis));
  EXPECT_TRUE(mapSelectionIntoBox(captured, time, {3.0, 3.0}, 40).empty());
}

TEST(CurveSelectionMathPure, DeleteClampsThenRemovesInsideTheSpan) {
  const FrameCurve edited = {12.0, 5.0, 1.0, kGap, 5.0};
  const TickRange box(0, 3 * kCurveFrameTicks);
  // 12 is clamped to 10 and then lies outside [4, 6), so it stays; the 5 at frame 1 becomes a gap.
  // The 5 at frame 4 is past the box, which covers frames 0 to 2.
  const DeletedCurve inside = deleteInBox(edited, box, {4.0, 6.0}, kAxis);
  EXPECT_TRUE(inside.changed);
  EXPECT_TRUE(sameCurve(inside.values, {10.0, kGap, 1.0, kGap, 5.0}));
  const DeletedCurve nothing = deleteInBox({5.0, 5.0}, box, {6.0, 7.0}, kAxis);
  EXPECT_FALSE(nothing.changed);
  // The low end belongs to the span, so a value of exactly 9.0 is removed.
  EXPECT_TRUE(deleteInBox({9.0}, box, {9.0, 10.0}, kAxis).changed);
}

TEST_F(CurveSelectionMath, DrawnBoxIsTheSameFromEveryCorner) {
  const juce::Point<float> a(20.0f, 30.0f), b(70.5f, 61.0f);
  const DrawnBox forward = drawBox(axis, a, b, std::nullopt);
  // 70.5 * 16,384 is the whole number 1,155,072, so the comparison needs no tolerance.
  EXPECT_EQ(forward.time, TickRange(20 * kTicksPerPixel, 70.5 * kTicksPerPixel));
  EXPECT_DOUBLE_EQ(forward.value.getStart(), 10.0 - 6.1);
  EXPECT_DOUBLE_EQ(forward.value.getEnd(), 7.0);
  // The right edge 70.5 is rounded out to 71, giving width 51. The height has a margin of one
  // pixel above and below: 30..61 becomes 29..62.
  EXPECT_EQ(forward.bounds, juce::Rectangle<int>(20, 29, 51, 33));
  // The drag reversed, and then one along the other diagonal of the same rectangle.
  for (const auto& [p, q] : {std::pair{b, a}, std::pair{juce::Point<float>(a.x, b.y), juce::Point<float>(b.x, a.y)}}) {
    const DrawnBox other = drawBox(axis, p, q, std::nullopt);
    EXPECT_EQ(other.time, forward.time);
    EXPECT_EQ(other.value, forward.value);
    EXPECT_EQ(other.bounds, forward.bounds);
  }
  const DrawnBox click = drawBox(axis, a, a, std::nullopt);
  EXPECT_TRUE(click.time.isEmpty());
  EXPECT_TRUE(click.value.isEmpty());
  const DrawnBox fitted = drawBox(axis, a, b, std::make_pair(4.0, 5.0));
  EXPECT_EQ(fitted.value.getStart(), 4.0);
  // The range excludes its end, so the end is the next double above 5.0; with 5.0 itself the
  // largest value would fall outside the selection. That lifts the top edge just over y 50, hence
  // row 49, and the margin makes it 48.
  EXPECT_EQ(fitted.value.getEnd(), nextAbove(5.0));
  EXPECT_EQ(fitted.bounds.getY(), 48) << "the span 49..60 of the fitted range";
  EXPECT_EQ(fitted.bounds.getBottom(), 61);
}

TEST_F(CurveSelectionMath, BoxRangesFollowMovesAndResizes) {
  TickRange time(100 * kTicksPerPixel, 200 * kTicksPerPixel);
  ValueRange value(2.0, 4.0);
  const juce::Rectangle<int> start = boxBoundsFor(axis, time, value);
  EXPECT_EQ(start, juce::Rectangle<int>(100, 59, 100, 22));

  // Time and value are read and overwritten, so each step starts from the result of the one
  // before. Moving by 35 pixels right and 10 up adds 35 pixels of ticks and 1.0 to both value
  // ends.
  updateRangesFromBounds(axis, start.translated(35, -10), time, value);
  EXPECT_EQ(time, TickRange(135 * kTicksPerPixel, 235 * kTicksPerPixel)) << "a move keeps the length";
  EXPECT_DOUBLE_EQ(value.getStart(), 3.0);
  EXPECT_DOUBLE_EQ(value.getEnd(), 5.0);

  // The right edge dragged: the start stays; the top dragged: the low value stays.
  const juce::Rectangle<int> moved = boxBoundsFor(axis, time, value);
  updateRangesFromBounds(axis, moved.withWidth(moved.getWidth() + 20), time, value);
  EXPECT_EQ(time, TickRange(135 * kTicksPerPixel, 255 * kTicksPerPixel));
  const juce::Rectangle<int> wider = boxBoundsFor(axis, time, value);
  // withTop keeps the bottom edge, so the height grows by 20 pixels and the high value rises by
  // 2.0, from 5 to 7.
  updateRangesFromBounds(axis, wider.withTop(wider.getY() - 20), time, value);
  EXPECT_DOUBLE_EQ(value.getStart(), 3.0);
  EXPECT_DOUBLE_EQ(value.getEnd(), 7.0);
  EXPECT_EQ(boxBoundsFor(axis, time, value), wider.withTop(wider.getY() - 20));
  const auto whole = wholeCurveValueRange({kGap, 2.0, 6.0});
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->getStart(), 2.0);
  EXPECT_EQ(whole->getEnd(), nextAbove(6.0));
  // A curve made of gaps has no range at all, rather than an empty one.
  EXPECT_FALSE(wholeCurveValueRange({kGap}).has_value());
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
