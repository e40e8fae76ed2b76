// The duration row's costs that grow with a sentence: rebuild and layout for
// a 100-phoneme sentence beside a 10-phoneme one, and one drag event on the
// first handle (every following bar moved) on both. The fake processor's
// canned timing; run under a display (xvfb-run -a), as the drag goes through
// the window's peer. The "ratio" counters compare the two sizes.

#include <benchmark/benchmark.h>

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/gui_drivers.h"
#include "data/project_fixture.h"
#include "panels/utterance_editor/duration_editor.h"

namespace loquen::test {
namespace {

// JUCE installs its X error handlers only inside a standalone application:
// an application factory that is never called lets the window open on a
// bare X server.
juce::JUCEApplicationBase* createNoApplication() { return nullptr; }

void gui() {
  static auto* initialiser = [] {
    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    return new juce::ScopedJuceInitialiser_GUI();
  }();
  juce::ignoreUnused(initialiser);
}

constexpr int64_t kPhoneme = 2'700'000;  // 0.1 s

// A sentence of `phonemes` phonemes of 0.1 s (two per word) in a window.
struct DurationRun {
  explicit DurationRun(int phonemes) {
    juce::String markup = "<plml><acoustic_phrase>";
    for (int i = 0; i < phonemes / 2; ++i)
      markup << "<word original=\"ka\" pronunciation=\"" << juce::String::fromUTF8("カ")
             << "\" phoneme=\"k,a\" hl=\"" << (i % 2 == 0 ? "l" : "h") << "\">ka</word>";
    markup << "</acoustic_phrase></plml>";
    project.sentences[0].getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, markup, nullptr);
    // Every state of the phonemes and both silences.
    for (int i = 1; i <= (phonemes + 2) * kStatesPerPhoneme; ++i) project.processor.stateEnds.push_back(i * kPhoneme / 5);
    row.setBounds(0, 0, phonemes * 50 + 200, 60);
    row.setUtterance(Utterance(project.node(project.sentences[0])));
    row.rebuild();
    window = std::make_unique<WindowHost>(row);
  }
  juce::Point<float> onFirstHandle() {
    return {static_cast<float>(row.getPhonemeBars().at(1)->getBounds().getCentreX()), 50.0f};
  }

  SmallProject project;
  TestTimelineScale owner{500.0};
  UtteranceEditorImpl::DurationEditor row{nullptr, &owner};
  std::unique_ptr<WindowHost> window;
};

double secondsPerIteration(benchmark::State& state, double startMs) {
  return (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0 / static_cast<double>(state.iterations());
}

double referenceRebuild = 0.0;
double referenceDrag = 0.0;

void rebuildAndLayout(benchmark::State& state, int phonemes, double& reference, bool isReference) {
  gui();
  DurationRun run(phonemes);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) {
    run.row.rebuild();
    run.row.resized();
  }
  const double seconds = secondsPerIteration(state, start);
  if (isReference) reference = seconds;
  else if (reference > 0.0) state.counters["ratio"] = seconds / reference;
  state.counters["bars"] = static_cast<double>(run.row.getPhonemeBars().size());
}

void RebuildAndLayout10Phonemes(benchmark::State& state) { rebuildAndLayout(state, 10, referenceRebuild, true); }
BENCHMARK(RebuildAndLayout10Phonemes)->Unit(benchmark::kMicrosecond);
void RebuildAndLayout100Phonemes(benchmark::State& state) { rebuildAndLayout(state, 100, referenceRebuild, false); }
BENCHMARK(RebuildAndLayout100Phonemes)->Unit(benchmark::kMicrosecond);

// Drag events on the first phoneme's handle, to and fro by 10 px.
void dragEvent(benchmark::State& state, int phonemes, double& reference, bool isReference) {
  gui();
  DurationRun run(phonemes);
  MouseDriver mouse;
  const auto start = run.onFirstHandle();
  mouse.press(run.row, start);
  mouse.drag(run.row, start + juce::Point<float>(5.0f, 0.0f));
  if (!run.row.isDragging()) state.SkipWithError("the press did not start a drag");
  bool out = false;
  const auto began = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) {
    out = !out;
    mouse.drag(run.row, start + juce::Point<float>(out ? 10.0f : 0.0f, 0.0f));
  }
  const double seconds = secondsPerIteration(state, began);
  if (isReference) reference = seconds;
  else if (reference > 0.0) state.counters["ratio"] = seconds / reference;
  mouse.release(run.row, start);
}

void DragEvent10Phonemes(benchmark::State& state) { dragEvent(state, 10, referenceDrag, true); }
BENCHMARK(DragEvent10Phonemes)->Unit(benchmark::kMicrosecond);
void DragEvent100Phonemes(benchmark::State& state) { dragEvent(state, 100, referenceDrag, false); }
BENCHMARK(DragEvent100Phonemes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen::test
