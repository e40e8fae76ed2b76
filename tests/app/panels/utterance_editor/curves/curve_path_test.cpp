/*
 * Checks that a list of frame values becomes a juce::Path broken at NaN gaps, and that the area
 * below that path can be filled. A fixed-scale owner and a value axis turn frame numbers and
 * values into pixels, createCurvePath builds the line from them, and createFillBelowPath works on
 * the finished path. The expected fill therefore follows from the points of the line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "panels/utterance_editor/curves/curve_path.h"

namespace loquen::UtteranceEditorImpl {
namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

class FrameOwner : public TimelineScaleSliderAndScrollBar {
 public:
  // 8 pixels a frame.
  double getScale() const override { return 8.0 / kCurveFrameTicks; }
  TickRange getTotalTimeRange() const override { return {}; }
  TickRange getVisibleTimeRange() const override { return {}; }
};

TEST(CurvePath, GapsSplitTheCurveAndLoneFramesDrawNothing) {
  FrameOwner owner;
  ValueTimelineComponentImplBase axis(&owner, 0.0, 10.0, nullptr);
  axis.setValueScale(10.0);
  // A frame sits at its centre: x = (i + 0.5) * 8 + 2, so frame 0 is at 6 and frame 3 at 30. With
  // ten pixels a unit, y = (10 - value) * 10, so 1.0 is at 90.
  axis.setXOffset(2);
  const juce::Path lone = createCurvePath({kGap, 4.0, kGap}, axis);
  EXPECT_FALSE(hasLineSegment(lone));
  const juce::Path two = createCurvePath({1.0, 2.0, kGap, 5.0, kGap, 6.0, 7.0}, axis);
  ASSERT_TRUE(hasLineSegment(two));
  // Sub-paths: frames 0-1, frame 3 alone, frames 5-6.
  std::vector<std::pair<int, juce::Point<float>>> elements;
  for (juce::Path::Iterator it(two); it.next();) elements.emplace_back(it.elementType, juce::Point<float>(it.x1, it.y1));
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[0], std::make_pair(int(juce::Path::Iterator::startNewSubPath), juce::Point<float>(6.0f, 90.0f)));
  EXPECT_EQ(elements[1], std::make_pair(int(juce::Path::Iterator::lineTo), juce::Point<float>(14.0f, 80.0f)));
  EXPECT_EQ(elements[2].first, juce::Path::Iterator::startNewSubPath);
  EXPECT_EQ(elements[2].second, juce::Point<float>(30.0f, 50.0f));
  EXPECT_EQ(elements[3].first, juce::Path::Iterator::startNewSubPath);

  const juce::Path fill = createFillBelowPath(two, 100.0f);
  // Left and right are the centres of frames 0 and 6 (6 and 54), the top is value 7.0 at y 30, and
  // the bottom is the given 100.
  EXPECT_EQ(fill.getBounds(), juce::Rectangle<float>(6.0f, 30.0f, 48.0f, 70.0f));
  EXPECT_TRUE(fill.contains(10.0f, 95.0f));
  EXPECT_FALSE(fill.contains(10.0f, 70.0f)) << "above the curve";
  EXPECT_FALSE(fill.contains(22.0f, 95.0f)) << "no fill across a gap";

  ValueTimelineComponentImplBase flat(&owner, 3.0, 3.0, nullptr);
  EXPECT_EQ(valueToCurveY(flat, 1.0), 0.0f) << "a degenerate axis places every value at 0";
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
