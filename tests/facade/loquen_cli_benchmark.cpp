// The command-line tool as a user runs it, one process a text: `loquen-cli
// synth` on texts of 1, 100 and 1,000 sentences. Measured in one run:
// - with the build tree's synthetic test voice (its chain carries the label
//   log-F0 stage), the peak resident memory of 1,000 sentences against that
//   of one sentence plus the output file ("memory_ratio": peak(1000)
//   divided by 2 x peak(1) + the file's size; goal below 1);
// - with the test voice and with the voice converted from the committed HTS
//   voice, the whole-process real-time factor against open_jtalk's on the
//   same text given in lines ("rtf_ratio": ours divided by open_jtalk's;
//   goal at most 1), and the plain wall times of the two processes
//   ("wall_ratio": ours divided by open_jtalk's; the two voices speak the
//   text at different lengths, so the two ratios differ). open_jtalk speaks
//   the committed HTS voice with Debian's naist-jdic; without them that
//   benchmark says so;
// - with the natural voice, the peak resident memory of 1,000 sentences
//   against that of 10 ("peak_ratio"; goal at most 1.5: the WAV goes to its
//   file and the network caches keep a window, not the whole text), and how
//   much the resident memory of the 1,000-sentence run still grows from a
//   quarter of its time to its end ("late_growth_mb", from /proc/PID/status
//   sampled every 0.1 s; flat is near 0);
// - with the voice converted from Debian's English HTS voice, one English
//   sentence, the whole process against hts_engine speaking the original
//   voice from the same labels (the engine's, in the voice's form, made
//   before the clock starts: hts_engine does no text analysis), as
//   "time_ratio" (ours divided by hts_engine's).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

// Plain sentences of about 25 characters, with pauses; a text cycles
// through them.
const char* const kSentences[] = {
    "今日は朝から雨が降っていたので、家で本を読みました。",
    "駅の近くに新しいパン屋ができたそうです。",
    "明日の会議は午後三時から始まる予定になっています。",
    "私は毎朝七時に起きて、公園を散歩します。",
    "この道をまっすぐ行くと、右側に郵便局があります。",
    "夏休みには家族と一緒に海へ行きたいと思います。",
    "電車が遅れたため、学校に着くのが遅くなりました。",
    "彼女は静かな声で、ゆっくりと話を続けました。",
    "冷たい水を一杯飲んでから、また仕事に戻りました。",
    "週末は友達と映画を見に行く約束をしています。",
};

fs::path TextFile(int sentences) {
  const fs::path path = fs::temp_directory_path() / ("loquen_cli_benchmark_" + std::to_string(sentences) + ".txt");
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < sentences; ++i) out << kSentences[i % std::size(kSentences)] << "\n";
  return path;
}

struct ProcessRun {
  bool ok = false;
  double seconds = 0.0;
  double peakMegabytes = 0.0;
  // With sampling: (seconds since the start, resident megabytes).
  std::vector<std::pair<double, double>> residentTrace;
};

// The VmRSS of a running process in megabytes; negative when unreadable.
double ResidentMegabytes(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return -1.0;
}

