// The voice converted from the public HTS voice, spoken through the engine,
// against Debian's hts_engine speaking the same HTS voice from the engine's
// own HTS Japanese labels: state durations, log F0 and power on every inner
// frame, the length at double speed, and the spectrum of the two waveforms
// (SPTK's mcep). The variant without frame context gives the same streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "facade/pl_synth_condition.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

// State lengths lie in one flat list, five entries a phoneme: phoneme p owns entries 5p to 5p + 4.
// Dropping kStates entries at either end therefore drops the first and the last phoneme.
constexpr size_t kStates = 5;
// 240 samples at 48 kHz make 5 ms. WaveMcep steps by the same 240 samples, so a frame index taken
// from the state lengths also addresses the rows it returns.
constexpr double kFrameSeconds = 240.0 / 48000.0;
// The log F0 of a voice is a small number (200 Hz gives about 5.3), so a value down here can only
// mark an unvoiced frame.
constexpr double kUnvoiced = -1e9;
// 15 frames are 75 ms. With 200 inner frames, power is compared on frames 15 to 184.
constexpr size_t kEdgeFrames = 15;
const char kMcep[] = "/usr/libexec/sptk/bin/mcep";

const char* const kSentences[] = {
    "今日は晴れです。",
    "明日の天気はどうですか？",
    "午後三時に、駅の前で会いましょう。",
    "この本は二千二十六年に書かれました。",
};

fs::path Cli() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }
fs::path LanguageRoot() { return BinaryDir() / "language"; }

