// The sentence editor's two costs that grow with a sentence: re-targeting
// and rebuilding every row for a 30 s sentence beside a 1 s one (canned
// timing and curves of the fake processor), and one scroll step of the
// panel in an editor with every row of a 30 s sentence laid out, beside the
// same step over a 1 s sentence (5,000 px/s, so both can scroll). The
// "ratio" counters compare them.

#include <benchmark/benchmark.h>

#include "app/editor/editor_fixture.h"
#include "app/panels/timeline/timeline_test_owner.h"
#include "data/project_fixture.h"
#include "editor/panel_factories.h"
#include "panels/utterance_editor/utterance_editor.h"
#include "panels/utterance_editor/utterance_editor_panel.h"

namespace loquen::test {
namespace {

// Times a re-target of the sentence editor and a scroll step of its panel, with 10 and with 300
// phonemes of 0.1 s. RowsRun and PanelRun build their sentence before the timed loop, so the loop
// measures just retarget() or step(). Each 1 s benchmark leaves its seconds per iteration in a
// global that its 30 s partner divides by, so the 1 s one has to run first in the same process.
// JUCE is initialised on the first call of gui() and stays up until the process ends, because the
// library may enter a benchmark function several times.
void gui() { static auto* initialiser = new juce::ScopedJuceInitialiser_GUI(); juce::ignoreUnused(initialiser); }

constexpr int64_t kPhoneme = 2'700'000;  // 0.1 s

// Constant answers stand in for the vertical slider and scroll bar, so no widget has to exist and
// the value axis cannot change between iterations.
struct FixedValueAxis : TimelineVerticalScaleSliderAndScrollBar {
  double getVerticalScale() const override { return 100.0; }
  juce::Range<double> getScrollRangeLimits() const override { return {0.0, 1000.0}; }
  juce::Range<double> getScrollRange() const override { return {0.0, 200.0}; }
};

// A sentence of `phonemes` phonemes of 0.1 s with one word per phoneme,
// timing and all four curves.
struct RowsRun {
  explicit RowsRun(int phonemes) {
    juce::String markup = "<acoustic_phrase>";
    for (int i = 0; i < phonemes; ++i)
      markup << "<word original=\"a\" pronunciation=\"" << juce::String::fromUTF8("ア")
             << "\" phoneme=\"a\" hl=\"" << (i % 2 == 0 ? "L" : "H") << "\"/>";
    markup << "</acoustic_phrase>";
    project.sentences[0].getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, markup, nullptr);
    // State ends are cumulative times, not lengths: the first lies at 540,000 ticks, the fifth at
    // 2,700,000, which is the end of phoneme 0.
    for (int i = 1; i <= phonemes * kStatesPerPhoneme; ++i) project.processor.stateEnds.push_back(i * kPhoneme / 5);
    const int frames = static_cast<int>(phonemes * kPhoneme / kFrameTicks);
    project.processor.frameCount = frames;
    for (CurveKind kind : {CurveKind::kAlpha, CurveKind::kVolume, CurveKind::kPitch, CurveKind::kHuskiness})
      project.processor.synthesisValues[kind] = std::vector<double>(static_cast<size_t>(frames), 5.0);
    editor.setBounds(0, 0, 1000, 300);
    clip = Clip(project.node(project.sentences[0]));
  }
  void retarget() { editor.targetClipChanged(clip); }

