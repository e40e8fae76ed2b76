/*
 * Lets test code on the message thread wait for asynchronous work by turning JUCE's message loop
 * itself, and prepares the surroundings of special runs: a benchmark's home, or a second run of
 * this executable on a small tmpfs. The pumping functions need JUCE's message manager to be
 * running. In a small-disk run the caller learns the outcome only through the child's exit code
 * and printed output.
 */
#include "app/support/app_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

namespace loquen::test {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
  auto* messageManager = juce::MessageManager::getInstance();
  while (!condition()) {
    // The condition is evaluated again here, so it must tolerate repeated calls; even a timeout of
    // 0 checks it.
    if (juce::Time::getMillisecondCounter() >= deadline) return condition();
    messageManager->runDispatchLoopUntil(5);
  }
  return true;
}

void pumpFor(int ms) {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

juce::File testHome() {
  return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

void setUpBenchmarkHome(const std::string& name) {
  const auto home = plloquen2::test::BinaryDir() / "benchmark-home" / name;
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  new juce::ScopedJuceInitialiser_GUI();
}

SmallDiskRun runTestOnASmallDisk(const juce::String& testName, const juce::File& folder, int kilobytes) {
  SmallDiskRun run;
  folder.createDirectory();
  const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
  // A user namespace (-r) lets an ordinary user mount there; exit 77 tells
  // that the mount was refused. The inner run must not empty this HOME.
  const juce::StringArray command{"unshare", "-rm", "sh", "-c",
                                  "mount -t tmpfs -o size=\"$1\"k tmpfs \"$2\" || exit 77; shift 2; exec \"$@\"",
                                  "sh", juce::String(kilobytes), folder.getFullPathName(), "env",
                                  "-u", "PLLOQUEN2_FRESH_HOME", "PLLOQUEN2_SMALL_DISK=" + folder.getFullPathName(),
                                  self.getFullPathName(), "--gtest_filter=" + testName,
                                  "--gtest_also_run_disabled_tests"};
  juce::ChildProcess process;
  if (!process.start(command)) return run;
  // Drained before the wait, so the child cannot block on a full output pipe.
  run.output = process.readAllProcessOutput();
  process.waitForProcessToFinish(120000);
  run.exitCode = static_cast<int>(process.getExitCode());
  // unshare can also fail by itself, with a code other than 77. The "[ RUN" line proves that
  // GoogleTest started the test, so a test that ran and failed still counts as mounted.
  run.mounted = run.exitCode != 77 && run.output.contains("[ RUN");
  return run;
}

void fillUp(const juce::File& folder) {
  juce::FileOutputStream out(folder.getChildFile("filler"));
  const juce::MemoryBlock chunk(4096, true);
  while (out.openedOk() && out.write(chunk.getData(), chunk.getSize()) && out.getStatus().wasOk()) {
  }
  out.flush();
}

}  // namespace loquen::test