std::vector<float> ReadFloats(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  // The division drops an incomplete float at the end: 10 bytes give two values. The bytes are
  // taken in the machine's own byte order.
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The engine's HTS Japanese labels of a text (category 5), one line each.
std::string HtsLabels(const std::string& text) {
  // The helpers that return a value check with EXPECT, because gtest's ASSERT macros return
  // without a value and compile in void functions only. A failed command is reported, and the
  // helper goes on with what it has.
  const CommandResult run = RunCommand(ShellQuote(Cli().string()) + " analyze --data " +
                                       ShellQuote(LanguageRoot().string()) + " --labels hts " + ShellQuote(text));
  EXPECT_EQ(run.exitCode, 0);
  const std::string marker = "[HTS Japanese labels]\n";
  const size_t begin = run.output.find(marker);
  if (begin == std::string::npos) return {};
  std::string labels = run.output.substr(begin + marker.size());
  // A bracket that starts a line opens the next section, so the labels end there. Keeping end + 1
  // characters leaves the newline that closes the last label.
  const size_t end = labels.find("\n[");
  if (end != std::string::npos) labels.resize(end + 1);
  return labels;
}

// What hts_engine makes of the labels: state lengths (frames, 5 a phoneme),
// log F0 (unvoiced below kUnvoiced), mel-cepstra (35 a frame), the waveform.
struct HtsRun {
  std::vector<int> states;
  std::vector<float> logF0;
  std::vector<float> mcp;
  // A path and not the samples: the file stays in the directory given to RunHtsEngine, which must
  // outlive each use of it.
  fs::path wav;
};

// The file names in the directory are fixed, so a second run in the same directory overwrites the
// first. The options go into the command unquoted, which lets the shell split "-r 2" into two
// arguments.
HtsRun RunHtsEngine(const TempDir& dir, const std::string& labels, const std::string& options = "") {
  WriteFileBytes(dir / "labels.txt", labels);
  HtsRun run;
  run.wav = dir / "hts.wav";
  const CommandResult result = RunCommand(
      "hts_engine -m " + ShellQuote(HtsVoicePath().string()) + " " + options + " -ot " +
      ShellQuote((dir / "trace.txt").string()) + " -of " + ShellQuote((dir / "lf0").string()) + " -om " +
      ShellQuote((dir / "mcp").string()) + " -ow " + ShellQuote(run.wav.string()) + " " +
      ShellQuote((dir / "labels.txt").string()));
  EXPECT_EQ(result.exitCode, 0);
  std::istringstream trace(ReadFileBytes(dir / "trace.txt"));
  std::string line;
  while (std::getline(trace, line)) {
    const size_t at = line.find("Length    ");
    if (at == std::string::npos || line.find("(frames)") == std::string::npos) continue;
    // The number follows the arrow. std::stoi skips the blanks before it and stops at the first
    // character that is no digit, so "->   7(frames)" gives 7.
    run.states.push_back(std::stoi(line.substr(line.find("->") + 2)));
  }
  run.logF0 = ReadFloats(dir / "lf0");
  run.mcp = ReadFloats(dir / "mcp");
  return run;
}

// The engine speaking a text with a voice: state lengths, log F0, C0, samples.
struct EngineRun {
  std::vector<int> states;
  std::vector<double> logF0;
  std::vector<double> c0;
};

EngineRun RunEngine(const fs::path& voicePath, const fs::path& keyFile, const std::string& text, double speed = 1.0,
                    const fs::path& wav = {}) {
  // Voice, analyzer and engine are made anew on every call, so no speed or label carries over from
  // one run to the next. The voice is declared before the PLLoquen that receives its address, and
  // so is destroyed after it.
  EngineRun run;
  PLNeuralVoice voice;
  voice.SetKeyFile(keyFile.string());
  EXPECT_EQ(voice.Load(voicePath.string(), {}), 0);
  PLAnalyzer analyzer;
  EXPECT_EQ(analyzer.Load("ja_JP", LanguageRoot().string(), "", ""), 0);
  PLAnalyzedText analyzed;
  EXPECT_EQ(analyzer.Analyze(text, analyzed), 0);
  PLLoquen loquen;
  EXPECT_EQ(loquen.SetVoice(&voice), 0);
  EXPECT_EQ(loquen.SetLabel(analyzed), 0);
  // The speed is set before the timing is read, so that the state lengths and the streams below
  // belong to the changed speed.
  if (speed != 1.0) {
    EXPECT_EQ(loquen.SetSpeed(speed), 0);
  }
  std::vector<double> ends;
  EXPECT_EQ(loquen.GetParameters(1, ends, -1e10, -1e10, false), 0);
  long previous = 0;
  for (double end : ends) {
    // The end times are rounded, not the lengths, so rounding errors do not add up over the
    // utterance. Ends of 0.015 and 0.040 s are frames 3 and 8, which gives lengths of 3 and 5.
    const long frame = std::lround(end / kFrameSeconds);
    run.states.push_back(static_cast<int>(frame - previous));
    previous = frame;
  }
  // back() on an empty vector is undefined, and without timing there is no range to ask the
  // streams for.
  if (ends.empty()) return run;
  // The range starts at 0, so entry 0 of each stream is the first frame of the first state. The
  // offsets from LeadingFrames rely on this.
  EXPECT_EQ(loquen.GetParameters(8, run.logF0, 0.0, ends.back(), true), 0);
  EXPECT_EQ(loquen.GetParameters(7, run.c0, 0.0, ends.back(), true), 0);
  if (!wav.empty()) {
    std::vector<double> samples;
    PLSynthCondition condition;
    condition.SetWaveformBuffer(&samples);
    condition.SetOutputFile(wav.string(), 0);
    EXPECT_EQ(loquen.Synthesize(condition, false), 0);
  }
  return run;
}

// Frames before the first inner phoneme, and the inner phonemes' frames.
size_t LeadingFrames(const std::vector<int>& states) {
  // Needs at least kStates entries; with fewer, the end iterator would pass the end of the list.
  return static_cast<size_t>(std::accumulate(states.begin(), states.begin() + kStates, 0));
}
size_t InnerFrames(const std::vector<int>& states) {
  // Needs at least 2 * kStates entries. With three phonemes, entries 5 to 9 are summed.
  return static_cast<size_t>(std::accumulate(states.begin() + kStates, states.end() - kStates, 0));
}

// Both values are natural logarithms, and an octave is ln 2 or 1200 cents. A difference of 0.01 is
// about 17.3 cents.
double Cents(double a, double b) { return 1200.0 / std::log(2.0) * std::fabs(a - b); }

// Mel-cepstra (order 34, alpha 0.55) of a 16-bit WAV by SPTK, one row a 5-ms frame.
std::vector<std::vector<double>> WaveMcep(const fs::path& wav) {
  const std::string sptk = "/usr/libexec/sptk/bin/";
  // The result is named after its WAV, so the engine's and hts_engine's analyses can lie in one
  // directory.
  const fs::path out = wav.string() + ".mcep";
  // The samples become floats, then frames of 1200 samples (25 ms) every 240, windowed and padded
  // to the 2048 points that mcep reads. Changing the step would break the match with
  // kFrameSeconds.
  const CommandResult run = RunCommand("sox " + ShellQuote(wav.string()) + " -t raw -e signed -b 16 - | " + sptk +
                                       "x2x +sf | " + sptk + "frame -l 1200 -p 240 | " + sptk +
                                       "window -l 1200 -L 2048 | " + sptk + "mcep -a 0.55 -m 34 -l 2048 -e 1e-8 > " +
                                       ShellQuote(out.string()));
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<float> values = ReadFloats(out);
  std::vector<std::vector<double>> rows;
  // Order 34 gives 35 values a row, c0 included. An incomplete last row is dropped.
  for (size_t i = 0; i + 35 <= values.size(); i += 35) rows.emplace_back(values.begin() + i, values.begin() + i + 35);
  return rows;
}

// Mean mel-cepstral distortion (dB, c1..c34) of two frame runs.
double Mcd(const std::vector<std::vector<double>>& a, size_t aFirst, const std::vector<std::vector<double>>& b,
           size_t bFirst, size_t count) {
  // Nothing here checks the ranges: both runs must hold count rows from their first row on, and
  // count must not be 0, as the mean divides by it.
  double total = 0.0;
  for (size_t t = 0; t < count; ++t) {
    double sum = 0.0;
    // Starts at 1 to leave out c0, so a plain difference in loudness does not count as a
    // difference in spectrum.
    for (size_t d = 1; d < 35; ++d) {
      const double e = a[aFirst + t][d] - b[bFirst + t][d];
      sum += e * e;
    }
    // The usual conversion to decibels. A single coefficient that is off by 0.1 gives 4.343 *
    // sqrt(0.02), about 0.61 dB.
    total += 10.0 / std::log(10.0) * std::sqrt(2.0 * sum);
  }
  return total / static_cast<double>(count);
}

class ConvertedVoiceReference : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests use the voice, the language
  // data and loquen-cli without looking for them again.
  void SetUp() override {
    if (!fs::exists(VoiceFile()) || !fs::exists(LanguageRoot() / "ja_JP.UTF-8" / "sys.dic") || !fs::exists(Cli())) {
      GTEST_SKIP() << "the converted voice, the Japanese language data or loquen-cli was not built";
    }
    PLLOQUEN2_REQUIRE_TOOL("hts_engine");
  }
  static fs::path VoiceFile() { return RealVoiceDir() / "tohoku-f01-neutral.voice"; }
  static fs::path KeyFile() { return RealVoiceDir() / "voice.key"; }
};

