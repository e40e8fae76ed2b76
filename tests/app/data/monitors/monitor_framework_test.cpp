// The monitor framework seen through the track monitor: listener
// registration and tree registration, re-targeting, delivery order and
// lifetime, moves inside a vector, and changes from another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "data/project_fixture.h"
#include "support/app_test_support.h"
#include "data/monitors/recording_listeners.h"

namespace loquen::test {
namespace {

class MonitorFramework : public ::testing::Test {
 protected:
  SmallProject project;
  CallLog log;
  Track speech() { return Track(project.node(project.speech)); }
  Track audio() { return Track(project.node(project.audio)); }
  void toggleMute() { project.speech.setProperty(ids::mute, !static_cast<bool>(project.speech[ids::mute]), nullptr); }
  void settle() { pumpFor(50); }
};

TEST_F(MonitorFramework, RegistrationFollowsListenersAndNode) {
  RecordingTrackListener listener(log);
  TrackMonitor monitor;
  monitor.setNode(speech());
  toggleMute();  // no listener yet: lost
  monitor.addListener(&listener);
  monitor.addListener(&listener);  // held once
  toggleMute();
  settle();
  EXPECT_EQ(log, (CallLog{"trackMuteChanged false"}));

  monitor.removeListener(&listener);  // one removal leaves it idle
  log.clear();
  toggleMute();
  settle();
  EXPECT_TRUE(log.empty());

  // A listener given before any node waits; the node attaches it.
  TrackMonitor waiting;
  waiting.addListener(&listener);
  toggleMute();
  waiting.setNode(speech());
  waiting.setNode(speech());     // same node: registration kept, nothing posted
  waiting.assignNode(speech());  // re-attached, nothing posted
  settle();
  EXPECT_TRUE(log.empty());
  toggleMute();
  settle();
  EXPECT_EQ(log.size(), 1u) << "registered twice after setNode/assignNode with the same node";
  waiting.removeListener(&listener);
}

TEST_F(MonitorFramework, CallPostedBeforeRetargetKeepsTheOldNode) {
  struct NameReader : TrackListener {
    std::vector<juce::String> names;
    void trackMuteChanged(const Track& track, bool) override { names.push_back(track.getName()); }
  } reader;
  TrackMonitor monitor;
  monitor.setNode(speech());
  monitor.addListener(&reader);
  toggleMute();
  monitor.setNode(audio());
  project.audio.setProperty(ids::mute, true, nullptr);
  toggleMute();  // the old track: no longer watched
  settle();
  EXPECT_EQ(reader.names, (std::vector<juce::String>{"Loqua1", "Audio1"}));
  monitor.removeListener(&reader);
}

TEST_F(MonitorFramework, DestroyedMonitorsPendingCallsCallNothing) {
  RecordingTrackListener listener(log);
  auto monitor = std::make_unique<TrackMonitor>();
  monitor->setNode(speech());
  monitor->addListener(&listener);
  for (int i = 0; i < 5; ++i) toggleMute();
  monitor.reset();
  settle();
  EXPECT_TRUE(log.empty());
}

TEST_F(MonitorFramework, ListenersCalledInOrderAndRemovalTakesEffectNextDelivery) {
  TrackMonitor monitor;
  monitor.setNode(speech());
  std::vector<std::string> order;
  struct Named : TrackListener {
    Named(std::vector<std::string>& o, std::string n) : order(o), name(std::move(n)) {}
    std::vector<std::string>& order;
    std::string name;
    std::function<void()> onCall;
    void trackMuteChanged(const Track&, bool) override {
      order.push_back(name);
      if (onCall) onCall();
    }
  } a(order, "A"), b(order, "B");
  monitor.addListener(&a);
  monitor.addListener(&b);
  a.onCall = [&] { monitor.removeListener(&b); };
  toggleMute();
  toggleMute();
  settle();
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A"}));

  // Added after the change but before delivery: called.
  order.clear();
  a.onCall = nullptr;
  toggleMute();
  monitor.addListener(&b);
  settle();
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
  monitor.removeListener(&a);
  monitor.removeListener(&b);
}

TEST_F(MonitorFramework, GrowingAVectorKeepsRegistrationsAndPendingCalls) {
  RecordingTrackListener listener(log);
  std::vector<TrackMonitor> monitors;
  monitors.emplace_back();
  monitors.back().setNode(speech());
  monitors.back().addListener(&listener);
  toggleMute();  // pending across the growth
  for (int i = 0; i < 8; ++i) monitors.emplace_back();
  settle();
  ASSERT_EQ(log.size(), 1u);
  toggleMute();
  settle();
  EXPECT_EQ(log.size(), 2u) << "a moved monitor must stay registered exactly once";
  monitors.front().removeListener(&listener);
  toggleMute();
  settle();
  EXPECT_EQ(log.size(), 2u);
}

// Many changes, some from a background thread under the project lock, then
// the monitor destroyed with calls pending: nothing arrives afterwards.
TEST_F(MonitorFramework, StressWithBackgroundThreadAndDestructionWhilePending) {
  std::atomic<int> calls{0};
  struct Counter : TrackListener {
    explicit Counter(std::atomic<int>& c) : count(c) {}
    std::atomic<int>& count;
    void trackMuteChanged(const Track&, bool) override { ++count; }
  } one(calls), two(calls), three(calls);
  auto monitor = std::make_unique<TrackMonitor>();
  monitor->setNode(speech());
  for (Counter* c : {&one, &two, &three}) monitor->addListener(c);

  std::thread worker([&] {
    for (int i = 0; i < 1000; ++i) {
      const juce::ScopedLock held(project.processor.getProjectLock());
      toggleMute();
    }
  });
  for (int i = 0; i < 9000; ++i) {
    const juce::ScopedLock held(project.processor.getProjectLock());
    toggleMute();
  }
  worker.join();
  EXPECT_TRUE(pumpUntil([&] { return calls.load() == 30000; }, 20000)) << calls.load();

  for (int i = 0; i < 5000; ++i) toggleMute();
  monitor.reset();
  settle();
  EXPECT_EQ(calls.load(), 30000);
}

// The destructor waits for a tree callback running on another thread;
// nothing is delivered for the destroyed monitor afterwards.
TEST_F(MonitorFramework, DestroyedWhileAnotherThreadChangesTheTree) {
  std::atomic<int> calls{0};
  std::atomic<bool> running{true};
  struct Counter : TrackListener {
    explicit Counter(std::atomic<int>& c) : count(c) {}
    std::atomic<int>& count;
    void trackMuteChanged(const Track&, bool) override { ++count; }
  } counter(calls);
  auto monitor = std::make_unique<TrackMonitor>();
  monitor->setNode(speech());
  monitor->addListener(&counter);
  std::thread worker([&] {
    for (int i = 0; running && i < 200000; ++i) {
      {
        const juce::ScopedLock held(project.processor.getProjectLock());
        toggleMute();
      }
      std::this_thread::yield();
    }
  });
  pumpFor(30);
  monitor.reset();
  const int atDestruction = calls.load();
  pumpFor(100);
  running = false;
  worker.join();
  pumpFor(50);
  EXPECT_EQ(calls.load(), atDestruction);
}

}  // namespace
}  // namespace loquen::test
