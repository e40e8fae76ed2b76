// The Mandarin front end on the built data, as the engine runs it: loading
// the zh_CN folder (goal: at most 1 s, with the memory it takes), analysing a
// 50-character sentence (goal: at most 10 ms median), a text of 20 such
// sentences against 20 single ones ("per_character_ratio" near 1 means
// linear), and loading with a user dictionary of 10,000 entries against one
// of 100 ("ratio": what the 9,900 further entries add).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/test_support.h"
#include "text_analyzer/zh_CN/mandarin_text_analyzer.h"

namespace plloquen2 {
namespace {

// 50 characters of news-like text with a year, a number and punctuation.
constexpr const char* kSentence =
    "我们明天上午去北京参观故宫博物院，听说那里2024年接待了300万名游客，大家都觉得非常值得去看看。";

std::string DataRoot() { return (test::BinaryDir() / "language").string(); }

// Only the dictionary is looked for here; a missing model file shows up later as a failed load.
bool HaveData() { return std::filesystem::exists(test::BinaryDir() / "language/zh_CN/dict.bin"); }

// Resident memory of the process in kB.
double ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // A line such as "VmRSS:   1234 kB" loses its six-character label; stod then skips the blanks
    // and stops before the unit. Without such a line, or without the file, the result is 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

double SecondsToAnalyze(MandarinTextAnalyzer& analyzer, const std::string& input) {
  // The analysis rewrites the text it is given, so a new one is made for each call, before the
  // clock starts.
  StructuredText text;
  text.InsertWord(0, input);
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(analyzer.Analyze(text, nullptr));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadMandarin(benchmark::State& state) {
  if (!HaveData()) {
    state.SkipWithError("the Mandarin language data was not built (build/language/zh_CN/dict.bin)");
    return;
  }
  double grown = 0;
  for (auto _ : state) {
    const double before = ResidentKilobytes();
    auto analyzer = std::make_unique<MandarinTextAnalyzer>();
    if (!analyzer->LoadFromDirectory(DataRoot(), "")) {
      state.SkipWithError("the Mandarin language data does not load");
      return;
    }
    // Taken while the analyzer is still alive, since it is destroyed at the end of the loop body.
    grown = ResidentKilobytes() - before;
  }
  state.counters["rss_growth_mb"] = grown / 1024;
}
BENCHMARK(LoadMandarin)->Unit(benchmark::kMillisecond)->Iterations(3);

void AnalyzeMandarin(benchmark::State& state) {
  auto analyzer = std::make_unique<MandarinTextAnalyzer>();
  if (!HaveData() || !analyzer->LoadFromDirectory(DataRoot(), "")) {
    state.SkipWithError("the Mandarin language data was not built or does not load");
    return;
  }
  std::string input;
  // The arguments 1 and 20 give inputs of 50 and 1000 characters.
  for (int i = 0; i < state.range(0); ++i) input += kSentence;
  for (auto _ : state) {
    // Analyze replaces the words in place, so a text cannot be used for a second iteration.
    // Building it is part of the measured time.
    StructuredText text;
    text.InsertWord(0, input);
    if (!analyzer->Analyze(text, nullptr)) {
      // The loop has to be left by hand after SkipWithError, which only marks the run as failed.
      state.SkipWithError("the sentence was refused");
      return;
    }
  }
}
BENCHMARK(AnalyzeMandarin)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void MandarinLinearity(benchmark::State& state) {
  auto analyzer = std::make_unique<MandarinTextAnalyzer>();
  if (!HaveData() || !analyzer->LoadFromDirectory(DataRoot(), "")) {
    state.SkipWithError("the Mandarin language data was not built or does not load");
    return;
  }
  std::string text;
  for (int i = 0; i < 20; ++i) text += kSentence;
  double shortTime = 0, longTime = 0;
  for (auto _ : state) {
    // Both sums cover the same 20 * 50 = 1000 characters, so their quotient needs no further
    // scaling. If the single sentences took 100 ms together and the long text 110 ms, the ratio
    // would be 1.1.
    for (int i = 0; i < 20; ++i) shortTime += SecondsToAnalyze(*analyzer, kSentence);
    longTime += SecondsToAnalyze(*analyzer, text);
  }
  state.counters["per_character_ratio"] = longTime / shortTime;
}
BENCHMARK(MandarinLinearity)->Unit(benchmark::kMillisecond)->Iterations(5);

// A user dictionary of distinct two-character headwords.
std::filesystem::path WriteUserDictionary(const test::TempDir& folder, int entries) {
  const std::string characters =
      "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而"
      "能好"
      "都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外但身些与高意进"
      "把";
  // These characters take three bytes each in UTF-8. A set of n characters gives n * n pairs, so
  // 10,000 entries need at least 100 of them.
  const size_t count = characters.size() / 3;
  const auto path = folder / ("user" + std::to_string(entries) + ".dict");
  std::ofstream out(path);
  int written = 0;
  // Both loops check the count, so writing stops in the middle of a row of pairs as soon as enough
  // entries exist.
  for (size_t a = 0; a < count && written < entries; ++a) {
    for (size_t b = 0; b < count && written < entries; ++b, ++written) {
      out << characters.substr(3 * a, 3) << characters.substr(3 * b, 3) << " [ma1ma1] POS=n\n";
    }
  }
  // The stream is closed and flushed on return, before the caller hands the path to an analyzer.
  return path;
}

void MandarinUserDictionary(benchmark::State& state) {
  if (!HaveData()) {
    state.SkipWithError("the Mandarin language data was not built (build/language/zh_CN/dict.bin)");
    return;
  }
  // The folder has to outlive the loop, because the dictionaries are read again in each iteration.
  const test::TempDir folder;
  const std::string small = WriteUserDictionary(folder, 100).string();
  const std::string large = WriteUserDictionary(folder, 10000).string();
  const auto secondsToLoad = [](const std::string& userDictionary) {
    // Construction and destruction of the analyzer fall outside the timed span. A refused
    // dictionary is reported as -1, which no measured time can be.
    MandarinTextAnalyzer analyzer;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = analyzer.LoadFromDirectory(DataRoot(), userDictionary);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return loaded ? seconds : -1.0;
  };
  double smallTime = 0, largeTime = 0;
  for (auto _ : state) {
    const double s = secondsToLoad(small);
    const double l = secondsToLoad(large);
    if (s < 0 || l < 0) {
      state.SkipWithError("a user dictionary was refused");
      return;
    }
    smallTime += s;
    largeTime += l;
  }
  // Both sums have the same number of iterations, so that number cancels out here, while the two
  // averages below need it. Sums of 0.9 s and 1.2 s over three iterations would give a ratio of
  // 1.33, 300 ms and 400 ms.
  state.counters["ratio"] = largeTime / smallTime;
  state.counters["ms_100"] = 1000 * smallTime / static_cast<double>(state.iterations());
  state.counters["ms_10000"] = 1000 * largeTime / static_cast<double>(state.iterations());
}
BENCHMARK(MandarinUserDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace plloquen2
