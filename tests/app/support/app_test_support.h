#pragma once

// Helpers of the application's tests: a message loop pumped until a
// condition holds, and the per-test home folder the test main prepares.

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <ostream>
#include <string>

namespace loquen::test {

// Runs the message loop until `condition` holds or `timeoutMs` has passed;
// answers whether the condition held.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the message loop for `ms` milliseconds.
void pumpFor(int ms);

// The home folder of this test process (a fresh folder in the build tree
// when CTest runs the test).
juce::File testHome();

// Gives a benchmark process a fresh HOME, build/benchmark-home/<name>, and
// starts JUCE's GUI support for the rest of the process. It is never shut
// down: a static destructor would run after statics it still uses are gone.
void setUpBenchmarkHome(const std::string& name);

// Runs the test `testName` of this test program (a DISABLED_ one, which runs
// only so) in a process of its own, in a mount namespace of its own in which
// `folder` is a tmpfs of `kilobytes`; the environment variable
// PLLOQUEN2_SMALL_DISK names the folder there. Nothing of it is seen
// outside that process. `mounted` is false when this machine allows no such
// namespace (the caller skips); `exitCode` and `output` are the process's.
struct SmallDiskRun {
  bool mounted = false;
  int exitCode = -1;
  juce::String output;
};
SmallDiskRun runTestOnASmallDisk(const juce::String& testName, const juce::File& folder, int kilobytes);

// Fills the file system of `folder` up: writes a file there until writing fails.
void fillUp(const juce::File& folder);

}  // namespace loquen::test

// GoogleTest prints JUCE files and texts as their text.
namespace juce {
inline void PrintTo(const File& file, std::ostream* out) { *out << '"' << file.getFullPathName() << '"'; }
inline void PrintTo(const String& text, std::ostream* out) { *out << '"' << text << '"'; }
}  // namespace juce
