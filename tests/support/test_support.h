#pragma once

// Helpers shared by the tests: where the tree and the build are, a scratch
// folder per test, and one place that runs external reference tools so that
// a missing tool gives one clear message.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plloquen2::test {

std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

// ../shared/data beside the project's root, or nothing when it is absent
// (a user's clone has no such folder; tests that need it skip).
std::optional<std::filesystem::path> SharedDataDir();

// The public HTS voice committed under resources/voices/hts/.
std::filesystem::path HtsVoicePath();

// The folder the build converts that voice into: its parts, key and packed voice.
std::filesystem::path RealVoiceDir();

// The Python interpreter with python3-onnx and numpy (Debian's /usr/bin/python3).
std::string PythonExecutable();

// The middle value (the upper of the two middle ones for an even count; 0
// for none): benchmarks report it over their runs, which swing with the
// machine's other work.
double Median(std::vector<double> values);

// A fresh, empty folder removed again when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output
};

// Runs a shell command line, capturing its standard output.
CommandResult RunCommand(const std::string& commandLine);

// True when the program is on PATH (or an absolute path that exists).
bool HasTool(const std::string& program);

// Quotes a text for a POSIX shell.
std::string ShellQuote(const std::string& text);

// The Levenshtein distance between two symbol sequences (insertions,
// deletions and substitutions all cost one).
size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace plloquen2::test

// Skips the current test with one clear message when a reference tool is missing.
#define PLLOQUEN2_REQUIRE_TOOL(program)                                                     \
  do {                                                                                      \
    if (!::plloquen2::test::HasTool(program)) {                                             \
      GTEST_SKIP() << "reference tool '" << (program) << "' is not installed; run scripts/setup.sh"; \
    }                                                                                       \
  } while (0)

#define PLLOQUEN2_REQUIRE_SHARED_DATA(var)                                                  \
  auto var##_opt = ::plloquen2::test::SharedDataDir();                                      \
  if (!var##_opt) {                                                                         \
    GTEST_SKIP() << "../shared/data is not beside this tree; skipping a test that reads it"; \
  }                                                                                         \
  const std::filesystem::path var = *var##_opt
