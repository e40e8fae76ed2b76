// Speed of the voice converted from the public HTS voice, through the whole
// engine (analysis, HMM timing, the three converted networks, the filter
// vocoder), against Debian's open_jtalk speaking the same HTS voice on the
// same text in the same run. Measured: the load of the voice, the time to
// the first 0.1 s block, and the real-time factor of a 10-second utterance
// and of a 100-sentence text. Goals: first block under 30 ms; real-time
// factor at most half of open_jtalk's. Each benchmark repeats; the
// aggregates give the spread. Times are wall-clock times (the engine's
// networks run on worker threads, open_jtalk in its own process); "rtf" is
// seconds of work per second of speech.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "facade/pl_synth_condition.h"
#include "support/test_support.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;
using test::BinaryDir;
using test::RealVoiceDir;

constexpr double kRate = 48000.0;
const char kDictionary[] = "/var/lib/mecab/dic/open-jtalk/naist-jdic";

// About ten seconds of speech in one utterance.
const char kLongUtterance[] =
    "昨日の午後、駅前の新しい本屋で、友人と一緒に旅行の案内書を何冊も選びながら、来月の休みにどこへ行くか、"
    "海の近くの静かな町にするか、山の温泉にするか、長い時間をかけて楽しく相談しました。";

const char* const kSentences[] = {
    "今日は晴れです。", "明日の天気はどうですか？", "午後三時に、駅の前で会いましょう。",
    "この本は二千二十六年に書かれました。", "電車が遅れて、会議に間に合いませんでした。",
    "雨が降ったら、家で映画を見ます。", "東京から大阪まで、新幹線で二時間半かかります。",
    "ちょっと待ってください。", "十二月二十八日の朝、雪が降りました。", "日本語の音声合成は難しい。",
};

fs::path VoiceFile() { return RealVoiceDir() / "tohoku-f01-neutral.voice"; }

bool Ready(benchmark::State& state) {
  if (!fs::exists(VoiceFile()) || !fs::exists(BinaryDir() / "language" / "ja_JP.UTF-8" / "sys.dic")) {
    state.SkipWithError("the converted voice or the Japanese language data was not built");
    return false;
  }
  return true;
}

class Speaker {
 public:
  bool Open() {
    voice_.SetKeyFile((RealVoiceDir() / "voice.key").string());
    if (voice_.Load(VoiceFile().string(), {}) != 0) return false;
    if (analyzer_.Load("ja_JP", (BinaryDir() / "language").string(), "", "") != 0) return false;
    return loquen_.SetVoice(&voice_) == 0;
  }
  bool SetText(const std::string& text) {
    PLAnalyzedText analyzed;
    return Analyze(text, analyzed) && SetLabel(analyzed);
  }
  bool Analyze(const std::string& text, PLAnalyzedText& analyzed) { return analyzer_.Analyze(text, analyzed) == 0; }
  bool SetLabel(const PLAnalyzedText& analyzed) { return loquen_.SetLabel(analyzed) == 0; }
  // Samples spoken, 0 on failure; endTime < 0 speaks the whole text.
  size_t Speak(double endTime = -1.0) {
    std::vector<double> samples;
    PLSynthCondition condition;
    condition.SetWaveformBuffer(&samples);
    if (endTime >= 0.0) {
      condition.SetBeginTime(0.0);
      condition.SetEndTime(endTime);
    }
    if (loquen_.Synthesize(condition, false) != 0) return 0;
    return samples.size();
  }

 private:
  PLNeuralVoice voice_;
  PLAnalyzer analyzer_;
  PLLoquen loquen_;
};

