/*
 * Exercises a scrollable curve row together with a vertical slider, a parent component and the
 * curve surface inside it. The tests write plain numbers into the fake slider and then call the
 * row's own callbacks, since the fake sends no notifications. The row answers by resizing its
 * editor component, moving its viewport and writing limits and scroll range back to the slider.
 * While the row is hidden that exchange must stop, and showing it again must restore it. The last
 * test paints surfaces directly and counts pixels.
 */
#include "curve_surface_fixture.h"

#include "app/ui/test_look_and_feel.h"
#include "panels/utterance_editor/timeseries_parameter_editor.h"

namespace loquen::UtteranceEditorImpl {
namespace {

// The panel's vertical zoom slider and scroll bar, as plain numbers.
class FakeVerticalSlider : public TimelineVerticalScaleSliderAndScrollBar {
 public:
  void setScaleRange(juce::Range<double> range) override { scaleRange = range; }
  juce::Range<double> getScaleRange() const override { return scaleRange; }
  void setVerticalScale(double value, juce::NotificationType) override {
    // Clamped to the current scale range, so the range has to be set before the scale. Tests that
    // assign the scale field directly bypass this clamp.
    scale = juce::jlimit(scaleRange.getStart(), scaleRange.getEnd(), value);
  }
  double getVerticalScale() const override { return scale; }
  void setScrollRangeLimits(juce::Range<double> range, juce::NotificationType) override { limits = range; }
  juce::Range<double> getScrollRangeLimits() const override { return limits; }
  void setScrollRange(juce::Range<double> range, juce::NotificationType) override { scroll = range; }
  // Keeps the length of the range: {100, 300} moved to start at 500 becomes {500, 700}.
  void setScrollRangeStart(double start, juce::NotificationType) override { scroll = scroll.movedToStartAt(start); }
  juce::Range<double> getScrollRange() const override { return scroll; }

  juce::Range<double> scaleRange, limits, scroll;
  double scale = 0.0;
};

// Records the wheel events that reach it.
struct WheelRecorder : juce::Component {
  std::vector<juce::MouseWheelDetails> wheels;
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override {
    wheels.push_back(wheel);
  }
};

class CurveRow : public CurveSurfaceFixture {
 protected:
  CurveRow() {
    parent.addAndMakeVisible(row);
    row.setBounds(0, 0, 800, 200);
  }
  // The value at the view's bottom and centre.
  double bottomValue() {
    auto& v = row.getViewport();
    // The editor component is taller than the view, so the y of the view's bottom edge is the
    // scrolled distance plus the view height, in the component's own coordinates.
    return row.getEditorComponent().yToValue(v.getViewPositionY() + v.getViewHeight());
  }
  double centreValue() {
    auto& v = row.getViewport();
    return row.getEditorComponent().yToValue(v.getViewPositionY() + v.getViewHeight() / 2.0);
  }

