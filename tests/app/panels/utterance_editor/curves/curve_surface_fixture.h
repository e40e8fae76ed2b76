#pragma once

// A curve surface on a fake processor's sentence, without a main editor:
// four phonemes of 5,000,000 ticks (148 frames), a canned synthesised pitch
// (200 Hz) and a canned base pitch curve, ten pixels a frame on the time
// axis and 100 pixels a unit on the value axis. Mouse events are handed to
// the surface directly.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/support/gui_drivers.h"
#include "data/project_fixture.h"
#include "data/speech_track.h"
#include "panels/utterance_editor/curve_drawing_tools.h"
#include "panels/utterance_editor/curve_selection_tool.h"
#include "panels/utterance_editor/curves/curve_kind_table.h"

namespace loquen::UtteranceEditorImpl {

inline constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
inline constexpr int kFrames = 148;

// Ten pixels a frame: 13,500 ticks a pixel, 2,000 pixels a second.
class TenPixelsAFrame : public TimelineScaleSliderAndScrollBar {
 public:
  double getScale() const override { return 1.0 / 13'500.0; }
  TickRange getTotalTimeRange() const override { return {0, 27'000'000}; }
  TickRange getVisibleTimeRange() const override { return {0, 27'000'000}; }
};

class CurveSurfaceFixture : public ::testing::Test {
 protected:
  using Surface = TimeseriesParameterEditorBase::EditorComponent;

  CurveSurfaceFixture() {
    project.processor.analyzers["ja_JP"] = &analyzer;
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
    project.processor.timingOf = [this](const juce::ValueTree&, CurveKind kind) {
      if (kind == CurveKind::kTiming) return project.processor.stateEnds;
      if (kind == CurveKind::kPitch) return basePitchTicks;
      return std::vector<int64_t>();
    };
    project.processor.synthesisValues[CurveKind::kPitch] = FrameCurve(kFrames, std::log(200.0));
    // A base ramp 5.00, 5.01, ... (whole ticks in the fake's seconds).
    for (int i = 0; i < kFrames; ++i) basePitchTicks.push_back(135'000'000 + 270'000LL * i);
    sentence().setText("ai", std::optional<int64_t>(0), nullptr, false, false);
    undo().clearUndoHistory();
    surface.undoTargetWithoutEditor = {&undo(), nullptr};
    surface.setValueScale(100.0);
    surface.setBounds(0, 0, 1600, static_cast<int>(std::ceil((high() - low()) * 100.0)));
    surface.setUtterance(sentence());
  }

  juce::UndoManager& undo() { return project.processor.getUndoManager(); }
  Utterance sentence() { return project.processor.getPluginData().getTrack(0).asSpeechTrack().getUtterance(0); }
  static double low() { return std::log(55.0); }
  static double high() { return std::log(1760.0); }
  static double baseAt(int frame) { return (135'000'000 + 270'000.0 * frame) / 27'000'000.0; }
  // Surface coordinates of a time in seconds and a frequency.
  static float xAt(double seconds) { return static_cast<float>(seconds * 2000.0); }
  static float yAtHz(double hz) { return static_cast<float>((high() - std::log(hz)) * 100.0); }
  static float yAtValue(double v) { return static_cast<float>((high() - v) * 100.0); }
  FrameCurve edited() { return readEditedCurve(sentence(), toInt(CurveKind::kPitch)); }

  // A gesture on the surface.
  void press(juce::Point<float> p, juce::ModifierKeys mods = {}) {
    surface.mouseDown(test::makeMouseEvent(surface, p, mods.withFlags(juce::ModifierKeys::leftButtonModifier)));
  }
  void drag(juce::Point<float> p, juce::ModifierKeys mods = {}) {
    surface.mouseDrag(test::makeMouseEvent(surface, p, mods.withFlags(juce::ModifierKeys::leftButtonModifier)));
  }
  void release(juce::Point<float> p, juce::ModifierKeys mods = {}) { surface.mouseUp(test::makeMouseEvent(surface, p, mods)); }
  void stroke(juce::Point<float> from, juce::Point<float> to) {
    press(from);
    drag(to);
    release(to);
  }

  Surface::SelectionToolImpl& selection() {
    auto* tool = surface.getSelectionTool();
    EXPECT_NE(tool, nullptr);
    return *tool;
  }
  // A gesture on the selection box, at surface points.
  void onBox(void (juce::MouseListener::*what)(const juce::MouseEvent&), juce::Point<float> p,
             juce::ModifierKeys mods = {}) {
    auto& box = selection().getBox();
    juce::MouseListener& listener = selection();
    (listener.*what)(test::makeMouseEvent(box, box.getLocalPoint(&surface, p), mods));
  }

  test::SmallProject project;
  test::FakeTextAnalyzer analyzer;
  std::vector<int64_t> basePitchTicks;
  TenPixelsAFrame timeOwner;
  Surface surface{nullptr, CurveKind::kPitch, {low(), high()}, &timeOwner, nullptr};
};

}  // namespace loquen::UtteranceEditorImpl