TEST_F(ConvertedVoiceReference, DurationsPitchAndPowerFollowTheHtsEngine) {
  for (const char* sentence : kSentences) {
    SCOPED_TRACE(sentence);
    TempDir dir;
    const HtsRun reference = RunHtsEngine(dir, HtsLabels(sentence));
    const EngineRun engine = RunEngine(VoiceFile(), KeyFile(), sentence);
    // The loops below index both lists with one counter, so a different number of states has to
    // end the test here.
    ASSERT_EQ(engine.states.size(), reference.states.size());
    ASSERT_GT(engine.states.size(), 3 * kStates);
    // Every state of every inner phoneme lasts as long as in hts_engine.
    for (size_t i = kStates; i + kStates < engine.states.size(); ++i) {
      ASSERT_EQ(engine.states[i], reference.states[i]) << "state " << i;
    }
    // Each side has its own offset, since the first phoneme may differ in length. With 20 frames
    // here and 40 there, inner frame 0 is frame 20 of the one and frame 40 of the other.
    const size_t ours = LeadingFrames(engine.states);
    const size_t theirs = LeadingFrames(reference.states);
    // The engine's count serves for both sides, because the loop above has shown the inner states
    // to be equal.
    const size_t inner = InnerFrames(engine.states);
    ASSERT_LE(ours + inner, engine.logF0.size());
    ASSERT_LE(theirs + inner, reference.logF0.size());
    std::vector<double> a, b;
    double maxCents = 0.0, sumCents = 0.0, maxPower = 0.0;
    for (size_t t = 0; t < inner; ++t) {
      const double x = engine.logF0[ours + t];
      const double y = reference.logF0[theirs + t];
      // Voicing must agree on each inner frame; after this, testing x alone is enough to know that
      // y is voiced too.
      ASSERT_EQ(x > kUnvoiced, y > kUnvoiced) << "voicing of inner frame " << t;
      // The engine shortens the edge silences, which the smooth power
      // trajectory still feels over the first and last frames.
      if (t >= kEdgeFrames && t + kEdgeFrames < inner) {
        maxPower = std::max(maxPower, std::fabs(engine.c0[ours + t] - reference.mcp[(theirs + t) * 35]));
      }
      // Comes after the power comparison, because power counts on unvoiced frames as well, while
      // their log F0 is a mere marker that would swamp the sums.
      if (x <= kUnvoiced) continue;
      a.push_back(x);
      b.push_back(y);
      maxCents = std::max(maxCents, Cents(x, y));
      sumCents += Cents(x, y);
    }
    ASSERT_GT(a.size(), 20u);
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
      sab += (a[i] - ma) * (b[i] - mb);
      saa += (a[i] - ma) * (a[i] - ma);
      sbb += (b[i] - mb) * (b[i] - mb);
    }
    // Correlation sees the shape of the contour but no constant shift: an engine 50 cents too high
    // throughout would still reach 1. The two limits in cents below catch that.
    EXPECT_GE(sab / std::sqrt(saa * sbb), 0.9999);
    EXPECT_LT(sumCents / n, 1.0);
    EXPECT_LT(maxCents, 20.0);
    EXPECT_LT(maxPower, 0.01);
  }
}

