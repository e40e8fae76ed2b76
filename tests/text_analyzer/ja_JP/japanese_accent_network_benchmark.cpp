// What the chain-rule accent network costs the Japanese analyzer: analysing
// 1,000 sentences of the reference fixture, and loading the language data,
// with the data of the build tree against the same data whose accent network
// is the pass-through one (language-pass-through/, written by the
// ja_jp_language_data_pass_through target). The counter "vs_pass_through"
// is the ratio of the two times in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

const fs::path kRules = test::BinaryDir() / "language";
const fs::path kPassThrough = test::BinaryDir() / "language-pass-through";

bool HasData(benchmark::State& state) {
  for (const fs::path& root : {kRules, kPassThrough}) {
    if (!fs::exists(root / "ja_JP.UTF-8" / "naa.bin")) {
      state.SkipWithError(("no language data in " + root.string() +
                           " (build ja_jp_language_data and ja_jp_language_data_pass_through)").c_str());
      return false;
    }
  }
  return true;
}

std::vector<std::string> FixtureSentences(size_t count) {
  const fs::path fixture = test::SourceDir() / "tests/text_analyzer/ja_JP/fixtures/japanese_analyzer_reference.txt.gz";
  std::istringstream in(test::RunCommand("gzip -dc " + test::ShellQuote(fixture.string())).output);
  std::vector<std::string> sentences;
  for (std::string line; std::getline(in, line) && sentences.size() < count;) {
    if (line.rfind("S ", 0) == 0) sentences.push_back(line.substr(2));
  }
  return sentences;
}

double SecondsAnalysing(const fs::path& root, const std::vector<std::string>& sentences) {
  TextAnalyzer analyzer;
  if (!analyzer.LoadFromDirectory("ja_JP", root.string(), "", nullptr)) return -1.0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& sentence : sentences) {
    StructuredText text;
    benchmark::DoNotOptimize(analyzer.Analyze(sentence, nullptr, text, nullptr, nullptr));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SecondsLoading(const fs::path& root) {
  const auto start = std::chrono::steady_clock::now();
  TextAnalyzer analyzer;
  if (!analyzer.LoadFromDirectory("ja_JP", root.string(), "", nullptr)) return -1.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Analyze1000(benchmark::State& state) {
  if (!HasData(state)) return;
  const std::vector<std::string> sentences = FixtureSentences(1000);
  double rules = 0, passThrough = 0;
  for (auto _ : state) {
    passThrough += SecondsAnalysing(kPassThrough, sentences);
    rules += SecondsAnalysing(kRules, sentences);
  }
  state.counters["vs_pass_through"] = rules / passThrough;
  state.counters["rules_ms"] = 1000 * rules / state.iterations();
}
BENCHMARK(BM_Analyze1000)->Name("JapaneseAccentNetwork/Analyze1000")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadFromDirectory(benchmark::State& state) {
  if (!HasData(state)) return;
  // A first load of each fills the shared dictionary cache, as the
  // application's later loads find it.
  SecondsLoading(kPassThrough);
  SecondsLoading(kRules);
  double rules = 0, passThrough = 0;
  for (auto _ : state) {
    passThrough += SecondsLoading(kPassThrough);
    rules += SecondsLoading(kRules);
  }
  state.counters["vs_pass_through"] = rules / passThrough;
  state.counters["rules_ms"] = 1000 * rules / state.iterations();
}
BENCHMARK(BM_LoadFromDirectory)->Name("JapaneseAccentNetwork/LoadFromDirectory")->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plloquen2
