#pragma once

// The application's background threads: a named thread running a given
// body, with a queue of jobs that other threads hand it and wait for.

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace loquen {

// The application's thread base.
class LoquenThread : public juce::Thread {
 public:
  explicit LoquenThread(const juce::String& name) : juce::Thread(name) {}
  ~LoquenThread() override = default;

  // Tells the thread to exit, wakes it and waits for it without a time
  // limit, looking every 2 ms whether it ended.
  void stopAndWait();

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenThread)
};

// A background thread whose work is a function given at construction and
// which runs the jobs other threads queue for it (see runJobAndWait).
class LoquenBackgroundSynthesisThread : public LoquenThread {
 public:
  // A queued job: it lives on the stack of the thread that queued it.
  struct Job {
    std::function<void()> function;
    juce::WaitableEvent done;
  };

  explicit LoquenBackgroundSynthesisThread(std::function<void()> body);
  ~LoquenBackgroundSynthesisThread() override;

  // Calls the body (an empty body throws std::bad_function_call).
  void run() override;

  // Removes and answers the most recently queued job; null when none is
  // queued.
  Job* popJob();
  // Runs a popped job: calls its function, then signals its event.
  static void runJob(Job& job);
  // Pops and runs one job; answers whether there was one.
  bool runOneJob();

  // Queues `function` for this thread and blocks until it has run. Never
  // call it on this thread itself.
  void runJobAndWait(std::function<void()> function);

 private:
  std::function<void()> body;
  juce::SpinLock jobsLock;
  std::vector<Job*> jobs;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenBackgroundSynthesisThread)
};

// Enters the project lock on a thread that runs queued jobs: without a
// thread a blocking enter; with one, tries the lock and, while it is busy,
// runs one queued job or sleeps 1 ms. Leaves the lock at the end of its
// scope when it entered it.
class ScopedUnlockRunningJobs {
 public:
  ScopedUnlockRunningJobs(juce::CriticalSection& lock, LoquenBackgroundSynthesisThread* thread);
  ~ScopedUnlockRunningJobs();
  void enter();
  void exit();

 private:
  juce::CriticalSection& lock;
  LoquenBackgroundSynthesisThread* thread;
  bool entered = false;

  JUCE_DECLARE_NON_COPYABLE(ScopedUnlockRunningJobs)
};

// Enters `lock` on the given thread, running its queued jobs while the lock
// is busy (no sleep between attempts).
void enterRunningJobs(juce::CriticalSection& lock, LoquenBackgroundSynthesisThread* thread);

}  // namespace loquen