// Runs the program with standard input from a file and standard output
// thrown away; its wall time and peak resident memory (and, with sample,
// its resident memory every 0.1 s).
ProcessRun Run(const std::vector<std::string>& arguments, const fs::path& input, bool sample = false) {
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t ended = wait4(child, &status, sample ? WNOHANG : 0, &usage);
    if (ended == child) break;
    if (ended != 0) return run;
    const double resident = ResidentMegabytes(child);
    const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (resident >= 0.0) run.residentTrace.emplace_back(at, resident);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Seconds of speech in a 16-bit mono WAV file (its data after a 44-byte
// header, as our writer and open_jtalk write it).
double SpeechSeconds(const fs::path& wav, double rate) {
  std::error_code error;
  const auto size = fs::file_size(wav, error);
  return error || size < 44 ? 0.0 : static_cast<double>(size - 44) / 2.0 / rate;
}

fs::path Cli() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }
fs::path Wav(const std::string& name) { return fs::temp_directory_path() / ("loquen_cli_benchmark_" + name + ".wav"); }

struct VoiceFiles {
  fs::path voice;
  fs::path key;
};
VoiceFiles TestVoice() { return {BinaryDir() / "test-voice/test_voice.voice", BinaryDir() / "test-voice/voice.key"}; }
VoiceFiles NaturalVoice() {
  return {RealVoiceDir() / "tohoku-f01-neutral.voice", RealVoiceDir() / "voice.key"};
}

ProcessRun Synth(int sentences, const fs::path& wav, const VoiceFiles& voice, bool sample = false) {
  return Run({Cli().string(), "synth", "--voice", voice.voice.string(), "--key-file", voice.key.string(),
              "--language-data", (BinaryDir() / "language").string(), "--out", wav.string()},
             TextFile(sentences), sample);
}

std::optional<fs::path> HtsVoice() {
  const fs::path committed = SourceDir() / "resources/voices/hts/tohoku-f01-neutral/tohoku-f01-neutral.htsvoice";
  if (fs::exists(committed)) return committed;
  return std::nullopt;
}

void BM_CliPeakMemoryOfALongText(benchmark::State& state) {
  for (auto _ : state) {
    const ProcessRun one = Synth(1, Wav("memory1"), TestVoice());
    const ProcessRun many = Synth(1000, Wav("memory1000"), TestVoice());
    if (!one.ok || !many.ok) {
      state.SkipWithError("loquen-cli synth failed (is the test voice built?)");
      return;
    }
    std::error_code error;
    const double file = static_cast<double>(fs::file_size(Wav("memory1000"), error)) / (1024.0 * 1024.0);
    state.counters["peak_mb_1"] = one.peakMegabytes;
    state.counters["peak_mb_1000"] = many.peakMegabytes;
    state.counters["wav_mb_1000"] = file;
    state.counters["memory_ratio"] = many.peakMegabytes / (2.0 * one.peakMegabytes + file);
    state.counters["rtf_1"] = one.seconds / SpeechSeconds(Wav("memory1"), 48000.0);
    state.counters["rtf_1000"] = many.seconds / SpeechSeconds(Wav("memory1000"), 48000.0);
  }
}
BENCHMARK(BM_CliPeakMemoryOfALongText)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_CliNaturalVoicePeakMemory(benchmark::State& state) {
  if (!fs::exists(NaturalVoice().voice)) {
    state.SkipWithError("the natural voice was not built");
    return;
  }
  for (auto _ : state) {
    const ProcessRun ten = Synth(10, Wav("natural10"), NaturalVoice());
    const ProcessRun many = Synth(1000, Wav("natural1000"), NaturalVoice(), true);
    if (!ten.ok || !many.ok || many.residentTrace.empty()) {
      state.SkipWithError("loquen-cli synth failed");
      return;
    }
    state.counters["peak_mb_10"] = ten.peakMegabytes;
    state.counters["peak_mb_1000"] = many.peakMegabytes;
    state.counters["peak_ratio"] = many.peakMegabytes / ten.peakMegabytes;
    const auto quarter = std::find_if(many.residentTrace.begin(), many.residentTrace.end(),
                                      [&](const auto& sample) { return sample.first >= many.seconds / 4.0; });
    const double early = quarter != many.residentTrace.end() ? quarter->second : many.residentTrace.back().second;
    state.counters["late_growth_mb"] = many.residentTrace.back().second - early;
    state.counters["rtf_1000"] = many.seconds / SpeechSeconds(Wav("natural1000"), 48000.0);
  }
}
BENCHMARK(BM_CliNaturalVoicePeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_CliAgainstOpenJTalk(benchmark::State& state) {
  const int sentences = static_cast<int>(state.range(0));
  const VoiceFiles ourVoice = state.range(1) == 0 ? TestVoice() : NaturalVoice();
  if (!fs::exists(ourVoice.voice)) {
    state.SkipWithError(("the voice was not built: " + ourVoice.voice.string()).c_str());
    return;
  }
  const std::optional<fs::path> voice = HtsVoice();
  const fs::path dictionary = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
  if (!HasTool("open_jtalk") || !fs::exists(dictionary) || !voice) {
    state.SkipWithError("open_jtalk, its naist-jdic dictionary or an HTS voice is missing (run scripts/setup.sh)");
    return;
  }
  const CommandResult where = RunCommand("command -v open_jtalk");
  std::string openJTalk = where.output.substr(0, where.output.find('\n'));
  for (auto _ : state) {
    const ProcessRun ours = Synth(sentences, Wav("ours"), ourVoice);
    const ProcessRun theirs = Run({openJTalk, "-x", dictionary.string(), "-m", voice->string(), "-ow",
                                   Wav("open_jtalk").string(), TextFile(sentences).string()},
                                  TextFile(sentences));
    if (!ours.ok || !theirs.ok) {
      state.SkipWithError("a synthesis failed");
      return;
    }
    const double ourRtf = ours.seconds / SpeechSeconds(Wav("ours"), 48000.0);
    const double theirRtf = theirs.seconds / SpeechSeconds(Wav("open_jtalk"), 48000.0);
    state.counters["rtf"] = ourRtf;
    state.counters["open_jtalk_rtf"] = theirRtf;
    state.counters["rtf_ratio"] = ourRtf / theirRtf;
    state.counters["wall_ratio"] = ours.seconds / theirs.seconds;
  }
}
// natural: 0 the synthetic test voice, 1 the converted natural voice.
BENCHMARK(BM_CliAgainstOpenJTalk)
    ->ArgNames({"sentences", "natural"})
    ->Args({1, 0})
    ->Args({100, 0})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_CliEnglishAgainstHtsEngine(benchmark::State& state) {
  const char* const sentence = "The children played football in the park after school.";
  const fs::path voice = RealVoiceDir() / "cmu_us_slt_arctic_hts.voice";
  const fs::path original = SourceDir() / ".deps/festvox-us-slt-hts/usr/share/festival/voices/us/"
                                          "cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice";
  if (!fs::exists(voice) || !fs::exists(original) || !HasTool("hts_engine")) {
    state.SkipWithError("the English voice, Debian's festvox-us-slt-hts or hts_engine is missing (scripts/setup.sh)");
    return;
  }
  const fs::path text = fs::temp_directory_path() / "loquen_cli_benchmark_en.txt";
  std::ofstream(text, std::ios::binary) << sentence << "\n";
  const fs::path engineLabels = fs::temp_directory_path() / "loquen_cli_benchmark_en_engine.lab";
  const fs::path labels = fs::temp_directory_path() / "loquen_cli_benchmark_en.lab";
  const CommandResult made = RunCommand(
      ShellQuote(Cli().string()) + " analyze --data " + ShellQuote((BinaryDir() / "language").string()) +
      " --locale en_US --labels hts " + ShellQuote(sentence) + " | sed -n '/^\\[HTS English labels\\]$/,$p' | tail -n +2 > " +
      ShellQuote(engineLabels.string()) + " && " + ShellQuote(PythonExecutable()) + " " +
      ShellQuote((SourceDir() / "tools/hts-voice-converter/convert_hts_voice.py").string()) + " --voice-labels < " +
      ShellQuote(engineLabels.string()) + " > " + ShellQuote(labels.string()));
  if (made.exitCode != 0 || fs::file_size(labels) == 0) {
    state.SkipWithError("the labels of the sentence could not be made");
    return;
  }
  const CommandResult where = RunCommand("command -v hts_engine");
  const std::string htsEngine = where.output.substr(0, where.output.find('\n'));
  for (auto _ : state) {
    const ProcessRun ours = Run({Cli().string(), "synth", "--locale", "en_US", "--voice", voice.string(), "--key-file",
                                 (RealVoiceDir() / "voice.key").string(), "--language-data",
                                 (BinaryDir() / "language").string(), "--out", Wav("english").string()},
                                text);
    const ProcessRun theirs =
        Run({htsEngine, "-m", original.string(), "-ow", Wav("hts_engine").string(), labels.string()}, text);
    if (!ours.ok || !theirs.ok) {
      state.SkipWithError("a synthesis failed");
      return;
    }
    state.counters["seconds"] = ours.seconds;
    state.counters["hts_engine_seconds"] = theirs.seconds;
    state.counters["time_ratio"] = ours.seconds / theirs.seconds;
    state.counters["speech_seconds"] = SpeechSeconds(Wav("english"), 32000.0);
  }
}
BENCHMARK(BM_CliEnglishAgainstHtsEngine)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace plloquen2::test
