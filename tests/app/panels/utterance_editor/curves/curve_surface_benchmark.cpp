// Painting the pitch surface of a 30 s sentence (6,000 frames: the base,
// synthesised and edited curves and the fill's gradient) beside a 1 s one as
// the reference of the run, and one drag event of the draw and the selection
// tool on each.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/support/gui_drivers.h"
#include "data/project_fixture.h"
#include "data/speech_track.h"
#include "panels/utterance_editor/curve_selection_tool.h"

namespace loquen::UtteranceEditorImpl {
namespace {

using Surface = TimeseriesParameterEditorBase::EditorComponent;

class WholeSentence : public TimelineScaleSliderAndScrollBar {
 public:
  explicit WholeSentence(double scale) : scale(scale) {}
  double getScale() const override { return scale; }
  TickRange getTotalTimeRange() const override { return {}; }
  TickRange getVisibleTimeRange() const override { return {}; }
  double scale;
};

// A sentence of `frames` frames on a 1,200-pixel surface, all three curves
// a wavy pitch.
struct SentenceSurface {
  // The scale fits the whole sentence into 1,200 pixels: 200 frames get 6 pixels each, while 6,000
  // frames get 0.2, or five frames to a pixel.
  explicit SentenceSurface(int frames) : owner(1200.0 / (frames * 135'000.0)) {
    project.processor.analyzers["ja_JP"] = &analyzer;
    // Twenty evenly spaced ends, the last at the end of the sentence. The LL suffix is needed
    // because 6,000 * 135,000 * 20 is 16.2 billion, too large for a 32-bit int.
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(frames * 135'000LL * i / 20);
    std::vector<int64_t> base;
    FrameCurve synthesised, edited;
    for (int i = 0; i < frames; ++i) {
      const double v = std::log(200.0) + 0.2 * std::sin(i * 0.05);
      // The base curve is passed as integers scaled by 27,000,000, unlike the two curves of
      // doubles. Those lie 0.05 to either side, which is 5 pixels at 100 pixels a unit, so the
      // three lines do not coincide.
      base.push_back(static_cast<int64_t>(v * 27'000'000));
      synthesised.push_back(v + 0.05);
      edited.push_back(v - 0.05);
    }
    // The callback holds this, so the struct must stay at the address where it was built.
    project.processor.timingOf = [this, base](const juce::ValueTree&, CurveKind kind) {
      return kind == CurveKind::kTiming ? project.processor.stateEnds
                                        : kind == CurveKind::kPitch ? base : std::vector<int64_t>();
    };
    project.processor.synthesisValues[CurveKind::kPitch] = synthesised;
    sentence().setText("ai", std::optional<int64_t>(0), nullptr, false, false);
    sentence().setTimeseriesValues(CurveKind::kPitch, edited, nullptr);
    surface.setValueScale(100.0);
    // The axis from log(55) to log(1760) is log(32), about 3.466, so at 100 pixels a unit it needs
    // 347 pixels.
    surface.setBounds(0, 0, 1200, 347);
    surface.setUtterance(sentence());
    surface.undoTargetWithoutEditor = {&project.processor.getUndoManager(), nullptr};
  }
  Utterance sentence() { return project.processor.getPluginData().getTrack(0).asSpeechTrack().getUtterance(0); }

  test::SmallProject project;
  test::FakeTextAnalyzer analyzer;
  WholeSentence owner;
  // Declared last so that it is destroyed first, while the owner it points to and the project it
  // shows still exist.
  Surface surface{nullptr, CurveKind::kPitch, {std::log(55.0), std::log(1760.0)}, &owner, nullptr};
};

void PaintPitchSurface(benchmark::State& state) {
  SentenceSurface fixture(static_cast<int>(state.range(0)));
  // Created once, outside the timed loop, so its allocation is not measured.
  juce::Image image(juce::Image::ARGB, 1200, 347, true);
  for (auto _ : state) {
    juce::Graphics g(image);
    fixture.surface.paintEntireComponent(g, false);
  }
}
// Both runs paint the same number of pixels, so the difference between them comes from having 30
// times as many frames.
BENCHMARK(PaintPitchSurface)->Arg(200)->Arg(6'000)->Unit(benchmark::kMillisecond);

void DrawToolDragEvent(benchmark::State& state) {
  SentenceSurface fixture(static_cast<int>(state.range(0)));
  fixture.surface.setToolId(Surface::drawToolId);
  const auto down = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
  // The press starts the stroke before timing begins; the loop measures drag events of that one
  // stroke, which is never released.
  fixture.surface.mouseDown(test::makeMouseEvent(fixture.surface, {100.0f, 100.0f}, down));
  float x = 100.0f;
  for (auto _ : state) {
    // Three pixels are half a frame in the short sentence and 15 frames in the long one. When x
    // wraps, one event draws a segment back across almost the whole width.
    x = x >= 1100.0f ? 100.0f : x + 3.0f;
    fixture.surface.mouseDrag(test::makeMouseEvent(fixture.surface, {x, 120.0f}, down));
  }
}
BENCHMARK(DrawToolDragEvent)->Arg(200)->Arg(6'000)->Unit(benchmark::kMicrosecond);

void SelectionToolDragEvent(benchmark::State& state) {
  SentenceSurface fixture(static_cast<int>(state.range(0)));
  const auto down = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
  // No tool is chosen here, so the surface's initial one receives the drag.
  fixture.surface.mouseDown(test::makeMouseEvent(fixture.surface, {100.0f, 100.0f}, down));
  float x = 100.0f;
  for (auto _ : state) {
    // Wraps to 200 rather than to the press position 100, so the box does not collapse to zero
    // width.
    x = x >= 1100.0f ? 200.0f : x + 3.0f;
    fixture.surface.mouseDrag(test::makeMouseEvent(fixture.surface, {x, 200.0f}, down));
  }
}
BENCHMARK(SelectionToolDragEvent)->Arg(200)->Arg(6'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