TEST_F(ConvertedVoiceReference, DoubleSpeedShortensTheInnerPhonemesAboutAsTheHtsEngineDoes) {
  const char* sentence = kSentences[2];
  TempDir dir;
  const HtsRun reference = RunHtsEngine(dir, HtsLabels(sentence), "-r 2");
  const EngineRun engine = RunEngine(VoiceFile(), KeyFile(), sentence, 2.0);
  const EngineRun normal = RunEngine(VoiceFile(), KeyFile(), sentence);
  // With the same number of states, the inner parts cover the same phonemes and their lengths can
  // be compared.
  ASSERT_EQ(engine.states.size(), reference.states.size());
  const double ours = static_cast<double>(InnerFrames(engine.states));
  const double theirs = static_cast<double>(InnerFrames(reference.states));
  // hts_engine spreads the change over the whole utterance by variance (its
  // pauses and silences give up most), the engine phoneme by phoneme: the
  // inner lengths differ by a few percent (5.5 % on this sentence).
  EXPECT_NEAR(ours / theirs, 1.0, 0.06) << ours << " frames against " << theirs;
  // Half the frames, less what the one-frame floor of the short states keeps.
  const double ratio = ours / static_cast<double>(InnerFrames(normal.states));
  // For 300 inner frames at normal speed, 151 to 179 at double speed pass.
  EXPECT_GT(ratio, 0.5);
  EXPECT_LT(ratio, 0.6);
}

