// Load and analysis times of the Japanese analyzer over the language data of
// the build tree. Each analysis benchmark also reports its time as a ratio to
// the morphological analysis alone of the same sentence in the same run
// ("vs_morphology"), and the loads as ratios to reading the bytes of the data
// files ("vs_reading"). The mixed-text benchmark reports the median time per
// sentence over the 300 sentences of the mixed-script fixture ("median_ms").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/input_file.h"
#include "support/test_support.h"
#include "text_analyzer/ja_JP/analyzer/japanese_mecab_analyzer.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

fs::path DataRoot() { return test::BinaryDir() / "language"; }

const char* const kEntries[] = {"naa.bin",    "naa.key",     "dict.bin",     "sys.dic",     "unk.dic",
                                "matrix.bin", "char.bin",    "pos-id.def",   "left-id.def", "right-id.def",
                                "rewrite.def", "ap.bin",     "at.bin"};

size_t CountCharacters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The sentence of the reference fixture whose length is closest to the
// given number of characters (not shorter); sentences joined when none is
// that long.
std::string SentenceOf(size_t characters) {
  const fs::path fixture = test::SourceDir() / "tests/text_analyzer/ja_JP/fixtures/japanese_analyzer_reference.txt.gz";
  std::istringstream in(test::RunCommand("gzip -dc " + test::ShellQuote(fixture.string())).output);
  std::string best;
  std::string joined;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("S ", 0) != 0) continue;
    const std::string sentence = line.substr(2);
    const size_t length = CountCharacters(sentence);
    if (length >= characters && (best.empty() || length < CountCharacters(best))) best = sentence;
    if (CountCharacters(joined) < characters) joined += sentence;
  }
  return best.empty() ? joined : best;
}

double SecondsReadingTheData() {
  const auto start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (const char* entry : kEntries) bytes += test::ReadFileBytes(DataRoot() / "ja_JP.UTF-8" / entry).size();
  benchmark::DoNotOptimize(bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Load(benchmark::State& state) {
  if (!fs::exists(DataRoot() / "ja_JP.UTF-8" / "dict.bin")) {
    state.SkipWithError("no language data in the build tree (build the ja_jp_language_data target)");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TextAnalyzer analyzer;
    if (!analyzer.LoadFromDirectory("ja_JP", DataRoot().string(), "", nullptr)) state.SkipWithError("load failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["vs_reading"] = seconds / state.iterations() / SecondsReadingTheData();
}
// The first load reads the morphological dictionaries; the second one in the
// same process finds them in the shared dictionary cache.
BENCHMARK(Load)->Name("JapaneseAnalyzer/LoadFirst")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Name("JapaneseAnalyzer/LoadSecond")->Iterations(1)->Unit(benchmark::kMillisecond);

// The morphological analysis alone, as the reference of the analysis times.
class MorphologyReference {
 public:
  MorphologyReference() {
    const fs::path folder = DataRoot() / "ja_JP.UTF-8";
    for (const char* entry : kEntries) {
      files_.push_back(std::make_unique<InputFile>((folder / entry).string()));
      data_.Add(true, (folder / entry).string(), files_.back().get());
    }
    IInputStream* dict = data_.Get("ja_JP.UTF-8/dict.bin");
    Configuration settings;
    settings.FromStream(*dict);
    JapaneseWordInfoComplementer complementer;
    complementer.FromStream(*dict);
    loaded_ = mecab_.Load(settings, data_, nullptr, *dict);
  }
  double SecondsPerSentence(const std::string& sentence, int runs) {
    StructuredText text;
    text.InsertWord(0, sentence);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) benchmark::DoNotOptimize(mecab_.AnalyzeText(text));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
  }
  bool IsLoaded() const { return loaded_; }

 private:
  std::vector<std::unique_ptr<InputFile>> files_;
  StreamDictionary data_;
  JapaneseMecabAnalyzer mecab_;
  bool loaded_ = false;
};

TextAnalyzer* WarmAnalyzer() {
  static TextAnalyzer* analyzer = [] {
    auto* loaded = new TextAnalyzer();
    loaded->LoadFromDirectory("ja_JP", DataRoot().string(), "", nullptr);
    return loaded;
  }();
  return analyzer;
}

void Analyze(benchmark::State& state) {
  if (!fs::exists(DataRoot() / "ja_JP.UTF-8" / "dict.bin")) {
    state.SkipWithError("no language data in the build tree (build the ja_jp_language_data target)");
    return;
  }
  TextAnalyzer* analyzer = WarmAnalyzer();
  static MorphologyReference* reference = new MorphologyReference();
  const std::string sentence = SentenceOf(static_cast<size_t>(state.range(0)));
  StructuredText text;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!analyzer->Analyze(sentence, nullptr, text, nullptr, nullptr)) state.SkipWithError("analysis failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["characters"] = static_cast<double>(CountCharacters(sentence));
  if (reference->IsLoaded()) {
    state.counters["vs_morphology"] = seconds / state.iterations() / reference->SecondsPerSentence(sentence, 200);
  }
}
BENCHMARK(Analyze)->Name("JapaneseAnalyzer/AnalyzeSentence")->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Every sentence of the mixed-script fixture through the warm analyzer, one
// analysis each per iteration; the time is that of the whole text, the
// counters the median of the single sentences and its ratio to the median
// of the morphological analysis alone of the same sentences.
void AnalyzeMixedText(benchmark::State& state) {
  if (!fs::exists(DataRoot() / "ja_JP.UTF-8" / "dict.bin")) {
    state.SkipWithError("no language data in the build tree (build the ja_jp_language_data target)");
    return;
  }
  std::istringstream in(test::ReadFileBytes(test::SourceDir() / "tests/text_analyzer/ja_JP/fixtures/mixed_script_sentences.txt"));
  std::vector<std::string> sentences;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) sentences.push_back(line);
  }
  TextAnalyzer* analyzer = WarmAnalyzer();
  static MorphologyReference* reference = new MorphologyReference();
  StructuredText text;
  std::vector<double> times;
  for (auto _ : state) {
    for (const std::string& sentence : sentences) {
      const auto start = std::chrono::steady_clock::now();
      if (!analyzer->Analyze(sentence, nullptr, text, nullptr, nullptr)) state.SkipWithError("analysis failed");
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  const double median = test::Median(times);
  state.counters["sentences"] = static_cast<double>(sentences.size());
  state.counters["median_ms"] = median * 1e3;
  if (reference->IsLoaded()) {
    std::vector<double> morphology;
    for (const std::string& sentence : sentences) morphology.push_back(reference->SecondsPerSentence(sentence, 3));
    state.counters["vs_morphology"] = median / test::Median(morphology);
  }
}
BENCHMARK(AnalyzeMixedText)->Name("JapaneseAnalyzer/AnalyzeMixedText")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plloquen2
