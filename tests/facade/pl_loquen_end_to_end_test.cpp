// A Japanese sentence spoken end to end through the facade: the analyzer's
// structured text, the synthetic test voice (tools/test-voice: a flat log F0
// of ln 200, a flat spectrum, fixed state durations) and the WAV export.
// Files are read back with sox, and F0 is measured here by autocorrelation,
// outside the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "foundation/status/log.h"
#include "support/test_support.h"
#include "support/pitch_measurement.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

constexpr double kRate = 48000.0;
constexpr double kFramePeriod = 240.0;
constexpr size_t kStates = 5;
const char kSentence[] = "今日は晴れです。";

fs::path VoiceDir() { return BinaryDir() / "test-voice"; }
fs::path LanguageRoot() { return BinaryDir() / "language"; }

// The 16-bit samples of a WAV file, decoded by sox.
std::vector<int16_t> SoxSamples(const fs::path& wav) {
  const CommandResult result =
      RunCommand("sox " + ShellQuote(wav.string()) + " -t raw -e signed-integer -b 16 -L -");
  EXPECT_EQ(result.exitCode, 0);
  std::vector<int16_t> samples(result.output.size() / 2);
  std::memcpy(samples.data(), result.output.data(), samples.size() * 2);
  return samples;
}

std::string Soxi(const std::string& option, const fs::path& wav) {
  CommandResult result = RunCommand("soxi " + option + " " + ShellQuote(wav.string()));
  EXPECT_EQ(result.exitCode, 0) << option;
  while (!result.output.empty() && std::isspace(static_cast<unsigned char>(result.output.back()))) {
    result.output.pop_back();
  }
  return result.output;
}

double Rms(const std::vector<double>& samples) {
  double sum = 0.0;
  for (double s : samples) sum += s * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}


// Begin, blocks and end of an asynchronous run, in order.
class RecordingNotifier : public IPLNotifier {
 public:
  void NotifyBegin(int rate) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back("begin");
    beginRate = rate;
  }
  void NotifyWaveform(std::vector<double>& /*samples*/) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back("block");
    if (stopRequested) ++blocksAfterStopRequest;
  }
  void NotifyEnd(int status) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back("end");
    endStatus = status;
    ended = true;
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  std::atomic<bool> ended{false};
  std::atomic<bool> stopRequested{false};
  std::atomic<int> blocksAfterStopRequest{0};
  int beginRate = 0;
  int endStatus = -1;

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

class PLLoquenEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(VoiceDir() / "test_voice.voice") || !fs::exists(LanguageRoot() / "ja_JP.UTF-8" / "sys.dic")) {
      GTEST_SKIP() << "the test voice or the Japanese language data was not built";
    }
    voice_.SetKeyFile((VoiceDir() / "voice.key").string());
    ASSERT_EQ(voice_.Load((VoiceDir() / "test_voice.voice").string(), {}), 0);
    ASSERT_EQ(analyzer_.Load("ja_JP", LanguageRoot().string(), "", ""), 0);
    ASSERT_EQ(analyzer_.Analyze(kSentence, text_), 0);
    ASSERT_EQ(loquen.SetVoice(&voice_), 0);
    ASSERT_EQ(loquen.SetLabel(text_), 0);
  }

  // One synchronous run into a buffer and, when a path is given, a 16-bit WAV.
  std::vector<double> Speak(const fs::path& wav = {}, double volumeDb = 1.0, double begin = -1.0,
                            double end = -1.0) {
    std::vector<double> samples;
    PLSynthCondition condition;
    condition.SetWaveformBuffer(&samples);
    condition.SetVolume(volumeDb);
    if (!wav.empty()) condition.SetOutputFile(wav.string(), 0);
    if (begin >= 0.0) condition.SetBeginTime(begin);
    if (end >= 0.0) condition.SetEndTime(end);
    EXPECT_EQ(loquen.Synthesize(condition, false), 0);
    return samples;
  }

  // The frames of every phoneme, from the state end times of the timing.
  std::vector<double> PhonemeFrames() {
    std::vector<double> ends;
    EXPECT_EQ(loquen.GetParameters(1, ends, -1e10, -1e10, false), 0);
    std::vector<double> frames;
    double previous = 0.0;
    for (size_t i = kStates - 1; i < ends.size(); i += kStates) {
      frames.push_back(std::round((ends[i] - previous) * kRate / kFramePeriod));
      previous = ends[i];
    }
    return frames;
  }

  static double Sum(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum;
  }

  // F0 measured at a quarter, half and three quarters of the utterance.
  static std::vector<double> MeasuredF0(const std::vector<double>& samples, double rate) {
    std::vector<double> f0;
    const size_t window = static_cast<size_t>(rate * 0.04);
    for (double at : {0.25, 0.5, 0.75}) {
      f0.push_back(MeasureF0(samples, static_cast<size_t>(at * static_cast<double>(samples.size())), window, rate));
    }
    return f0;
  }

  TempDir dir;
  PLAnalyzer& Analyzer() { return analyzer_; }

 private:
  // Declared before the synthesizer, so that it outlives the synthesizer's
  // prefetch tasks, which run its networks until the synthesizer is gone.
  PLNeuralVoice voice_;
  PLAnalyzer analyzer_;
  PLAnalyzedText text_;

 protected:
  PLLoquen loquen;
};

