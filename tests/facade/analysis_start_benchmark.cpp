// Start-up of the analyzer as a user meets it: a fresh "loquen-cli analyze"
// process up to its first analysed sentence, against Debian's mecab started
// on the same dictionary files with the same sentence, in the same run.
// Goal: ours within 2 x mecab's time plus the time to read the other
// language data files once; our resident memory well below the size of
// sys.dic (its pages are mapped and only the ones lookups touch are read).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kSentence[] = "今日は晴れです。";

fs::path Tool() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }
fs::path DataDir() { return BinaryDir() / "language" / "ja_JP.UTF-8"; }

struct Outcome {
  double seconds = 0;
  double residentMegabytes = 0;
  int exitCode = -1;
};

// Runs a program with the given standard input and standard output going
// nowhere; wall time from fork to exit and the child's peak resident size.
Outcome Spawn(const std::vector<std::string>& arguments, const std::string& input) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[0], 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[0]);
  if (!input.empty()) {
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], input.data(), input.size());
  }
  ::close(pipeFds[1]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Outcome outcome;
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome.residentMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// Reads every file of the language data but sys.dic once.
double ReadOtherDataFiles() {
  const auto start = Clock::now();
  size_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    if (entry.path().filename() == "sys.dic") continue;
    bytes += ReadFileBytes(entry.path()).size();
  }
  benchmark::DoNotOptimize(bytes);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_StartToFirstAnalysedSentenceAgainstMecab(benchmark::State& state) {
  if (!fs::exists(Tool()) || !fs::exists(DataDir() / "sys.dic") || !HasTool("mecab")) {
    state.SkipWithError("loquen-cli, the Japanese language data or mecab is missing");
    return;
  }
  TempDir temp;
  const fs::path mecabDir = temp / "dic";
  fs::create_directories(mecabDir);
  for (const char* name : {"sys.dic", "unk.dic", "matrix.bin", "char.bin", "pos-id.def", "left-id.def",
                           "right-id.def", "rewrite.def"}) {
    fs::create_symlink(DataDir() / name, mecabDir / name);
  }
  WriteFileBytes(mecabDir / "dicrc",
                 "cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\neval-size = 8\nunk-eval-size = 4\n"
                 "config-charset = UTF-8\n");
  const std::vector<std::string> ours = {Tool().string(), "analyze", "--data", DataDir().parent_path().string(),
                                         "--labels", "none", kSentence};
  const std::vector<std::string> reference = {"mecab", "-d", mecabDir.string()};
  Outcome best{1e30, 0, 0};
  Outcome bestReference{1e30, 0, 0};
  double other = 1e30;
  for (auto _ : state) {
    const Outcome run = Spawn(ours, "");
    const Outcome referenceRun = Spawn(reference, std::string(kSentence) + "\n");
    if (run.exitCode != 0 || referenceRun.exitCode != 0) {
      state.SkipWithError("a process failed");
      return;
    }
    if (run.seconds < best.seconds) best = run;
    if (referenceRun.seconds < bestReference.seconds) bestReference = referenceRun;
    other = std::min(other, ReadOtherDataFiles());
  }
  state.counters["ours_ms"] = 1000 * best.seconds;
  state.counters["mecab_ms"] = 1000 * bestReference.seconds;
  state.counters["other_files_ms"] = 1000 * other;
  state.counters["ratio_to_goal"] = best.seconds / (2 * bestReference.seconds + other);
  state.counters["ours_resident_MB"] = best.residentMegabytes;
  state.counters["mecab_resident_MB"] = bestReference.residentMegabytes;
  state.counters["sys_dic_MB"] = static_cast<double>(fs::file_size(DataDir() / "sys.dic")) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StartToFirstAnalysedSentenceAgainstMecab)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace plloquen2::test
