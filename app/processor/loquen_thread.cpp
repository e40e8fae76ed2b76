/*
 * Lets a thread hand jobs to a background thread, and take a lock without deadlocking against such
 * a job. runJobAndWait queues a job that lives on the caller's stack and blocks until it has been
 * run through runOneJob; the lock helpers run queued jobs while another thread holds the lock.
 */
#include "processor/loquen_thread.h"

namespace loquen {

// There is no timeout, and a call from the thread itself would never return.
void LoquenThread::stopAndWait() {
  signalThreadShouldExit();
  notify();
  while (isThreadRunning()) juce::Thread::sleep(2);
}

LoquenBackgroundSynthesisThread::LoquenBackgroundSynthesisThread(std::function<void()> threadBody)
    : LoquenThread("BackgroundSynthesisThread"), body(std::move(threadBody)) {}

// run() uses members of this class, so the thread must have ended before they are destroyed.
LoquenBackgroundSynthesisThread::~LoquenBackgroundSynthesisThread() { stopAndWait(); }

void LoquenBackgroundSynthesisThread::run() { body(); }

LoquenBackgroundSynthesisThread::Job* LoquenBackgroundSynthesisThread::popJob() {
  const juce::SpinLock::ScopedLockType held(jobsLock);
  if (jobs.empty()) return nullptr;
  Job* job = jobs.back();
  jobs.pop_back();
  return job;
}

void LoquenBackgroundSynthesisThread::runJob(Job& job) {
  job.function();
  // Must come last: the waiting caller may then return and destroy job.
  job.done.signal();
}

bool LoquenBackgroundSynthesisThread::runOneJob() {
  Job* job = popJob();
  if (job == nullptr) return false;
  runJob(*job);
  return true;
}

void LoquenBackgroundSynthesisThread::runJobAndWait(std::function<void()> function) {
  jassert(juce::Thread::getCurrentThreadId() != getThreadId());
  Job job;
  job.function = std::move(function);
  {
    const juce::SpinLock::ScopedLockType held(jobsLock);
    jobs.push_back(&job);
    notify();
  }
  job.done.wait(-1);
}

ScopedUnlockRunningJobs::ScopedUnlockRunningJobs(juce::CriticalSection& projectLock,
                                                 LoquenBackgroundSynthesisThread* jobThread)
    : lock(projectLock), thread(jobThread) {}

ScopedUnlockRunningJobs::~ScopedUnlockRunningJobs() { exit(); }

void ScopedUnlockRunningJobs::enter() {
  if (entered) return;
  if (thread == nullptr) {
    lock.enter();
  } else {
    // The lock's holder may be blocked in runJobAndWait, so running its job here is what lets it
    // release the lock.
    while (!lock.tryEnter()) {
      if (!thread->runOneJob()) juce::Thread::sleep(1);
    }
  }
  entered = true;
}

void ScopedUnlockRunningJobs::exit() {
  if (!entered) return;
  lock.exit();
  entered = false;
}

void enterRunningJobs(juce::CriticalSection& lock, LoquenBackgroundSynthesisThread* thread) {
  while (!lock.tryEnter()) {
    if (thread != nullptr) thread->runOneJob();
  }
}

}  // namespace loquen