void BM_ConvertedVoiceLoad(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    PLNeuralVoice voice;
    voice.SetKeyFile((RealVoiceDir() / "voice.key").string());
    if (voice.Load(VoiceFile().string(), {}) != 0) state.SkipWithError("the voice did not load");
  }
}
BENCHMARK(BM_ConvertedVoiceLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The first 0.1 s of a new label, as a user's Play after an edit makes it:
// each iteration sets the other of two texts (the same sentences, the second
// starting one sentence later), so no parameter of the label before is
// reused; the analyses are made beforehand. Argument: the sentences in the
// text (the first 0.1 s should not depend on what follows it).
void BM_ConvertedVoiceFirstBlock(benchmark::State& state) {
  if (!Ready(state)) return;
  Speaker speaker;
  std::string texts[2];
  for (int64_t i = 0; i < state.range(0); ++i) {
    for (size_t k = 0; k < 2; ++k) texts[k] += kSentences[(static_cast<size_t>(i) + k) % std::size(kSentences)];
  }
  PLAnalyzedText analyzed[2];
  if (!speaker.Open() || !speaker.Analyze(texts[0], analyzed[0]) || !speaker.Analyze(texts[1], analyzed[1])) {
    state.SkipWithError("the voice or the text could not be set");
    return;
  }
  double labelSeconds = 0.0;
  size_t next = 0;
  std::vector<double> blockMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool set = speaker.SetLabel(analyzed[next]);
    labelSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    next = 1 - next;
    if (!set || speaker.Speak(0.1) == 0) state.SkipWithError("the synthesis failed");
    blockMs.push_back(1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // The part of the time the label takes to set (the rest is the synthesis).
  state.counters["set_label_ms"] = 1000.0 * labelSeconds / static_cast<double>(state.iterations());
  // The iterations' median and first quartile beside the mean: the cores of
  // a shared machine change speed from moment to moment, and a few slow
  // iterations move the mean of a repetition by several milliseconds.
  if (!blockMs.empty()) {
    std::sort(blockMs.begin(), blockMs.end());
    state.counters["p50_ms"] = blockMs[blockMs.size() / 2];
    state.counters["p25_ms"] = blockMs[blockMs.size() / 4];
  }
}
BENCHMARK(BM_ConvertedVoiceFirstBlock)
    ->ArgName("sentences")
    ->Arg(1)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

void SpeakTexts(benchmark::State& state, const std::vector<std::string>& texts) {
  if (!Ready(state)) return;
  Speaker speaker;
  if (!speaker.Open()) {
    state.SkipWithError("the voice could not be loaded");
    return;
  }
  double audio = 0.0;
  for (auto _ : state) {
    audio = 0.0;
    for (const std::string& text : texts) {
      if (!speaker.SetText(text)) state.SkipWithError("the text could not be analysed");
      audio += static_cast<double>(speaker.Speak()) / kRate;
    }
  }
  state.counters["audio_s"] = audio;
  state.counters["rtf"] = benchmark::Counter(audio * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// open_jtalk on the same texts (one run a text, as the engine speaks them).
void OpenJtalkTexts(benchmark::State& state, const std::vector<std::string>& texts) {
  if (!test::HasTool("open_jtalk") || !fs::exists(kDictionary)) {
    state.SkipWithError("open_jtalk or its dictionary is not installed; run scripts/setup.sh");
    return;
  }
  test::TempDir dir;
  for (size_t i = 0; i < texts.size(); ++i) test::WriteFileBytes(dir / (std::to_string(i) + ".txt"), texts[i] + "\n");
  double audio = 0.0;
  for (auto _ : state) {
    audio = 0.0;
    for (size_t i = 0; i < texts.size(); ++i) {
      const fs::path wav = dir / "out.wav";
      const auto run = test::RunCommand(
          "open_jtalk -x " + test::ShellQuote(kDictionary) + " -m " + test::ShellQuote(test::HtsVoicePath().string()) +
          " -ow " + test::ShellQuote(wav.string()) + " " + test::ShellQuote((dir / (std::to_string(i) + ".txt")).string()));
      if (run.exitCode != 0) state.SkipWithError("open_jtalk failed");
      audio += static_cast<double>(fs::file_size(wav) - 44) / 2.0 / kRate;
    }
  }
  state.counters["audio_s"] = audio;
  state.counters["rtf"] = benchmark::Counter(audio * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<std::string> HundredSentences() {
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) texts.push_back(kSentences[i % std::size(kSentences)]);
  return texts;
}

void BM_ConvertedVoiceTenSeconds(benchmark::State& state) { SpeakTexts(state, {kLongUtterance}); }
void BM_OpenJtalkTenSeconds(benchmark::State& state) { OpenJtalkTexts(state, {kLongUtterance}); }
void BM_ConvertedVoiceHundredSentences(benchmark::State& state) { SpeakTexts(state, HundredSentences()); }
void BM_OpenJtalkHundredSentences(benchmark::State& state) { OpenJtalkTexts(state, HundredSentences()); }
BENCHMARK(BM_ConvertedVoiceTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_OpenJtalkTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_ConvertedVoiceHundredSentences)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_OpenJtalkHundredSentences)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Repetitions(3);

}  // namespace
}  // namespace plloquen2
