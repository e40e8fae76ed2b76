// The ring chart: normalising, hovering sectors and gaps, the two kinds of
// drag and their limits, the turn across 12 o'clock, the release, a
// disabled chart, and the colours of styles beyond the default table.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "app/support/gui_drivers.h"
#include "panels/parameter_panel/default_style_colours.h"
#include "panels/parameter_panel/pie_chart.h"

namespace loquen::test {
namespace {

// The tests drive a 180 by 180 chart with synthetic mouse events and read back its weights, hover
// state and listener counts. The fixture turns clockwise angles into points on the ring's middle
// circle, so the tests can speak in radians. A drag or release takes effect only after a move has
// found a sector or gap, which is why the drag tests move first and assert the hovered index.
struct CountingListener : PieChart::Listener {
  int changes = 0, ends = 0;
  void pieChartValuesChanged(PieChart*) override { ++changes; }
  void pieChartDragEnded(PieChart*) override { ++ends; }
};

class PieChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.setSize(180, 180);
    chart.addListener(&listener);
  }
  // The point on the middle circle at a clockwise angle from 12 o'clock.
  juce::Point<float> at(float angle) const {
    // The centre is (90, 90) and screen y grows downward, so angle 0 lands straight above it.
    const float m = chart.getGeometry().middleRadius;
    return {90.0f + m * std::sin(angle), 90.0f - m * std::cos(angle)};
  }
  // The angle that stands for a total weight of 1: a turn divided by it is the weight moved.
  float sweep() const { return chart.getGeometry().sweep; }
  float halfGap() const { return chart.getGeometry().halfGap; }
  void move(float angle) { chart.mouseMove(makeMouseEvent(chart, at(angle))); }
  void drag(float angle) { chart.mouseDrag(makeMouseEvent(chart, at(angle))); }
  void release(float angle) { chart.mouseUp(makeMouseEvent(chart, at(angle))); }
  double sum() const { return std::accumulate(chart.getValues().begin(), chart.getValues().end(), 0.0); }
  // The middle of sector body k of the drawing order.
  float bodyMiddle(std::size_t k) const {
    // k follows the drawing order, which matches the style index only while the ring starts at
    // sector 0; a gap drag can change that start.
    const auto [from, to] = chart.getSectorAngles(k);
    return (from + to) / 2.0f;
  }

  PieChart chart;
  CountingListener listener;
};

