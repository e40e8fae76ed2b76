#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "synthesis/stages/background_task_control.h"
#include "synthesis/stages/cache_interfaces.h"

namespace plloquen2 {

// The background filling of an exclusive cache: after a read that missed
// frames, tasks on the pool cache the pending range through the cache's own
// Cache, 50 to 200 frames per task step, one step per task. Without a task
// manager nothing is queued.
template <typename T>
class BackgroundCacheFiller {
 public:
  // fillAhead: the most frames one request lets the background run ahead.
  BackgroundCacheFiller(IParameterCache<T>& cache, TaskManager* manager, uint64_t fillAhead)
      : cache_(cache), fillAhead_(fillAhead), tasks_(manager) {}
  BackgroundCacheFiller(const BackgroundCacheFiller&) = delete;
  BackgroundCacheFiller& operator=(const BackgroundCacheFiller&) = delete;

  // Raises, once, the failure of a background step.
  void TakeError() { tasks_.TakeError(); }

  // Makes the missing frames from next on the pending range and queues a
  // step unless one is held.
  void Request(uint64_t next, uint64_t missing) {
    if (tasks_.GetManager() == nullptr) return;
    std::lock_guard lock(tasks_.GetMutex());
    pending_.next = next;
    pending_.target = next + std::min(fillAhead_, missing);
    tasks_.Schedule(this, &BackgroundCacheFiller::RunCacheTask);
  }

  // One background step; queues the next while frames remain.
  void RunCacheTask() {
    std::unique_lock lock(tasks_.GetMutex());
    if (tasks_.GetTaskId() == 0 || pending_.next >= pending_.target) {
      // Nothing left to do: drop the id too, so that Stop does not wait for it.
      tasks_.ClearTaskId();
      tasks_.NotifyAll();
      return;
    }
    const uint64_t next = pending_.next;
    const uint64_t step = std::clamp<uint64_t>(pending_.target - next, 50, 200);
    lock.unlock();
    const uint64_t cached = cache_.Cache(next, step);
    lock.lock();
    bool queued = false;
    if (tasks_.GetTaskId() != 0 && pending_.next < pending_.target) {
      if (pending_.next == next) pending_.next += cached;
      if (cached > 0 && pending_.next < pending_.target) {
        queued = tasks_.Requeue(this, &BackgroundCacheFiller::RunCacheTask) != 0;
      }
    }
    if (!queued) {
      tasks_.ClearTaskId();
      pending_.next = pending_.target = 0;
    }
    tasks_.NotifyAll();
  }

  // Drops the pending range and the queued step; a running step ends
  // without queuing another.
  void Cancel() {
    std::unique_lock lock(tasks_.GetMutex());
    pending_.next = pending_.target = 0;
    tasks_.Cancel(lock);
  }

  // Drops the pending range and waits until no step is queued or running.
  void Stop() {
    std::unique_lock lock(tasks_.GetMutex());
    pending_.next = pending_.target = 0;
    tasks_.Stop(lock);
  }

 private:
  IParameterCache<T>& cache_;
  uint64_t fillAhead_;
  ParameterRange pending_;
  BackgroundTaskControl tasks_;
};

}  // namespace plloquen2
