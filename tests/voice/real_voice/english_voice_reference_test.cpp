// The voice converted from Debian's English HTS voice, spoken through the
// engine from the engine's own English labels, against Debian's hts_engine
// speaking the original voice from the same labels in the voice's form
// (convert_hts_voice.py --voice-labels): state durations, log F0 against
// hts_engine with GV off (and, reported, with GV on), the mel-cepstral
// distortion of the generated spectrum (GV off, reported).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "facade/pl_parameter_type.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

// The state lists are flat, five entries a phoneme, so leaving out kStates entries at either end
// leaves out the first and the last phoneme.
constexpr size_t kStates = 5;
// Also the step from frame to frame in the flat cepstrum lists: coefficient d of frame t is at t *
// kOrder + d.
constexpr size_t kOrder = 45;  // c0..c44
// 160 samples at 32 kHz make 5 ms.
constexpr double kFrameSeconds = 160.0 / 32000.0;
constexpr double kUnvoiced = -1e9;

// Sentences of our own, not the voice's recording prompts.
const char* const kSentences[] = {
    "The weather is fine today.",
    "Could you tell me the way to the station?",
    "We will meet at three o'clock in front of the library.",
    "This book was written in twenty twenty six.",
    "The train was late, so I missed the meeting.",
    "Who are you?",
    "It costs forty five dollars.",
    "If it rains tomorrow, we will stay at home and watch a film.",
    "Yes.",
    "Please wait a moment.",
    "Are you really sure about that?",
    "My name is Robert and I live in a small town.",
    "A cat is sleeping in the garden.",
    "Snow fell on the morning of December the twenty eighth.",
    "He spoke quietly, slowly and carefully.",
    "Speech synthesis is harder than it looks.",
    "Would you say that again, please?",
    "One, two, three.",
    "Thank you very much for your help.",
    "The children played football in the park after school.",
};

fs::path Cli() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }
fs::path LanguageRoot() { return BinaryDir() / "language"; }
fs::path Converter() { return SourceDir() / "tools" / "hts-voice-converter" / "convert_hts_voice.py"; }
fs::path VoiceFile() { return RealVoiceDir() / "cmu_us_slt_arctic_hts.voice"; }
// The tests read this file and do not change it; VoiceWithoutGv edits a copy.
fs::path OriginalVoice() {
  return SourceDir() / ".deps" / "festvox-us-slt-hts" / "usr" / "share" / "festival" / "voices" / "us" /
         "cmu_us_slt_arctic_hts" / "hts" / "cmu_us_slt_arctic_hts.htsvoice";
}

