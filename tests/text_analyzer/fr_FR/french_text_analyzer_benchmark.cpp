// The French front end on the shipped data, as the engine runs it per
// sentence: a 20-word sentence with liaisons, elisions, punctuation and
// unknown words (goal: at most 5 ms median), and a 40-letter unknown word
// through the narrow and the wide letter-to-sound search. The counter
// "wide_to_narrow" is the cost of the wide search against the narrow one
// in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/test_support.h"
#include "text_analyzer/fr_FR/french_text_analyzer.h"

namespace plloquen2 {
namespace {

constexpr const char* kSentence =
    "Les enfants sont arrivés à l'école très tôt, mais l'instituteur expliquait déjà les nouvelles règles "
    "aux élèves attentifs ce matin.";
constexpr const char* kLongWord = "anticonstitutionnellementparallélépipède";  // 40 letters

std::unique_ptr<FrenchTextAnalyzer> LoadShipped() {
  auto analyzer = std::make_unique<FrenchTextAnalyzer>();
  if (!analyzer->LoadFromDirectory((test::BinaryDir() / "language").string(), "")) return nullptr;
  return analyzer;
}

void AnalyzeFrenchSentence(benchmark::State& state) {
  auto analyzer = LoadShipped();
  if (!analyzer) {
    state.SkipWithError("the French language data was not built (target french_language_data)");
    return;
  }
  for (auto _ : state) {
    StructuredText text;
    text.InsertWord(0, kSentence);
    benchmark::DoNotOptimize(analyzer->Analyze(text, nullptr));
  }
}
BENCHMARK(AnalyzeFrenchSentence)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

double SecondsToDecode(const FrenchTextAnalyzer& analyzer, uint64_t bandWidth) {
  StructuredText text;
  StructuredTextWord& word = text.InsertWord(0, kLongWord);
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(
      analyzer.GetUnknownWordAnalyzer().Pronounce(kLongWord, analyzer.GetLowerConverter(), false, word, bandWidth));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DecodeLongUnknownWord(benchmark::State& state) {
  auto analyzer = LoadShipped();
  if (!analyzer) {
    state.SkipWithError("the French language data was not built (target french_language_data)");
    return;
  }
  double narrow = 0, wide = 0;
  for (auto _ : state) {
    narrow += SecondsToDecode(*analyzer, 100);
    wide += SecondsToDecode(*analyzer, 1000);
  }
  state.counters["narrow_us"] = narrow / static_cast<double>(state.iterations()) * 1e6;
  state.counters["wide_us"] = wide / static_cast<double>(state.iterations()) * 1e6;
  state.counters["wide_to_narrow"] = wide / narrow;
}
BENCHMARK(DecodeLongUnknownWord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plloquen2
