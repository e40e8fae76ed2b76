// Long texts as a user gives them to the facade.
//
// BM_AnalysisScaling: PLAnalyzer::Analyze of 10 KB, 100 KB and 1 MB of
// Japanese in one run; "ratio_1MB_to_100KB" is the goal's figure (linear
// analysis gives 10; the goal is at most 12).
// BM_OversizeLabelRefusal: PLLoquen::SetLabel of an analysed text over the
// 65,536-phoneme limit against SetLabel of one sentence, in one run; the
// refusal is meant to take well under 100 ms ("refusal_ms").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "foundation/status/log.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kSentences[] = "今日は晴れです、明日は雨が降るでしょう。駅の前で友達と待ち合わせをしました。";

fs::path LanguageRoot() { return BinaryDir() / "language"; }
fs::path VoiceDir() { return BinaryDir() / "test-voice"; }

std::string TextOfSize(size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += kSentences;
  return text;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool LoadAnalyzer(PLAnalyzer& analyzer, benchmark::State& state) {
  if (!fs::exists(LanguageRoot() / "ja_JP.UTF-8" / "sys.dic") || analyzer.Load("ja_JP", LanguageRoot().string(), "", "") != 0) {
    state.SkipWithError("the Japanese language data was not built");
    return false;
  }
  return true;
}

void BM_AnalysisScaling(benchmark::State& state) {
  PLAnalyzer analyzer;
  if (!LoadAnalyzer(analyzer, state)) return;
  const size_t sizes[] = {10 * 1024, 100 * 1024, 1024 * 1024};
  const char* names[] = {"seconds_10KB", "seconds_100KB", "seconds_1MB"};
  double seconds[3] = {0, 0, 0};
  for (auto _ : state) {
    for (size_t i = 0; i < 3; ++i) {
      const std::string text = TextOfSize(sizes[i]);
      PLAnalyzedText analysed;
      const auto start = Clock::now();
      if (analyzer.Analyze(text, analysed) != 0) {
        state.SkipWithError("an analysis failed");
        return;
      }
      seconds[i] = Seconds(start);
    }
  }
  for (size_t i = 0; i < 3; ++i) state.counters[names[i]] = seconds[i];
  state.counters["ratio_100KB_to_10KB"] = seconds[1] / seconds[0];
  state.counters["ratio_1MB_to_100KB"] = seconds[2] / seconds[1];
}
BENCHMARK(BM_AnalysisScaling)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OversizeLabelRefusal(benchmark::State& state) {
  PLAnalyzer analyzer;
  if (!LoadAnalyzer(analyzer, state)) return;
  PLNeuralVoice voice;
  voice.SetKeyFile((VoiceDir() / "voice.key").string());
  PLLoquen loquen;
  if (voice.Load((VoiceDir() / "test_voice.voice").string(), {}) != 0 || loquen.SetVoice(&voice) != 0) {
    state.SkipWithError("the test voice was not built");
    return;
  }
  PLAnalyzedText oversize;
  PLAnalyzedText sentence;
  if (analyzer.Analyze(TextOfSize(200 * 1024), oversize) != 0 || analyzer.Analyze(kSentences, sentence) != 0) {
    state.SkipWithError("an analysis failed");
    return;
  }
  const LogSink previous = SetLogSink([](LogLevel, std::string_view) {});
  double refusal = 1e30;
  double reference = 1e30;
  for (auto _ : state) {
    auto start = Clock::now();
    const int refused = loquen.SetLabel(oversize);
    refusal = std::min(refusal, Seconds(start));
    start = Clock::now();
    const int accepted = loquen.SetLabel(sentence);
    reference = std::min(reference, Seconds(start));
    if (refused == 0 || accepted != 0) {
      state.SkipWithError("the oversize text was taken or the sentence refused");
      break;
    }
  }
  SetLogSink(previous);
  state.counters["refusal_ms"] = 1000 * refusal;
  state.counters["one_sentence_ms"] = 1000 * reference;
  state.counters["ratio_to_one_sentence"] = refusal / reference;
}
BENCHMARK(BM_OversizeLabelRefusal)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace plloquen2::test