std::vector<float> ReadFloats(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  // An incomplete float at the end is dropped by the division.
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The engine's HTS English labels of a text, in the voice's form.
std::string VoiceLabels(const TempDir& dir, const std::string& text) {
  const CommandResult run = RunCommand(ShellQuote(Cli().string()) + " analyze --data " +
                                       ShellQuote(LanguageRoot().string()) + " --locale en_US --labels hts " +
                                       ShellQuote(text));
  EXPECT_EQ(run.exitCode, 0);
  const std::string marker = "[HTS English labels]\n";
  const size_t begin = run.output.find(marker);
  if (begin == std::string::npos) return {};
  std::string labels = run.output.substr(begin + marker.size());
  // The section ends where a line starts with a bracket; the newline of the last label is kept.
  const size_t end = labels.find("\n[");
  if (end != std::string::npos) labels.resize(end + 1);
  // The name differs from the labels.txt that RunHtsEngine writes, so both files can lie in the
  // same directory.
  WriteFileBytes(dir / "engine-labels.txt", labels);
  const CommandResult mapped = RunCommand(ShellQuote(PythonExecutable()) + " " + ShellQuote(Converter().string()) +
                                          " --voice-labels < " + ShellQuote((dir / "engine-labels.txt").string()));
  EXPECT_EQ(mapped.exitCode, 0);
  // The converter's output is returned as printed and goes to hts_engine unchanged, so with
  // --voice-labels it must print nothing but labels.
  return mapped.output;
}

// What hts_engine makes of the labels: state lengths, log F0 (unvoiced
// below kUnvoiced), mel-cepstra (kOrder a frame).
struct HtsRun {
  std::vector<int> states;
  std::vector<float> logF0;
  std::vector<float> mcp;
};

// The original voice with its GV switched off (USE_GV 0 in place of 1:
// the header keeps its length, so every data range stays where it is).
// hts_engine's GV weight 0 is not GV off: it shrinks the trajectories to
// their means.
fs::path VoiceWithoutGv(const TempDir& dir) {
  std::string bytes = ReadFileBytes(OriginalVoice());
  for (const std::string stream : {"MCP", "LF0"}) {
    const std::string on = "USE_GV[" + stream + "]:1";
    // Finds the first match. The text includes the value 1, so a voice whose GV is already off for
    // a stream fails the check below instead of passing unnoticed.
    const size_t at = bytes.find(on);
    EXPECT_NE(at, std::string::npos) << on;
    // The last character of the match is the value: "USE_GV[MCP]:1" has 13 characters, so the byte
    // at + 12 turns from 1 to 0. The condition is needed because EXPECT does not stop the
    // function, and npos is no valid index.
    if (at != std::string::npos) bytes[at + on.size() - 1] = '0';
  }
  const fs::path path = dir / "without-gv.htsvoice";
  WriteFileBytes(path, bytes);
  return path;
}

// Writes fixed file names into the directory, so two runs whose files should both remain need two
// directories. No waveform is asked for, as the comparison uses the generated parameters alone.
HtsRun RunHtsEngine(const TempDir& dir, const std::string& labels, const fs::path& voice) {
  WriteFileBytes(dir / "labels.txt", labels);
  HtsRun run;
  const CommandResult result = RunCommand(
      "hts_engine -m " + ShellQuote(voice.string()) + " -ot " +
      ShellQuote((dir / "trace.txt").string()) + " -of " + ShellQuote((dir / "lf0").string()) + " -om " +
      ShellQuote((dir / "mcp").string()) + " " + ShellQuote((dir / "labels.txt").string()));
  // Adds what the command printed to the failure message, as the exit code alone does not tell the
  // cause.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::istringstream trace(ReadFileBytes(dir / "trace.txt"));
  std::string line;
  while (std::getline(trace, line)) {
    const size_t at = line.find("Length    ");
    if (at == std::string::npos || line.find("(frames)") == std::string::npos) continue;
    // Reads the number after the arrow; std::stoi skips the blanks and stops at the bracket, so
    // "->  12(frames)" gives 12.
    run.states.push_back(std::stoi(line.substr(line.find("->") + 2)));
  }
  run.logF0 = ReadFloats(dir / "lf0");
  run.mcp = ReadFloats(dir / "mcp");
  return run;
}

struct EngineRun {
  std::vector<int> states;
  std::vector<double> logF0;
  std::vector<double> mcp;
};

EngineRun RunEngine(const std::string& text) {
  EngineRun run;
  // Declared before the PLLoquen that is given its address, so it is destroyed after it.
  // Everything is loaded anew for each sentence, which keeps the sentences independent of each
  // other.
  PLNeuralVoice voice;
  voice.SetKeyFile((RealVoiceDir() / "voice.key").string());
  EXPECT_EQ(voice.Load(VoiceFile().string(), {}), 0);
  PLAnalyzer analyzer;
  EXPECT_EQ(analyzer.Load("en_US", LanguageRoot().string(), "", ""), 0);
  PLAnalyzedText analyzed;
  EXPECT_EQ(analyzer.Analyze(text, analyzed), 0);
  PLLoquen loquen;
  EXPECT_EQ(loquen.SetVoice(&voice), 0);
  EXPECT_EQ(loquen.SetLabel(analyzed), 0);
  std::vector<double> ends;
  EXPECT_EQ(loquen.GetParameters(ToInt(PLParameterType::TIMING), ends, kPLOpenTime, kPLOpenTime, false), 0);
  long previous = 0;
  for (double end : ends) {
    // Rounding the running end time rather than each length keeps errors from adding up: ends of
    // 0.010 and 0.035 s are frames 2 and 7, lengths 2 and 5.
    const long frame = std::lround(end / kFrameSeconds);
    run.states.push_back(static_cast<int>(frame - previous));
    previous = frame;
  }
  // The calls below take the last end time, which an empty list does not have.
  if (ends.empty()) return run;
  // Both streams are read from time 0, so their first frame is the first frame of the first state,
  // as LeadingFrames assumes.
  EXPECT_EQ(loquen.GetParameters(ToInt(PLParameterType::LOG_F0), run.logF0, 0.0, ends.back(), true), 0);
  EXPECT_EQ(loquen.GetParameters(ToInt(PLParameterType::MEL_CEPSTRUM), run.mcp, 0.0, ends.back(), true), 0);
  return run;
}

size_t LeadingFrames(const std::vector<int>& states) {
  // Needs at least kStates entries.
  return static_cast<size_t>(std::accumulate(states.begin(), states.begin() + kStates, 0));
}
size_t InnerFrames(const std::vector<int>& states) {
  // Needs at least 2 * kStates entries; the test checks for more than that before it calls this.
  return static_cast<size_t>(std::accumulate(states.begin() + kStates, states.end() - kStates, 0));
}

// Pearson's correlation. Both lists must have the same length, and neither may be empty or
// constant, or the result is 0 divided by 0. For 1, 2, 3 against 2, 4, 6 the sums are 4, 2 and 8,
// and 4 / sqrt(16) gives 1.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
  const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
  double sab = 0.0, saa = 0.0, sbb = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

class EnglishVoiceReference : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, so the body can take the files for granted.
  void SetUp() override {
    if (!fs::exists(VoiceFile()) || !fs::exists(OriginalVoice()) || !fs::exists(LanguageRoot() / "en_US") ||
        !fs::exists(Cli())) {
      GTEST_SKIP() << "the English voice (scripts/setup.sh fetches it), the English language data or loquen-cli "
                      "was not built";
    }
    PLLOQUEN2_REQUIRE_TOOL("hts_engine");
  }
};