TEST_F(ConvertedVoiceReference, TheSpectrumOfTheWaveformFollowsTheHtsEngine) {
  if (!fs::exists(kMcep)) GTEST_SKIP() << "SPTK's mcep (" << kMcep << ") is not installed; run scripts/setup.sh";
  PLLOQUEN2_REQUIRE_TOOL("sox");
  const char* sentence = kSentences[0];
  TempDir dir;
  const HtsRun reference = RunHtsEngine(dir, HtsLabels(sentence));
  const fs::path wav = dir / "engine.wav";
  const EngineRun engine = RunEngine(VoiceFile(), KeyFile(), sentence, 1.0, wav);
  const auto ours = WaveMcep(wav);
  const auto theirs = WaveMcep(reference.wav);
  const size_t oursFirst = LeadingFrames(engine.states);
  const size_t theirsFirst = LeadingFrames(reference.states);
  // The 20 frames taken off leave room for the shifted control below, which reads as many rows
  // starting 20 later. The count is unsigned, so the sentence needs more than 20 inner frames.
  const size_t inner = InnerFrames(engine.states) - 20;
  ASSERT_LE(oursFirst + inner + 20, ours.size());
  ASSERT_LE(theirsFirst + inner + 20, theirs.size());
  std::vector<std::vector<double>> parameters;
  // Brings hts_engine's flat list into the rows of 35 that WaveMcep returns, so that Mcd can take
  // either.
  for (size_t i = 0; i + 35 <= reference.mcp.size(); i += 35) {
    parameters.emplace_back(reference.mcp.begin() + i, reference.mcp.begin() + i + 35);
  }
  const double distortion = Mcd(ours, oursFirst, theirs, theirsFirst, inner);
  // hts_engine's waveform against the very parameters it was made from: what synthesis and renewed
  // analysis cost by themselves. This is the yardstick for the engine's distortion.
  const double ownParameters = Mcd(theirs, theirsFirst, parameters, theirsFirst, inner);
  // The same two waveforms 20 frames (100 ms) out of step, as a control: it shows how large the
  // distortion gets when the sounds do not match.
  const double shifted = Mcd(ours, oursFirst, theirs, theirsFirst + 20, inner);
  RecordProperty("mcd_engine_vs_hts_engine_db", std::to_string(distortion));
  RecordProperty("mcd_hts_engine_wave_vs_parameters_db", std::to_string(ownParameters));
  RecordProperty("mcd_shifted_control_db", std::to_string(shifted));
  // Both limits are relative to values measured in the same run, so no fixed number of decibels
  // has to be kept up to date.
  EXPECT_LT(distortion, ownParameters);
  EXPECT_LT(distortion, 0.5 * shifted);
}

TEST_F(ConvertedVoiceReference, TheVariantWithoutFrameContextGivesTheSameStreams) {
  TempDir dir;
  const fs::path parts = dir / "parts";
  const fs::path voice = dir / "no-frame-context.voice";
  const std::string converter = (SourceDir() / "tools" / "hts-voice-converter" / "convert_hts_voice.py").string();
  ASSERT_EQ(RunCommand(ShellQuote(PythonExecutable()) + " " + ShellQuote(converter) + " " +
                       ShellQuote(HtsVoicePath().string()) + " " + ShellQuote(parts.string()) + " --no-frame-context")
                .exitCode,
            0);
  // Makes sure that the option took effect; otherwise the comparison below could pass without
  // testing the variant.
  EXPECT_NE(ReadFileBytes(parts / "settings.txt").find("FRAME_CONTEXT_DIMENSIONS=0\n"), std::string::npos);
  // Packed with the key file of the fixture's voice, so RunEngine can be given the same key for
  // both.
  ASSERT_EQ(RunCommand(ShellQuote((BinaryDir() / "tools" / "voice-packer" / "voice-packer").string()) + " " +
                       ShellQuote(parts.string()) + " " + ShellQuote(KeyFile().string()) + " " +
                       ShellQuote(voice.string()))
                .exitCode,
            0);
  const EngineRun with = RunEngine(VoiceFile(), KeyFile(), kSentences[1]);
  const EngineRun without = RunEngine(voice, KeyFile(), kSentences[1], 1.0, dir / "spoken.wav");
  EXPECT_EQ(with.states, without.states);
  // The loop indexes both runs by the same frame, so the lengths must agree first.
  ASSERT_EQ(with.logF0.size(), without.logF0.size());
  ASSERT_EQ(with.c0.size(), without.c0.size());
  for (size_t t = 0; t < with.logF0.size(); ++t) {
    // Unvoiced frames are compared as well, so a frame voiced in one run alone fails here.
    ASSERT_NEAR(with.logF0[t], without.logF0[t], 1e-5) << t;
    ASSERT_NEAR(with.c0[t], without.c0[t], 1e-5) << t;
  }
  // A plain PCM WAV header takes 44 bytes; a larger file holds samples, which shows that the
  // variant also gets through synthesis.
  EXPECT_GT(fs::file_size(dir / "spoken.wav"), 44u);
}

}  // namespace
}  // namespace plloquen2::test
