#pragma once

// The tiny ONNX models of fixtures/make_models.py, generated once per test
// process into a scratch folder, and small helpers around them.

#include <gtest/gtest.h>

#include <dirent.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace plloquen2::test {

// The folder holding the generated models, or nothing when python3-onnx is
// missing (the reason is in *why).
inline std::optional<std::filesystem::path> RuntimeModelDir(std::string* why) {
  static std::unique_ptr<TempDir> dir;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto scratch = std::make_unique<TempDir>();
    const std::filesystem::path script = SourceDir() / "tests/runtime/fixtures/make_models.py";
    const CommandResult result = RunCommand(ShellQuote(PythonExecutable()) + " " + ShellQuote(script.string()) +
                                            " write " + ShellQuote(scratch->Path().string()) + " 2>&1");
    if (result.exitCode == 0) {
      dir = std::move(scratch);
    } else {
      failure = "python3-onnx could not write the test models (run scripts/setup.sh): " + result.output;
    }
  }
  if (dir == nullptr) {
    if (why != nullptr) *why = failure;
    return std::nullopt;
  }
  return dir->Path();
}

// The bytes of a generated model; skips the test when they cannot be made.
#define PLLOQUEN2_REQUIRE_RUNTIME_MODELS(var)                         \
  std::string var##_why;                                              \
  auto var##_opt = ::plloquen2::test::RuntimeModelDir(&var##_why);    \
  if (!var##_opt) {                                                   \
    GTEST_SKIP() << var##_why;                                        \
  }                                                                   \
  const std::filesystem::path var = *var##_opt

// The number of threads of this process (entries of /proc/self/task). A
// thread is started and joined once first: a sanitizer's runtime starts a
// helper thread of its own at the first thread the program makes, which would
// otherwise be counted as one of the threads a test looks for.
inline int ProcessThreadCount() {
  static const bool warmedUp = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)warmedUp;
  int count = 0;
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(tasks)) {
      if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(tasks);
  }
  return count;
}

// Inputs of matmul_add.onnx and y = x·w + b computed here, row by row.
struct MatMulAddCase {
  float x[2 * 3] = {1.0f, -2.0f, 0.5f, 3.0f, 0.25f, -1.0f};
  float w[3 * 4] = {0.5f, -1.0f, 2.0f, 0.0f, 1.5f, 0.25f, -0.75f, 1.0f, -2.0f, 3.0f, 0.125f, -0.5f};
  float b[4] = {0.1f, -0.2f, 0.3f, -0.4f};

  float Expected(int row, int column) const {
    double sum = b[column];
    for (int k = 0; k < 3; ++k) sum += static_cast<double>(x[row * 3 + k]) * w[k * 4 + column];
    return static_cast<float>(sum);
  }
};

}  // namespace plloquen2::test