TEST_F(PLLoquenEndToEndTest, WavFileHasTheTimingsLengthAndTheVoicesPitch) {
  PLLOQUEN2_REQUIRE_TOOL("sox");
  PLLOQUEN2_REQUIRE_TOOL("soxi");
  const fs::path wav = dir / "hello.wav";
  const std::vector<double> samples = Speak(wav);
  ASSERT_TRUE(fs::exists(wav));
  EXPECT_EQ(Soxi("-r", wav), "48000");
  EXPECT_EQ(Soxi("-b", wav), "16");
  EXPECT_EQ(Soxi("-c", wav), "1");
  const std::vector<double> frames = PhonemeFrames();
  // Silence, k y o o w a h a r e d e s u, silence: every phoneme timed.
  ASSERT_GE(frames.size(), 10u);
  const uint64_t expected = static_cast<uint64_t>(Sum(frames) * kFramePeriod);
  EXPECT_EQ(std::stoull(Soxi("-s", wav)), expected);
  EXPECT_EQ(samples.size(), expected);
  const std::vector<int16_t> file = SoxSamples(wav);
  ASSERT_EQ(file.size(), samples.size());
  EXPECT_GT(Rms(samples), 10.0);
  for (double f0 : MeasuredF0(samples, kRate)) EXPECT_NEAR(f0, 200.0, 4.0);
}