TEST_F(PieChartTest, NormalisesWhatItIsGiven) {
  const struct {
    // Weights are scaled to a sum of 1: {1, 1, 2} is divided by 4. All zeros share evenly, a
    // negative weight counts as 0, and an empty list stays empty.
    std::vector<double> given, stored;
  } cases[] = {
      {{0.2, 0.3, 0.5}, {0.2, 0.3, 0.5}},
      {{1, 1, 2}, {0.25, 0.25, 0.5}},
      {{0, 0}, {0.5, 0.5}},
      {{-1, 1}, {0, 1}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    chart.setValues(c.given);
    ASSERT_EQ(chart.getValues().size(), c.stored.size());
    for (std::size_t i = 0; i < c.stored.size(); ++i) EXPECT_NEAR(chart.getValues()[i], c.stored[i], 1e-12);
    if (!c.stored.empty()) {
      // There is no tolerance here: rounding may leave the sum slightly below 1 but never above
      // it.
      EXPECT_LE(sum(), 1.0);
    }
  }
}

TEST_F(PieChartTest, HoverFindsSectorsAndGaps) {
  chart.setValues({0.3, 0.3, 0.4});
  move(bodyMiddle(1));
  EXPECT_EQ(chart.getHoveredIndex(), 1);
  EXPECT_FALSE(chart.isHoveringGap());
  // Half a gap before a sector's start is the middle of the gap in front of it. That gap reports
  // the sector it precedes, so the index is 2, not 1.
  move(chart.getSectorAngles(2).first - halfGap());
  EXPECT_EQ(chart.getHoveredIndex(), 2);
  EXPECT_TRUE(chart.isHoveringGap());
  // The centre is off the ring.
  chart.mouseMove(makeMouseEvent(chart, {90, 90}));
  EXPECT_EQ(chart.getHoveredIndex(), -1);
}

TEST_F(PieChartTest, ABodyDragMovesWeightFromTheNextSectorToThePrevious) {
  const struct {
    // Turning sector 1 clockwise by 0.1 keeps its own weight: sector 0 grows from 0.3 to 0.4 and
    // sector 2 shrinks from 0.4 to 0.3.
    std::vector<double> given, expected;
  } cases[] = {
      {{0.3, 0.3, 0.4}, {0.4, 0.3, 0.3}},
      // The next sector holds only 0.05: only that moves.
      {{0.45, 0.5, 0.05}, {0.5, 0.5, 0.0}},
  };
  for (const auto& c : cases) {
    chart.setValues(c.given);
    // Assigning a fresh value zeroes the counts but keeps the object's address, so the chart's
    // registration still holds.
    listener = {};
    const float from = bodyMiddle(1);
    move(from);
    ASSERT_EQ(chart.getHoveredIndex(), 1);
    drag(from + 0.1f * sweep());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(chart.getValues()[i], c.expected[i], 1e-5) << i;
    EXPECT_NEAR(sum(), 1.0, 1e-9);
    EXPECT_EQ(listener.changes, 1);
    release(from + 0.1f * sweep());
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(chart.getHoveredIndex(), -1);
  }
}

TEST_F(PieChartTest, AGapDragStopsTheSectorBehindItAtZero) {
  chart.setValues({0.3, 0.3, 0.4});
  const float gap = chart.getSectorAngles(1).first - halfGap();
  move(gap);
  ASSERT_TRUE(chart.isHoveringGap());
  ASSERT_EQ(chart.getHoveredIndex(), 1);
  // Half the sweep asks for 0.5, but sector 1 holds only 0.3, so the drag stops there.
  drag(gap + 0.5f * sweep());
  const auto& w = chart.getValues();
  EXPECT_NEAR(w[1], 0.0, 1e-9);
  // The freed 0.3 goes to the other two in the ratio 0.3 : 0.4, giving about 0.4286 and 0.5714.
  EXPECT_NEAR(w[0], 0.3 + 0.3 * 0.3 / 0.7, 1e-5);
  EXPECT_NEAR(w[2], 0.4 + 0.3 * 0.4 / 0.7, 1e-5);
  EXPECT_NEAR(sum(), 1.0, 1e-9);
  // The ring now starts at the dragged gap.
  EXPECT_EQ(chart.getFirstIndex(), 1u);
}

TEST_F(PieChartTest, ADragAcrossTwelveIsASmallClockwiseTurn) {
  chart.setValues({0.3, 0.3, 0.4});
  // 12 o'clock lies in the gap in front of sector 0.
  move(-0.05f);
  ASSERT_TRUE(chart.isHoveringGap());
  ASSERT_EQ(chart.getHoveredIndex(), 0);
  drag(0.05f);
  // From -0.05 to 0.05 counts as a turn of 0.1, not as nearly a full circle backwards, and takes
  // 0.1 / sweep from sector 0.
  EXPECT_NEAR(chart.getValues()[0], 0.3 - 0.1 / sweep(), 1e-5);
  EXPECT_NEAR(sum(), 1.0, 1e-9);
}

TEST_F(PieChartTest, AReleaseWithoutHoverAndADisabledChartReportNothing) {
  chart.setValues({0.5, 0.5});
  release(bodyMiddle(0));
  EXPECT_EQ(listener.ends, 0);
  chart.setEnabled(false);
  move(bodyMiddle(0));
  EXPECT_EQ(chart.getHoveredIndex(), -1);
  drag(bodyMiddle(0) + 0.3f);
  release(bodyMiddle(0) + 0.3f);
  EXPECT_EQ(listener.changes + listener.ends, 0);
  EXPECT_EQ(chart.getValues(), (std::vector<double>{0.5, 0.5}));
  // Half alpha while disabled.
  EXPECT_EQ(chart.getSectorColour(0).getAlpha(), 128);
}

TEST_F(PieChartTest, OneWeightIgnoresTheMouse) {
  // A lone sector has no other to trade weight with, so it never becomes hovered.
  chart.setValues({1.0});
  move(1.0f);
  EXPECT_EQ(chart.getHoveredIndex(), -1);
}

TEST_F(PieChartTest, ColoursBeyondTheTable) {
  // Hex colours are read with or without the leading #. Index 2 has no colour in the list and
  // falls back to the default table.
  chart.setColours(juce::StringArray{"ff0000", "#00ff00"});
  EXPECT_EQ(chart.getSectorColour(0), juce::Colour(0xffff0000));
  EXPECT_EQ(chart.getSectorColour(1), juce::Colour(0xff00ff00));
  EXPECT_EQ(chart.getSectorColour(2), defaultStyleColours()[2]);
  chart.setColours(juce::StringArray{});
  chart.setValues(std::vector<double>(13, 1.0));
  // Index 12 starts the default colours over, while index 11 still has an entry of its own.
  EXPECT_EQ(chart.getSectorColour(12), defaultStyleColours()[0]);
  EXPECT_EQ(chart.getSectorColour(11), juce::Colour(0xffeb6877));
}

}  // namespace
}  // namespace loquen::test
