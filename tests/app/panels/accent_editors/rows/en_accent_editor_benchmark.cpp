// Rebuilding the English stress row for a sentence of 54 words: with an
// unchanged markup (no analysis, the reference), with a changed stress
// whose digit-less analysis the analyser's cache answers, and with one the
// cache misses (a fresh cache each time, the installed English front end).

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "constants/tree_identifiers.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "panels/accent_editors/markup/stress_edits.h"
#include "panels/accent_editors/rows/en_accent_editor.h"
#include "plml/plml_utilities.h"
#include "facade/pl_analyzed_text.h"
#include "processor/loquen_text_analyzer.h"
#include "row_benchmark_support.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using test::FreshCache;

// JUCE and the benchmark home, before the analyser loads.
struct Prepared {
  Prepared() { test::prepareRowBenchmarkHome("en_accent_editor"); }
};

class RowBench : Prepared {
 public:
  RowBench() {
    sentence = test::addSentenceOnVoice(services, engine, "alice", "en_US");
    juce::String text;
    for (int i = 0; i < 6; ++i) text << "The quick brown fox jumps over the lazy dog, ";
    markup = engine.analyze(text.trim(), {});
    // Every phoneme 0.1 s; more entries than the sentence needs.
    for (int64_t p = 0; p < 2000; ++p)
      for (int s = 1; s <= kStatesPerPhoneme; ++s) services.stateEnds.push_back(p * 2'700'000 + s * 540'000);
    sentence.setAnalysedData(markup, nullptr);
    row.setUtterance(sentence);
    row.setBounds(0, 0, 4000, 60);
    row.rebuild();
    changed = applyStressClick(markup, row.getItemModel(), 1, false, true);
  }

  EnTextAnalyzer engine{false};
  test::FakeProcessorServices services;
  Utterance sentence;
  test::TestTimelineScale scale{100.0};
  UtteranceEditorImpl::EnAccentEditor row{nullptr, &scale};
  juce::String markup, changed;
};

void RebuildUnchanged(benchmark::State& state) {
  RowBench bench;
  if (!bench.engine.isLoaded()) state.SkipWithError("no English data in the installation layout");
  for (auto _ : state) bench.row.rebuild();
  state.counters["items"] = static_cast<double>(bench.row.getItems().size());
}
BENCHMARK(RebuildUnchanged)->Unit(benchmark::kMillisecond);

void RebuildCacheHit(benchmark::State& state) {
  RowBench bench;
  if (!bench.engine.isLoaded()) state.SkipWithError("no English data in the installation layout");
  FreshCache cache(bench.engine);
  bench.services.analyzers["en_US"] = &cache;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    bench.sentence.setAnalysedData(flip ? bench.changed : bench.markup, nullptr);
    bench.row.rebuild();
  }
}
BENCHMARK(RebuildCacheHit)->Unit(benchmark::kMillisecond);

void RebuildCacheMiss(benchmark::State& state) {
  RowBench bench;
  if (!bench.engine.isLoaded()) state.SkipWithError("no English data in the installation layout");
  bool flip = false;
  for (auto _ : state) {
    FreshCache cache(bench.engine);
    bench.services.analyzers["en_US"] = &cache;
    flip = !flip;
    bench.sentence.setAnalysedData(flip ? bench.changed : bench.markup, nullptr);
    bench.row.rebuild();
  }
  bench.services.analyzers["en_US"] = &bench.engine;
}
BENCHMARK(RebuildCacheMiss)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen
