// The Japanese rows' costs for a sentence of about 50 words: the accent
// row's rebuild with the analyser's cache missing and hitting, and one typed
// reading in the pronunciation row, against one analysis of the same
// sentence (the "ratio" counters). The fake processor's canned timing and
// the real Japanese analyser.

#include <benchmark/benchmark.h>

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "constants/tree_identifiers.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "panels/accent_editors/rows/ja_accent_editor.h"
#include "panels/accent_editors/rows/ja_pron_editor.h"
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
  Prepared() { test::prepareRowBenchmarkHome("ja_rows"); }
};

class JaBench : Prepared {
 public:
  JaBench() {
    sentence = test::addSentenceOnVoice(services, engine, "kana", "ja_JP");
    // About 50 words.
    juce::String text;
    for (int i = 0; i < 4; ++i) text << juce::String::fromUTF8("今日は東京の空が青く晴れています、");
    markup = engine.analyze(text + juce::String::fromUTF8("。"), {});
    for (int64_t p = 0; p < 2000; ++p)
      for (int s = 1; s <= kStatesPerPhoneme; ++s) services.stateEnds.push_back(p * 2'700'000 + s * 540'000);
    sentence.setAnalysedData(markup, nullptr);
    accent.setUtterance(sentence);
    accent.setBounds(0, 0, 8000, 60);
    accent.rebuild();
    pron.setUtterance(sentence);
    pron.setBounds(0, 0, 8000, 48);
    pron.rebuild();
    // The same sentence with one accent changed: the row analyses its
    // defaults again.
    changed = markup.replaceFirstOccurrenceOf("hl=\"hl\"", "hl=\"lh\"");
  }
  int words() const {
    int n = 0;
    if (auto root = PlmlUtilities::parseMarkup(markup))
      for (auto* phrase : root->getChildIterator()) n += phrase->getNumChildElements();
    return n;
  }

  JaTextAnalyzer engine{false};
  test::FakeProcessorServices services;
  Utterance sentence;
  test::TestTimelineScale scale{100.0};
  UtteranceEditorImpl::JaAccentEditor accent{nullptr, &scale};
  UtteranceEditorImpl::JaPronEditor pron{nullptr, &scale};
  juce::String markup, changed;
};

double secondsPerIteration(benchmark::State& state, double startMs) {
  return (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0 / static_cast<double>(state.iterations());
}

double oneAnalysis = 0.0;

// The reference: one analysis of the sentence's engine form, no cache.
void OneAnalysisOf50Words(benchmark::State& state) {
  JaBench bench;
  if (!bench.engine.isLoaded()) state.SkipWithError("no Japanese data in the installation layout");
  const auto inner = PlmlUtilities::getInnerMarkup(*PlmlUtilities::parseMarkup(bench.markup));
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) benchmark::DoNotOptimize(bench.engine.analyzeInnerMarkup(inner));
  oneAnalysis = secondsPerIteration(state, start);
  state.counters["words"] = bench.words();
}
BENCHMARK(OneAnalysisOf50Words)->Unit(benchmark::kMillisecond);

void accentRebuild(benchmark::State& state, bool miss) {
  JaBench bench;
  if (!bench.engine.isLoaded()) state.SkipWithError("no Japanese data in the installation layout");
  FreshCache shared(bench.engine);
  bench.services.analyzers["ja_JP"] = &shared;
  bool flip = false;
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) {
    std::optional<FreshCache> fresh;
    if (miss) {
      fresh.emplace(bench.engine);
      bench.services.analyzers["ja_JP"] = &*fresh;
    }
    flip = !flip;
    bench.sentence.setAnalysedData(flip ? bench.changed : bench.markup, nullptr);
    bench.accent.rebuild();
  }
  if (oneAnalysis > 0.0) state.counters["ratio"] = secondsPerIteration(state, start) / oneAnalysis;
  bench.services.analyzers["ja_JP"] = &bench.engine;
}
void AccentRebuildCacheMiss(benchmark::State& state) { accentRebuild(state, true); }
BENCHMARK(AccentRebuildCacheMiss)->Unit(benchmark::kMillisecond);
void AccentRebuildCacheHit(benchmark::State& state) { accentRebuild(state, false); }
BENCHMARK(AccentRebuildCacheHit)->Unit(benchmark::kMillisecond);

// A reading typed into a pronunciation label: the edit, its analysis and
// the store, then the row's rebuild.
void PronunciationEdit(benchmark::State& state) {
  JaBench bench;
  if (!bench.engine.isLoaded()) state.SkipWithError("no Japanese data in the installation layout");
  bool flip = false;
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) {
    flip = !flip;
    auto& label = *bench.pron.getItems().at(0).pronunciationLabel;
    label.setText(juce::String::fromUTF8(flip ? "キョウ" : "コンニチ"), juce::sendNotificationSync);
    bench.pron.rebuild();
  }
  if (oneAnalysis > 0.0) state.counters["ratio"] = secondsPerIteration(state, start) / oneAnalysis;
}
BENCHMARK(PronunciationEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen
