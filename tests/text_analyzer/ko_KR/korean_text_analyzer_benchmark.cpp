// The Korean front end on the shipped data, as the engine runs it per
// sentence: a 30-syllable sentence (goal: at most 2 ms median) and a
// 3,000-syllable text, whose cost per syllable should stay that of the
// sentence ("per_syllable_ratio" near 1 means linear).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "support/test_support.h"
#include "text_analyzer/ko_KR/korean_text_analyzer.h"

namespace plloquen2 {
namespace {

// 30 syllables of everyday text with numbers, punctuation and sound changes.
constexpr const char* kSentence = "오늘 국물이 좋다고 신라 사람들이 같이 3개씩 먹었다, 정말 참 맛있었어요!";

std::unique_ptr<KoreanTextAnalyzer> LoadShipped() {
  auto analyzer = std::make_unique<KoreanTextAnalyzer>();
  if (!analyzer->LoadFromDirectory((test::BinaryDir() / "language").string(), "")) return nullptr;
  return analyzer;
}

std::string Text(int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) text += std::string(kSentence) + " ";
  return text;
}

double SecondsToAnalyze(KoreanTextAnalyzer& analyzer, const std::string& input) {
  StructuredText text;
  text.InsertWord(0, input);
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(analyzer.Analyze(text, nullptr));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AnalyzeKorean(benchmark::State& state) {
  auto analyzer = LoadShipped();
  if (!analyzer) {
    state.SkipWithError("the Korean language data was not built (target korean_language_data)");
    return;
  }
  const std::string input = Text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StructuredText text;
    text.InsertWord(0, input);
    benchmark::DoNotOptimize(analyzer->Analyze(text, nullptr));
  }
  state.counters["syllables"] = static_cast<double>(30 * state.range(0));
}
BENCHMARK(AnalyzeKorean)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The 3,000-syllable text against 100 times the sentence, in one run.
void KoreanLinearity(benchmark::State& state) {
  auto analyzer = LoadShipped();
  if (!analyzer) {
    state.SkipWithError("the Korean language data was not built (target korean_language_data)");
    return;
  }
  const std::string sentence = Text(1);
  const std::string text = Text(100);
  double shortTime = 0, longTime = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) shortTime += SecondsToAnalyze(*analyzer, sentence);
    longTime += SecondsToAnalyze(*analyzer, text);
  }
  state.counters["per_syllable_ratio"] = longTime / shortTime;
}
BENCHMARK(KoreanLinearity)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace plloquen2
