// The English analyzer on the built data as the engine runs it: a load of
// en_US (goal at most 1 s; the resident size after it is reported), one
// 20-word sentence (goal at most 5 ms median) and 1,000 words, whose cost
// against the 20 words shows whether the analysis stays linear.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "foundation/language/language.h"
#include "support/test_support.h"
#include "text_analyzer/en_US/english_text_analyzer.h"

namespace plloquen2 {
namespace {

std::string DataDir() { return (test::BinaryDir() / "language").string(); }

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

void LoadEnglish(benchmark::State& state) {
  for (auto _ : state) {
    EnglishTextAnalyzer analyzer(LANGUAGE_EN_US);
    if (!analyzer.LoadFromDirectory(DataDir(), "")) {
      state.SkipWithError("no English data in the build tree");
      return;
    }
    state.counters["rss_mb"] = ResidentMegabytes();
  }
}
BENCHMARK(LoadEnglish)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string Sentence(size_t words) {
  static const char* const kText[] = {"The", "licensee", "may", "copy", "and", "distribute", "2", "copies", "of",
                                      "the", "program,", "in", "1991,", "provided", "that", "you", "also", "meet",
                                      "these", "conditions;"};
  std::string out;
  for (size_t i = 0; i < words; ++i) out += (i ? " " : "") + std::string(kText[i % 20]);
  return out + ".";
}

void AnalyzeEnglish(benchmark::State& state) {
  static EnglishTextAnalyzer* analyzer = [] {
    auto* loaded = new EnglishTextAnalyzer(LANGUAGE_EN_US);
    if (!loaded->LoadFromDirectory(DataDir(), "")) {
      delete loaded;
      return static_cast<EnglishTextAnalyzer*>(nullptr);
    }
    return loaded;
  }();
  if (analyzer == nullptr) {
    state.SkipWithError("no English data in the build tree");
    return;
  }
  const std::string sentence = Sentence(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    StructuredText text;
    text.InsertWord(0, sentence);
    benchmark::DoNotOptimize(analyzer->Analyze(text, nullptr));
  }
}
BENCHMARK(AnalyzeEnglish)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plloquen2