TEST_F(PLLoquenEndToEndTest, TenthOfASecondChunksJoinToTheWholeRun) {
  const std::vector<double> whole = Speak();
  ASSERT_GT(whole.size(), 4800u);
  std::vector<double> joined;
  const double seconds = static_cast<double>(whole.size()) / kRate;
  for (int k = 0; 0.1 * k < seconds; ++k) {
    const std::vector<double> chunk = Speak({}, 1.0, 0.1 * k, 0.1 * (k + 1));
    joined.insert(joined.end(), chunk.begin(), chunk.end());
  }
  ASSERT_EQ(joined.size(), whole.size());
  size_t differing = 0;
  for (size_t i = 0; i < whole.size(); ++i) differing += std::abs(joined[i] - whole[i]) > 1e-6 ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

TEST_F(PLLoquenEndToEndTest, PitchSpeedVolumeAndRateChangeWhatTheySay) {
  const std::vector<double> plain = Speak();
  const std::vector<double> frames = PhonemeFrames();

  ASSERT_EQ(loquen.SetPitch(std::log(2.0)), 0);
  for (double f0 : MeasuredF0(Speak(), kRate)) EXPECT_NEAR(f0, 400.0, 8.0);
  ASSERT_EQ(loquen.SetPitch(0.0), 0);

  // The condition's default volume is +1 dB.
  std::vector<double> byDefault;
  PLSynthCondition condition;
  condition.SetWaveformBuffer(&byDefault);
  ASSERT_EQ(loquen.Synthesize(condition, false), 0);
  ASSERT_EQ(byDefault.size(), plain.size());
  for (size_t i = 0; i < plain.size(); i += 97) EXPECT_NEAR(byDefault[i], plain[i], 1e-9) << i;
  EXPECT_NEAR(20.0 * std::log10(Rms(Speak({}, 0.0)) / Rms(plain)), -1.0, 0.05);

  ASSERT_EQ(loquen.SetVolume(std::log(2.0)), 0);
  EXPECT_NEAR(20.0 * std::log10(Rms(Speak()) / Rms(plain)), 6.0, 0.1);
  ASSERT_EQ(loquen.SetVolume(0.0), 0);

  ASSERT_EQ(loquen.SetSpeed(2.0), 0);
  const std::vector<double> faster = Speak();
  const std::vector<double> fastFrames = PhonemeFrames();
  ASSERT_EQ(fastFrames.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(fastFrames[i], frames[i] / 2.0, 2.0) << "phoneme " << i;
  EXPECT_EQ(faster.size(), static_cast<size_t>(Sum(fastFrames) * kFramePeriod));
  ASSERT_EQ(loquen.SetSpeed(1.0), 0);

  PLLOQUEN2_REQUIRE_TOOL("soxi");
  ASSERT_EQ(loquen.SetSamplingFrequency(44100), 0);
  const fs::path wav = dir / "rate.wav";
  const std::vector<double> resampled = Speak(wav);
  EXPECT_EQ(Soxi("-r", wav), "44100");
  EXPECT_NEAR(std::stod(Soxi("-D", wav)), static_cast<double>(plain.size()) / kRate, 0.002);
  for (double f0 : MeasuredF0(resampled, 44100.0)) EXPECT_NEAR(f0, 200.0, 4.0);
}

TEST_F(PLLoquenEndToEndTest, LoudExportBendsPeaksInsteadOfCuttingOrWrapping) {
  PLLOQUEN2_REQUIRE_TOOL("sox");
  const fs::path wav = dir / "loud.wav";
  const std::vector<double> samples = Speak(wav, 60.0);
  const std::vector<int16_t> file = SoxSamples(wav);
  ASSERT_EQ(file.size(), samples.size());
  constexpr double kKnee = 0.9 * 32767.0;
  size_t loud = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= kKnee) {
      EXPECT_NEAR(file[i], samples[i], 1.0) << i;
      continue;
    }
    // Beyond the knee: same sign, louder than the knee, never louder than
    // the sample itself.
    ++loud;
    EXPECT_EQ(file[i] > 0, samples[i] > 0) << i;
    EXPECT_GE(std::abs(file[i]), kKnee - 1.0) << i;
    EXPECT_LE(std::abs(file[i]), std::abs(samples[i]) + 1.0) << i;
  }
  EXPECT_GT(loud, 0u);
}

TEST_F(PLLoquenEndToEndTest, StoppedAsynchronousRunGivesBeginAtMostOneBlockAndEnd) {
  RecordingNotifier notifier;
  PLSynthCondition condition;
  condition.SetNotifier(&notifier);
  ASSERT_EQ(loquen.Synthesize(condition, true), 0);
  // Blocks made before Stop is called are the run's own (a loaded machine
  // may hold this thread back for several); after the call at most the block
  // already being delivered arrives, and none once Stop has returned.
  notifier.stopRequested = true;
  EXPECT_EQ(loquen.Stop(), 0);
  const size_t eventsAtStop = notifier.Events().size();
  for (int i = 0; i < 1000 && !notifier.ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(notifier.ended);
  const std::vector<std::string> events = notifier.Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front(), "begin");
  EXPECT_EQ(events.back(), "end");
  EXPECT_LE(notifier.blocksAfterStopRequest, 1);
  EXPECT_EQ(std::count(events.begin() + static_cast<std::ptrdiff_t>(eventsAtStop), events.end(), "block"), 0);
  EXPECT_EQ(notifier.beginRate, 48000);
}

// A text of more phonemes than the timing can index is refused with the
// reason, and the label set before stays in use.
TEST_F(PLLoquenEndToEndTest, ATextOverThePhonemeLimitIsRefusedWithTheReason) {
  std::string text;
  for (int i = 0; i < 2400; ++i) text += "今日は晴れです、明日は雨が降るでしょう。";
  PLAnalyzedText big;
  ASSERT_EQ(Analyzer().Analyze(text, big), 0);
  std::vector<std::string> lines;
  const LogSink previous = SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const int status = loquen.SetLabel(big);
  SetLogSink(previous);
  EXPECT_EQ(status, 5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("at most 65536 can be spoken at once"), std::string::npos) << lines[0];
  EXPECT_FALSE(Speak().empty());
}

}  // namespace
}  // namespace plloquen2::test