  FakeVerticalSlider slider;
  WheelRecorder parent;
  // Declared after the slider and the parent because it uses both: members are destroyed in
  // reverse order, so the row goes first.
  TimeseriesParameterEditor row{nullptr, CurveKind::kPitch, {low(), high()}, &timeOwner, &slider,
                                findCurveKindInfo(7)->maxScale};
};

TEST_F(CurveRow, ResizingKeepsTheBottomValueAndZoomingTheCentre) {
  const double fit = 200.0 / (high() - low());
  EXPECT_DOUBLE_EQ(slider.scaleRange.getStart(), fit) << "the whole axis fits the view at the smallest scale";
  EXPECT_DOUBLE_EQ(slider.scaleRange.getEnd(), 1200.0 / std::log(2.0));
  // Assigning the field tells the row nothing, so verticalScaleChanged has to follow. The same
  // holds for the scroll range and verticalScrollBarMoved.
  slider.scale = 400.0;
  row.verticalScaleChanged();
  EXPECT_EQ(row.getEditorComponent().getHeight(), static_cast<int>(std::ceil((high() - low()) * 400.0)));
  // The view position is a whole number of pixels, so the value can be off by up to a pixel, which
  // is 1/400 of a unit at scale 400.
  EXPECT_NEAR(centreValue(), (low() + high()) / 2.0, 1.0 / 400.0) << "the centre value stays at the centre";
  slider.scroll = slider.scroll.movedToStartAt(500.0);
  row.verticalScrollBarMoved();
  EXPECT_EQ(row.getViewport().getViewPositionY(), 500);
  const double bottom = bottomValue();
  row.setSize(800, 150);
  EXPECT_NEAR(bottomValue(), bottom, 1.0 / 400.0);
  EXPECT_EQ(slider.scroll, juce::Range<double>(row.getViewport().getViewPositionY(),
                                               row.getViewport().getViewPositionY() + 150.0));
  EXPECT_EQ(slider.limits, juce::Range<double>(0.0, row.getEditorComponent().getHeight()));
}

TEST_F(CurveRow, OnlyTheShownRowDrivesTheSlider) {
  slider.scale = 400.0;
  row.verticalScaleChanged();
  const juce::Range<double> saved = slider.scroll;
  row.setVisible(false);
  // These numbers stand for what another row could have put into the shared slider. Resizing the
  // hidden row must not overwrite them.
  slider.scaleRange = {1.0, 2.0};
  slider.scroll = {0.0, 10.0};
  row.setSize(800, 180);
  EXPECT_EQ(slider.scaleRange, juce::Range<double>(1.0, 2.0)) << "a hidden row leaves the slider alone";
  EXPECT_EQ(row.getScrollRange(), juce::Range<double>());
  // While hidden, the row reports the scale of its own component instead of the slider's.
  EXPECT_EQ(row.getVerticalScale(), row.getEditorComponent().getValueScale());
  row.setVisible(true);
  EXPECT_DOUBLE_EQ(slider.scaleRange.getStart(), 180.0 / (high() - low())) << "limits handed over again";
  // The saved range was 200 pixels long and the view is now 180 high, so the range starts 20
  // pixels further down and ends where it did.
  EXPECT_EQ(slider.scroll.getEnd(), saved.getEnd()) << "the saved scroll range, its bottom kept at the new height";
}

TEST_F(CurveRow, WheelScrollsTheValuesAndPassesTheTimeOn) {
  slider.scale = 400.0;
  row.verticalScaleChanged();
  auto& viewport = row.getViewport();
  const int before = viewport.getViewPositionY();
  juce::MouseWheelDetails wheel{0.25f, -0.5f, false, false, false};
  viewport.mouseWheelMove(test::makeMouseEvent(viewport, {100.0f, 100.0f}), wheel);
  // The vertical part is used up here and the horizontal part goes to the parent with deltaY set
  // to 0, so that one gesture does not scroll the values twice.
  EXPECT_GT(viewport.getViewPositionY(), before);
  ASSERT_EQ(parent.wheels.size(), 1u);
  EXPECT_EQ(parent.wheels[0].deltaX, 0.25f);
  EXPECT_EQ(parent.wheels[0].deltaY, 0.0f);

  // A value axis that cannot zoom passes the whole event.
  parent.wheels.clear();
  // Equal ends leave no room to zoom. The row reads this range when the wheel event arrives, so no
  // callback is needed.
  slider.scaleRange = {3.0, 3.0};
  const int now = viewport.getViewPositionY();
  viewport.mouseWheelMove(test::makeMouseEvent(viewport, {100.0f, 100.0f}), wheel);
  EXPECT_EQ(viewport.getViewPositionY(), now);
  ASSERT_EQ(parent.wheels.size(), 1u);
  EXPECT_EQ(parent.wheels[0].deltaY, -0.5f);
}

TEST_F(CurveRow, LoneFramesAndDegenerateAxesPaintNoLine) {
  test::TestLookAndFeel lookAndFeel;
  lookAndFeel.useProbeColours({1111, 1112, 1117});
  surface.setLookAndFeel(&lookAndFeel);
  // Without base pitch values, the probe colour can come from the synthesised curve alone.
  basePitchTicks.clear();
  FrameCurve lone(kFrames, kGap);
  lone[50] = std::log(200.0);
  project.processor.synthesisValues[CurveKind::kPitch] = lone;
  const juce::Colour line = test::TestLookAndFeel::probeColour(1111);
  const auto pixelsOf = [&](juce::Component& c, juce::Rectangle<int> area, juce::Colour colour) {
    const juce::Image image = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
    int found = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
      for (int x = area.getX(); x < area.getRight(); ++x)
        if (image.getPixelAt(x, y) == colour) ++found;
    return found;
  };
  // Frames are 10 pixels apart here and the searched square reaches 8 pixels to each side, so
  // frame 51 lies outside it. The segment between the two frames still crosses it.
  const juce::Point<int> centre(surface.timeToX(frameCentre(50)), surface.valueToY(std::log(200.0)));
  EXPECT_EQ(pixelsOf(surface, juce::Rectangle<int>(centre.x - 8, centre.y - 8, 17, 17), line), 0);

  lone[51] = std::log(220.0);
  project.processor.synthesisValues[CurveKind::kPitch] = lone;
  EXPECT_GT(pixelsOf(surface, juce::Rectangle<int>(centre.x - 8, centre.y - 8, 17, 17), line), 0)
      << "two frames draw a segment";

  Surface flat(nullptr, CurveKind::kPitch, {5.0, 5.0}, &timeOwner, nullptr);
  flat.setLookAndFeel(&lookAndFeel);
  flat.setBounds(0, 0, 600, 50);
  flat.setUtterance(sentence());
  const juce::Image image = flat.createComponentSnapshot(flat.getLocalBounds(), true, 1.0f);
  bool painted = false;
  // The snapshot starts out transparent, so a pixel with non-zero alpha was painted.
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) painted = painted || image.getPixelAt(x, y).getAlpha() != 0;
  EXPECT_FALSE(painted) << "nothing with low equal to high";
  flat.setLookAndFeel(nullptr);
  // The fixture's surface outlives the local look-and-feel, so it has to let go of the pointer
  // before this function returns.
  surface.setLookAndFeel(nullptr);
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
