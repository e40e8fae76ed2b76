// The sentence list's costs as the project grows: a rebuild of the rows
// (what every data notification costs) over 5,000 and 20,000 sentences
// beside the same over 1,000 (the "ratio" counter; linear growth is 5 and
// 20), and a text paste of 500 lines beside one of 50 (linear: 10), with
// an analyser that analyses nothing.

#include <benchmark/benchmark.h>

#include "app/support/silent_analyzer.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"
#include "editor/panel_factories.h"
#include "panels/sentence_list/utterance_list_panel.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

namespace loquen::test {
namespace {

void gui() {
  // Allocated once and never deleted, so JUCE stays initialised between benchmarks and later calls
  // do nothing.
  static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
  juce::ignoreUnused(initialiser);
}

class BenchProcessor : public LoquenProcessor {
 public:
  using LoquenProcessor::LoquenProcessor;
  void showProjectError(const juce::String&) override {}

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    return std::make_unique<SilentAnalyzer>(locale);
  }
};

struct Project {
  explicit Project(int sentences) {
    // The factory has to be in place before the editor is constructed, and it is cleared straight
    // afterwards so that no later editor picks it up. panel() depends on this, because it
    // dereferences its cast without a null check.
    getPanelFactories().utteranceListPanel = [](LoquenProcessorEditor& e) {
      return std::make_unique<UtteranceListPanel>(e);
    };
    processor = std::make_unique<BenchProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    getPanelFactories().utteranceListPanel = nullptr;
    // The tracks already present are removed so that the row count depends on the argument alone.
    // The nullptr undo managers keep this setup out of the undo history.
    const PluginData root = processor->getPluginData();
    while (root.getNumTracks() > 0) root.removeTrack(0, nullptr);
    track = root.appendSpeechTrack(nullptr).asSpeechTrack();
    // A ValueTree is a reference to shared data, so edits to this local handle change the track
    // itself.
    juce::ValueTree clips = track.getTree().getChildWithName(ids::Clips);
    clips.removeAllChildren(nullptr);
    for (int i = 0; i < sentences; ++i) {
      juce::ValueTree sentence(ids::Utterance);
      sentence.setProperty(ids::text, "s" + juce::String(i), nullptr);
      // Starts ascend in steps of 0.1 s, written with three decimals: sentence 15 gets "1.500".
      sentence.setProperty(ids::start, juce::String(i * 0.1, 3), nullptr);
      clips.appendChild(sentence, nullptr);
    }
    panel().rebuildRows();
  }
  UtteranceListPanel& panel() { return *dynamic_cast<UtteranceListPanel*>(editor->getUtteranceListPanel()); }

  // Order matters: the processor is given pointers to config and commands, and the editor a
  // reference to the processor. Members are destroyed in reverse, so the editor goes first.
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<BenchProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  SpeechTrack track;
};

template <class Step>
double secondsPerIteration(benchmark::State& state, Step step) {
  // Only the loop is timed, not the caller's setup. Ten iterations in 500 ms give 0.05 s.
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) step();
  return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
}

// Filled by the smallest size, which therefore has to be registered first. If a filter skips it,
// the value stays 0 and no ratio is reported.
double referenceRebuild = 0.0, referencePaste = 0.0;

void RebuildRows(benchmark::State& state) {
  gui();
  Project project(static_cast<int>(state.range(0)));
  const double seconds = secondsPerIteration(state, [&] { project.panel().rebuildRows(); });
  if (state.range(0) == 1000)
    referenceRebuild = seconds;
  else if (referenceRebuild > 0.0)
    state.counters["ratio"] = seconds / referenceRebuild;
}
BENCHMARK(RebuildRows)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void PasteTextRows(benchmark::State& state) {
  gui();
  const int lines = static_cast<int>(state.range(0));
  Project project(lines);
  juce::String first, second;
  for (int i = 0; i < lines; ++i) {
    first << "a" << i << "\r\n";
    second << "b" << i << "\r\n";
  }
  bool flip = false;
  const double seconds = secondsPerIteration(state, [&] {
    // flip turns true before the first paste, so first and second alternate and each paste brings
    // text that differs from the last.
    project.panel().pasteTextRows((flip = !flip) ? first : second, 0);
    // Cleared inside the timed step, so the history cannot grow with the iteration count; the
    // clearing is part of the measured cost.
    project.processor->getUndoManager().clearUndoHistory();
  });
  if (lines == 50)
    referencePaste = seconds;
  else if (referencePaste > 0.0)
    state.counters["ratio"] = seconds / referencePaste;
}
BENCHMARK(PasteTextRows)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test
