#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "processor/loquen_thread.h"

namespace loquen {
namespace {

// A thread that only serves jobs, waiting long between passes so that a job
// is served only because queuing it wakes the thread.
struct JobServer {
  JobServer()
      : thread([this] {
          while (!thread.threadShouldExit()) {
            if (!thread.runOneJob()) thread.wait(10'000);
          }
        }) {}
  LoquenBackgroundSynthesisThread thread;
};

TEST(BackgroundThread, JobRunsOnTheThreadAndWakesItFromItsWait) {
  JobServer server;
  ASSERT_EQ(server.thread.getThreadName(), "BackgroundSynthesisThread");
  server.thread.startThread(juce::Thread::Priority::low);
  juce::Thread::sleep(20);  // the thread is now in its long wait

  const auto started = juce::Time::getMillisecondCounterHiRes();
  juce::Thread::ThreadID ranOn = nullptr;
  server.thread.runJobAndWait([&] { ranOn = juce::Thread::getCurrentThreadId(); });
  EXPECT_EQ(ranOn, server.thread.getThreadId());
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
  server.thread.stopAndWait();
  EXPECT_FALSE(server.thread.isThreadRunning());
}

TEST(BackgroundThread, PopJobGivesTheLatestFirst) {
  // Not started: two callers queue and wait; the jobs are popped here.
  LoquenBackgroundSynthesisThread thread([] {});
  std::vector<int> order;
  std::thread first([&] { thread.runJobAndWait([&] { order.push_back(1); }); });
  juce::Thread::sleep(50);
  std::thread second([&] { thread.runJobAndWait([&] { order.push_back(2); }); });
  juce::Thread::sleep(50);
  while (auto* job = thread.popJob()) LoquenBackgroundSynthesisThread::runJob(*job);
  first.join();
  second.join();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(BackgroundThread, LockGuardRunsJobsWhileTheLockIsBusy) {
  // The message thread holds the lock and waits for a job; the thread that
  // wants the lock must serve the job, or both would wait forever.
  juce::CriticalSection lock;
  std::atomic<bool> entered{false};
  LoquenBackgroundSynthesisThread* self = nullptr;
  LoquenBackgroundSynthesisThread thread([&] {
    ScopedUnlockRunningJobs guard(lock, self);
    guard.enter();
    entered = true;
  });
  self = &thread;
  bool jobRan = false;
  {
    const juce::ScopedLock held(lock);
    thread.startThread();
    thread.runJobAndWait([&] { jobRan = true; });
    EXPECT_FALSE(entered.load());
  }
  thread.stopAndWait();
  EXPECT_TRUE(jobRan);
  EXPECT_TRUE(entered.load());
}

}  // namespace
}  // namespace loquen