TEST_F(EnglishVoiceReference, DurationsPitchAndSpectrumFollowTheHtsEngine) {
  // The three lists grow together, so entry i is the same frame in each. They collect all
  // sentences before the correlation is taken, so a short one such as "Yes." needs no correlation
  // of its own.
  std::vector<double> ours, gvOff, gvOn;
  double distortion = 0.0, distortionGvOn = 0.0;
  size_t spectrumFrames = 0;
  // Lives outside the loop: the voice without GV is written once and serves for each sentence.
  TempDir voices;
  const fs::path withoutGv = VoiceWithoutGv(voices);
  for (const char* sentence : kSentences) {
    SCOPED_TRACE(sentence);
    TempDir dir;
    const std::string labels = VoiceLabels(dir, sentence);
    const HtsRun off = RunHtsEngine(dir, labels, withoutGv);
    // A directory of its own, because the run with GV uses the same file names as the one without.
    TempDir dirOn;
    const HtsRun on = RunHtsEngine(dirOn, labels, OriginalVoice());
    const EngineRun engine = RunEngine(sentence);
    // Must hold before the loop below indexes both lists with one counter.
    ASSERT_EQ(engine.states.size(), off.states.size());
    ASSERT_GT(engine.states.size(), 2 * kStates);
    // Every state of every inner phoneme lasts as long as in hts_engine (the
    // engine shortens the edge silences).
    for (size_t i = kStates; i + kStates < engine.states.size(); ++i) {
      ASSERT_EQ(engine.states[i], off.states[i]) << "state " << i;
    }
    const size_t first = LeadingFrames(engine.states);
    // Serves for both hts_engine runs: GV changes the generated trajectories, not the state
    // lengths.
    const size_t theirs = LeadingFrames(off.states);
    const size_t inner = InnerFrames(engine.states);
    ASSERT_LE(first + inner, engine.logF0.size());
    // The cepstra hold kOrder values a frame, so the frame count is scaled before it is compared
    // with the size of the list.
    ASSERT_LE((first + inner) * kOrder, engine.mcp.size());
    ASSERT_LE(theirs + inner, off.logF0.size());
    ASSERT_LE(theirs + inner, on.logF0.size());
    ASSERT_LE((theirs + inner) * kOrder, off.mcp.size());
    ASSERT_LE((theirs + inner) * kOrder, on.mcp.size());
    for (size_t t = 0; t < inner; ++t) {
      const double x = engine.logF0[first + t];
      const double y = off.logF0[theirs + t];
      const double z = on.logF0[theirs + t];
      // A frame counts for pitch when all three contours are voiced there. One unvoiced marker
      // among the values would dominate the means and the correlation.
      if (x > kUnvoiced && y > kUnvoiced && z > kUnvoiced) {
        ours.push_back(x);
        gvOff.push_back(y);
        gvOn.push_back(z);
      }
      double sum = 0.0, sumOn = 0.0;
      // Starts at 1, so c0, the power, stays out of the distortion.
      for (size_t d = 1; d < kOrder; ++d) {
        const double x = engine.mcp[(first + t) * kOrder + d];
        sum += (x - off.mcp[(theirs + t) * kOrder + d]) * (x - off.mcp[(theirs + t) * kOrder + d]);
        sumOn += (x - on.mcp[(theirs + t) * kOrder + d]) * (x - on.mcp[(theirs + t) * kOrder + d]);
      }
      // Distortion of this frame in decibels. Unvoiced frames count too, since they also have a
      // spectrum; spectrumFrames therefore counts separately from the voiced lists.
      distortion += 10.0 / std::log(10.0) * std::sqrt(2.0 * sum);
      distortionGvOn += 10.0 / std::log(10.0) * std::sqrt(2.0 * sumOn);
      ++spectrumFrames;
    }
  }
  // 500 frames are 2.5 s of voiced speech. Passing this also means that spectrumFrames is not 0 in
  // the divisions below, as each voiced frame was counted there too.
  ASSERT_GT(ours.size(), 500u);
  const double againstOff = Correlation(ours, gvOff);
  const double againstOn = Correlation(ours, gvOn);
  const double mcd = distortion / static_cast<double>(spectrumFrames);
  const double mcdGvOn = distortionGvOn / static_cast<double>(spectrumFrames);
  // The properties go into gtest's XML report, so the figures can be read after a run that passes
  // as well.
  RecordProperty("voiced_frames", std::to_string(ours.size()));
  RecordProperty("log_f0_correlation_gv_off", std::to_string(againstOff));
  RecordProperty("log_f0_correlation_gv_on", std::to_string(againstOn));
  RecordProperty("mcd_against_gv_off_db", std::to_string(mcd));
  RecordProperty("mcd_against_gv_on_db", std::to_string(mcdGvOn));
  std::cout << "log F0 correlation: " << againstOff << " against GV off, " << againstOn << " against GV on ("
            << ours.size() << " voiced frames); mel-cepstral distortion: " << mcd << " dB against GV off, "
            << mcdGvOn << " dB against GV on\n";
  // Correlation compares the shape of the contours; a constant shift or a scaling of log F0 would
  // not lower it.
  EXPECT_GE(againstOff, 0.99);
  EXPECT_GE(againstOn, 0.95);
  // The spectrum follows the generation without GV closely, and GV moves it
  // well away from that.
  EXPECT_LT(mcd, 0.2);
  // Relative to the distance just measured: at 0.1 dB against GV off, the distance against GV on
  // must exceed 0.5 dB. It shows that the measure does tell the two kinds of generation apart.
  EXPECT_GT(mcdGvOn, 5.0 * mcd);
}

}  // namespace
}  // namespace plloquen2::test
