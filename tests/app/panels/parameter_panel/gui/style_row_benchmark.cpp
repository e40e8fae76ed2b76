// Painting the style row's mix for a 30 s sentence with 50 waypoints and 7
// styles, beside a 1 s sentence with 2 waypoints as the run's reference
// (the "ratio" counter).

#include <benchmark/benchmark.h>

#include "app/data/project_fixture.h"
#include "app/data/voice_fixture.h"
#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "panels/utterance_editor/style_editor.h"

namespace loquen::test {
namespace {

// PaintMix writes a one-sentence project straight into the tree, sized by its two arguments
// (seconds and waypoints), gives the clip to a StyleEditor and times repeated paints into one
// off-screen image. The 1 s run leaves its time per paint in a shared global and the 30 s run
// divides by it, so the short case must be registered first.
constexpr juce::int64 kPhonemeTicks = 6'750'000;  // 0.25 s

// The library may call PaintMix several times while it settles the iteration count; the last 1 s
// call wins.
double reference = 0.0;

void PaintMix(benchmark::State& state) {
  setUpBenchmarkHome("style_row_benchmark");
  const int seconds = static_cast<int>(state.range(0));
  const int waypoints = static_cast<int>(state.range(1));
  const int phonemes = seconds * 4;
  SmallProject project;
  giveVoiceStyles(project, {"a", "b", "c", "d", "e", "f", "g"});
  // Five state ends per phoneme, 1,350,000 ticks apart: the 1 s run has 4 phonemes, so 20 ends,
  // the last at 27,000,000.
  for (int i = 1; i <= phonemes * 5; ++i) project.processor.stateEnds.push_back(i * kPhonemeTicks / 5);
  juce::ValueTree sentence = project.sentences[0];
  sentence.getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, "x", nullptr);
  juce::StringArray durations;
  for (int i = 0; i < phonemes; ++i) durations.add("0.250");
  sentence.getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr)
      .setProperty(ids::values, durations.joinIntoString(","), nullptr);
  juce::ValueTree frameStyle = sentence.getChildWithName(ids::FrameStyle);
  frameStyle.removeAllChildren(nullptr);
  for (int i = 0; i < waypoints; ++i) {
    juce::ValueTree point(ids::Value);
    // Positions are spread over the phoneme count, not the seconds: 120 phonemes and 50 waypoints
    // give steps of 2.4, the last at 117.6.
    point.setProperty(ids::pos, juce::String(static_cast<double>(i) * phonemes / waypoints, 3), nullptr);
    point.setProperty(ids::value, "0.1,0.2,0.1,0.2,0.1,0.2,0.1", nullptr);
    frameStyle.appendChild(point, nullptr);
  }
  TestTimelineScale scale(100.0);
  UtteranceEditorImpl::StyleEditor row(nullptr, &scale);
  row.setSize(seconds * 100 + 10, 80);
  row.setTargetClip(Clip(project.node(sentence)));
  juce::Image image(juce::Image::ARGB, row.getWidth(), row.getHeight(), true);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) {
    juce::Graphics g(image);
    row.paint(g);
  }
  const double perPaint =
      (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
  // With the 1 s case filtered out the reference stays 0 and no ratio is reported, which avoids a
  // division by zero.
  if (seconds == 1)
    reference = perPaint;
  else if (reference > 0.0)
    state.counters["ratio"] = perPaint / reference;
}
BENCHMARK(PaintMix)->Args({1, 2})->Args({30, 50});

}  // namespace
}  // namespace loquen::test
