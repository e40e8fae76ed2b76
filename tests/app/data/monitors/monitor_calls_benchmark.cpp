// Posting and delivering 100,000 calls through one track monitor (a tree
// change each), against 100,000 bare message posts of the same count.

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "data/monitors/track_monitor.h"
#include "data/project_fixture.h"
#include "support/app_test_support.h"

namespace {

constexpr int kCalls = 100'000;

// The function-local static sets JUCE up on the first call only and keeps it until the program
// ends, so both benchmarks can call this in either order.
void startMessageThread() { static juce::ScopedJuceInitialiser_GUI initialiser; }

struct Counter : loquen::TrackListener {
  int count = 0;
  void trackMuteChanged(const loquen::Track&, bool) override { ++count; }
};

void MonitorCalls(benchmark::State& state) {
  startMessageThread();
  loquen::test::SmallProject project;
  Counter counter;
  loquen::TrackMonitor monitor;
  monitor.setNode(loquen::Track(project.node(project.speech)));
  monitor.addListener(&counter);
  bool muted = false;
  for (auto _ : state) {
    counter.count = 0;
    // The value flips on every write because a ValueTree reports nothing when a property is set to
    // the value it already has; repeated equal writes would leave the count short.
    for (int i = 0; i < kCalls; ++i) project.speech.setProperty(loquen::ids::mute, muted = !muted, nullptr);
    // Delivery is part of the measured time, and waiting for the full count keeps one round's
    // calls out of the next.
    loquen::test::pumpUntil([&] { return counter.count == kCalls; }, 60000);
  }
  monitor.removeListener(&counter);
}
BENCHMARK(MonitorCalls)->Unit(benchmark::kMillisecond);

void BareMessagePosts(benchmark::State& state) {
  startMessageThread();
  int count = 0;
  for (auto _ : state) {
    count = 0;
    // Captures the counter by reference, so the messages must run while this function is still
    // active.
    for (int i = 0; i < kCalls; ++i) juce::MessageManager::callAsync([&count] { ++count; });
    loquen::test::pumpUntil([&] { return count == kCalls; }, 60000);
  }
}
BENCHMARK(BareMessagePosts)->Unit(benchmark::kMillisecond);

}  // namespace