  SmallProject project;
  TestTimelineScale owner{500.0};
  FixedValueAxis values;
  // Takes the addresses of owner and values, so both must stay declared above it: they are then
  // built earlier and destroyed later.
  UtteranceEditor editor{nullptr, &owner, &values};
  Clip clip;
};

// Stays 0.0 until the 1 s benchmark has run. With a filter that picks just the 30 s one, the ratio
// counter is left out instead of dividing by zero.
double oneSecondRetarget = 0.0;

// Call it after the loop, when the iterations have been counted. 500 ms over 1,000 iterations give
// 0.0005 s.
double secondsPerIteration(benchmark::State& state, double startMs) {
  return (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0 / static_cast<double>(state.iterations());
}

void RetargetAndRebuildRowsFor1sSentence(benchmark::State& state) {
  gui();
  RowsRun run(10);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) run.retarget();
  oneSecondRetarget = secondsPerIteration(state, start);
}
BENCHMARK(RetargetAndRebuildRowsFor1sSentence)->Unit(benchmark::kMicrosecond);

void RetargetAndRebuildRowsFor30sSentence(benchmark::State& state) {
  gui();
  RowsRun run(300);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) run.retarget();
  // The sentence has 30 times the phonemes, so a ratio near 30 means a cost that grows in
  // proportion and one near 1 a cost that does not depend on length.
  if (oneSecondRetarget > 0.0) state.counters["ratio"] = secondsPerIteration(state, start) / oneSecondRetarget;
}
BENCHMARK(RetargetAndRebuildRowsFor30sSentence)->Unit(benchmark::kMicrosecond);

// The panel in an editor of the test processor.
struct PanelRun {
  explicit PanelRun(int phonemes) {
    processor = std::make_unique<EditorTestProcessor>(&config, &commands);
    processor->setPlaybackSampleRate(48000.0);
    // The editor asks this factory for its panel while it is being built, so it must be set before
    // the editor is made. It is cleared right after, so that later editors do not get this panel.
    getPanelFactories().utteranceEditorPanel = [](LoquenProcessorEditor& e) {
      return std::make_unique<UtteranceEditorPanel>(e);
    };
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    getPanelFactories().utteranceEditorPanel = nullptr;
    const SpeechTrack track = processor->getPluginData().appendSpeechTrack(nullptr).asSpeechTrack();
    const Clip clip = track.getClip(0);
    juce::ValueTree tree = clip.getTree();
    juce::StringArray lengths;
    for (int i = 0; i < phonemes; ++i) lengths.add("0.1");
    tree.getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr).setProperty(ids::values, lengths.joinIntoString(","), nullptr);
    panel = dynamic_cast<UtteranceEditorPanel*>(editor->getUtteranceEditorPanel());
    panel->setBounds(0, 0, 1000, 300);
    editor->setSelectedClip(clip);
    // The scale is in pixels per tick, at 27,000,000 ticks a second. At 5,000 px/s the 1 s
    // sentence is 5,000 px wide in a panel of 1,000 px. The synchronous notification applies the
    // scale before timing starts.
    panel->getHorizontalScaleSlider().setValue(5000.0 / 27'000'000.0, juce::sendNotificationSync);
  }
  // The editor was built on the processor and has to go first.
  ~PanelRun() {
    editor.reset();
    processor.reset();
  }
  void step() {
    auto& bar = panel->getHorizontalScrollBar();
    // Alternates between 0.5 and 0.2, with 0.3 as the divider, so that each step asks for a new
    // position: a scroll bar set to the range it already has does no work. The synchronous
    // notification keeps the listeners' work inside the timed call.
    bar.setCurrentRangeStart(bar.getCurrentRangeStart() > 0.3 ? 0.2 : 0.5, juce::sendNotificationSync);
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<EditorTestProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  UtteranceEditorPanel* panel = nullptr;
};

double oneSecondStep = 0.0;

void ScrollStepWith1sSentence(benchmark::State& state) {
  gui();
  PanelRun run(10);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) run.step();
  oneSecondStep = secondsPerIteration(state, start);
}
BENCHMARK(ScrollStepWith1sSentence)->Unit(benchmark::kMicrosecond);

void ScrollStepWith30sSentence(benchmark::State& state) {
  gui();
  PanelRun run(300);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) run.step();
  if (oneSecondStep > 0.0) state.counters["ratio"] = secondsPerIteration(state, start) / oneSecondStep;
}
BENCHMARK(ScrollStepWith30sSentence)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen::test
