// Building the main editor for a project of 50 speech tracks of 200
// sentences each, beside building it for an empty project as the run's
// reference: the "ratio" counter shows what the project's size costs the
// editor's construction (and destruction) on top of the fixed work.

#include <benchmark/benchmark.h>

#include "app/editor/editor_fixture.h"

namespace loquen::test {
namespace {

struct EditorRun {
  explicit EditorRun(int tracks, int sentences) {
    processor = std::make_unique<EditorTestProcessor>(&config, &commands);
    const PluginData root = processor->getPluginData();
    for (int t = 0; t < tracks; ++t) {
      const SpeechTrack track = root.appendSpeechTrack(nullptr).asSpeechTrack();
      for (int s = 1; s < sentences; ++s) track.appendNewUtterance(nullptr);
    }
  }
  ~EditorRun() { processor.reset(); }
  void build() {
    auto editor = std::make_unique<LoquenProcessorEditor>(*processor);
    benchmark::DoNotOptimize(editor.get());
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<EditorTestProcessor> processor;
};

// JUCE's GUI state for the whole run; kept to the end of the process, since
// shutting it down during static destruction would outlive the benchmark's
// own objects.
void gui() { static auto* initialiser = new juce::ScopedJuceInitialiser_GUI(); juce::ignoreUnused(initialiser); }

double emptyEditorSeconds = 0.0;

void BuildEditorForEmptyProject(benchmark::State& state) {
  gui();
  EditorRun run(0, 0);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) run.build();
  emptyEditorSeconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BuildEditorForEmptyProject)->Unit(benchmark::kMillisecond);

void BuildEditorFor50TracksOf200Sentences(benchmark::State& state) {
  gui();
  EditorRun run(50, 200);
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) run.build();
  const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
  if (emptyEditorSeconds > 0.0) state.counters["ratio"] = seconds / emptyEditorSeconds;
}
BENCHMARK(BuildEditorFor50TracksOf200Sentences)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test
