// The two-axis wheel of a value row (the base of the curve surfaces) with
// peer events: a test row inside a vertical viewport inside a timeline
// viewport, with owners that zoom by a factor of two per wheel event. Ctrl
// zooms the values (and the time by the horizontal delta), Ctrl+Shift the
// time, a value axis without a zoom range the time; the time or the value
// under the pointer stays under it. A plain wheel lets the timeline
// viewport scroll both ways without bars.

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "panels/utterance_editor/utterance_value_timeline_component.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

constexpr double kLow = 0.0, kHigh = 100.0;

class TestValueRow : public UtteranceEditorImpl::UtteranceValueTimelineComponent {
 public:
  using UtteranceValueTimelineComponent::UtteranceValueTimelineComponent;
  void rebuild() override {}
};

class ValueOwner : public TimelineVerticalScaleSliderAndScrollBar {
 public:
  juce::Range<double> getScaleRange() const override { return range; }
  double getVerticalScale() const override { return scale; }
  void scaleSliderMouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override {
    wheels.push_back(wheel);
    if (wheel.deltaY != 0.0f && onZoom) onZoom(scale *= 2.0);
  }
  juce::Range<double> getScrollRangeLimits() const override { return {}; }
  juce::Range<double> getScrollRange() const override { return {}; }

  juce::Range<double> range{1.0, 100.0};
  double scale = 4.0;
  std::vector<juce::MouseWheelDetails> wheels;
  std::function<void(double)> onZoom;
};

// The timeline viewport's content: a vertical viewport over the row.
class Content : public juce::Component, public VirtualTimelineContent {
 public:
  explicit Content(TestValueRow& row) : row(row) {
    values.setViewedComponent(&row, false);
    values.setScrollBarsShown(false, false, true, false);
    addAndMakeVisible(values);
  }
  const juce::Component& getTimelineComponent() const override { return *this; }
  juce::Component& getTimelineComponent() override { return *this; }
  void setTimelineOffset(juce::int64 offset) override { row.setTimelineOffsetValue(offset); }
  void timelineChanged() override { resized(); }
  void resized() override {
    values.setBounds(getLocalBounds());
    row.setSize(getWidth(), static_cast<int>(std::ceil((kHigh - kLow) * row.getValueScale())));
  }
  TestValueRow& row;
  juce::Viewport values;
};

class ValueWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    time.visible = {0, seconds(6.0)};
    time.onZoom = [this](const juce::MouseWheelDetails& wheel) {
      if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f) return;
      time.scale *= 2.0;
      timeline.setContentSize(static_cast<juce::int64>(100.0 * kTicksPerSecond * time.scale), 200);
    };
    values.onZoom = [this](double scale) {
      row.setValueScale(scale);
      content.resized();
    };
    row.setValueScale(values.scale);
    row.setXOffset(2);
    timeline.setTimelineContent(&content);
    timeline.setContentSize(static_cast<juce::int64>(100.0 * kTicksPerSecond * time.scale), 200);
    host.setSize(600, 200);
    host.addAndMakeVisible(timeline);
    timeline.setBounds(host.getLocalBounds());
    timeline.setViewPosition(1000, 0);
    content.values.setViewPosition(0, 100);
    window = std::make_unique<WindowHost>(host);
  }
  void wheel(juce::Point<float> at, float dx, float dy, juce::ModifierKeys keys) {
    const ScopedModifiers held(keys);
    mouse.wheel(row, at, dx, dy);
  }
  // The pointer's place in the host, to find it again after a zoom.
  juce::Point<int> inHost(juce::Point<float> at) { return host.getLocalPoint(&row, at.roundToInt()); }
  juce::Point<int> inRow(juce::Point<int> hostPoint) { return row.getLocalPoint(&host, hostPoint); }

  TestTimelineScale time{100.0};
  ValueOwner values;
  TestValueRow row{nullptr, CurveKind::kPitch, {kLow, kHigh}, &time, &values};
  Content content{row};
  VirtualTimelineViewport timeline{&time};
  juce::Component host;
  std::unique_ptr<WindowHost> window;
  MouseDriver mouse;
  const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
  const juce::ModifierKeys shift{juce::ModifierKeys::shiftModifier};
};

TEST_F(ValueWheelTest, CtrlZoomsTheValuesAndKeepsTheValueUnderThePointer) {
  const juce::Point<float> at(300.0f, 160.0f);
  const auto pointer = inHost(at);
  const double value = row.yToValue(at.y);
  wheel(at, 0.0f, 0.5f, ctrl);
  ASSERT_EQ(values.wheels.size(), 1u);
  EXPECT_EQ(values.wheels[0].deltaX, 0.0f);
  EXPECT_EQ(values.wheels[0].deltaY, 0.5f);
  EXPECT_EQ(time.zoomSteps, 1);  // the horizontal part, here nothing
  EXPECT_EQ(time.lastZoomWheel.deltaY, 0.0f);
  EXPECT_FALSE(time.lastZoomMods.isCtrlDown());
  EXPECT_DOUBLE_EQ(row.getValueScale(), 8.0);
  EXPECT_NEAR(row.yToValue(inRow(pointer).y), value, 1.0 / row.getValueScale());
}

TEST_F(ValueWheelTest, CtrlShiftZoomsTheTimeAndKeepsTheTimeUnderThePointer) {
  const juce::Point<float> at(300.0f, 160.0f);
  const auto pointer = inHost(at);
  const double seconds = row.xToSeconds(static_cast<int>(at.x));
  wheel(at, 0.0f, 0.5f, ctrl.withFlags(shift.getRawFlags()));
  EXPECT_TRUE(values.wheels.empty());
  ASSERT_EQ(time.zoomSteps, 1);
  EXPECT_EQ(time.lastZoomWheel.deltaY, 0.5f);
  EXPECT_DOUBLE_EQ(time.scale * kTicksPerSecond, 200.0);
  EXPECT_NEAR(row.xToSeconds(inRow(pointer).x), seconds, 1.0 / 200.0);
  EXPECT_DOUBLE_EQ(row.getValueScale(), 4.0);
}

TEST_F(ValueWheelTest, WithoutAZoomRangeCtrlZoomsTheTime) {
  values.range = {4.0, 4.0};
  const juce::Point<float> at(300.0f, 160.0f);
  const auto pointer = inHost(at);
  const double seconds = row.xToSeconds(static_cast<int>(at.x));
  wheel(at, 0.0f, 0.5f, ctrl);
  EXPECT_TRUE(values.wheels.empty());
  ASSERT_EQ(time.zoomSteps, 1);
  EXPECT_NEAR(row.xToSeconds(inRow(pointer).x), seconds, 1.0 / 200.0);
}

TEST_F(ValueWheelTest, APlainWheelLetsTheTimelineScrollWithoutBars) {
  ASSERT_FALSE(timeline.isScrollingWithoutBarAllowed(true));
  ASSERT_FALSE(timeline.isScrollingWithoutBarAllowed(false));
  wheel({300.0f, 160.0f}, 0.0f, 0.5f, {});
  EXPECT_TRUE(timeline.isScrollingWithoutBarAllowed(true));
  EXPECT_TRUE(timeline.isScrollingWithoutBarAllowed(false));
  EXPECT_TRUE(values.wheels.empty());
  EXPECT_EQ(time.zoomSteps, 0);
}

}  // namespace
}  // namespace loquen::test
