#pragma once

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "synthesis/stages/background_task_control.h"
#include "synthesis/stages/parameter_cache.h"

namespace plloquen2 {

// Keeps an ExclusiveParameterCache filled on the task pool from the reader's
// position on, window frames ahead, 10 to 100 frames per task step. A
// blocking prefetcher (the default) that misses takes the frames of its task
// as the task's steps end, while the task keeps running ahead; it generates
// them on the reading thread when no task is under way or when other tasks
// wait for a pool worker. A non-blocking one returns only what is ready.
//
// Stages give the same frames whatever thread reads them and in whatever
// blocks, so which thread made a frame does not change it.
//
// The position mutex and the task mutex are never held together.
template <typename T>
class ParameterPrefetcher : public IRandomAccessParameter<T>, public IAsyncGenerator, public IParameterCacheReleaser {
 public:
  // A window of 0 frames would prefetch nothing and is refused.
  ParameterPrefetcher(IRandomAccessParameter<T>* upstream, TaskManager* manager, uint64_t dimension, uint64_t window,
                      std::string name = {})
      : upstream_(upstream), cache_(upstream, dimension), window_(window), tasks_(manager), name_(std::move(name)) {
    if (window == 0) throw std::invalid_argument("ParameterPrefetcher() Prefetch window must not be 0.");
  }
  ~ParameterPrefetcher() override { StopAndReset(); }

  const ILabel* GetLabel() override { return upstream_->GetLabel(); }
  bool Open() override {
    StopAndReset();
    if (!upstream_->Open()) return false;
    std::lock_guard lock(positionMutex_);
    UpdatePrefetchRange();
    return true;
  }
  void Close() override {
    StopAndReset();
    upstream_->Close();
  }

  uint64_t Seek(int32_t offset, SeekBase base) override {
    uint64_t current;
    {
      std::lock_guard lock(positionMutex_);
      current = position_;
    }
    const uint64_t target = ComputeSeekPosition(current, offset, base);
    if (target != current) {
      if (restartOnSeek_) Restart();
      {
        std::lock_guard lock(positionMutex_);
        position_ = target;
        UpdatePrefetchRange();
      }
      std::lock_guard lock(tasks_.GetMutex());
      ScheduleTask();
    }
    return target;
  }
  uint64_t GetPosition() override {
    std::lock_guard lock(positionMutex_);
    return position_;
  }

  uint64_t Read(uint64_t count, IParameters<T>& out) override {
    tasks_.TakeError();
    if (count == 0) return 0;
    if (cache_.GetDimension() != out.GetDimension()) throw SynthesizerException("ParameterPrefetcher::Read() Vector length is wrong.");
    uint64_t f;
    {
      std::lock_guard lock(positionMutex_);
      f = position_;
    }
    bool served;
    uint64_t g;
    {
      std::unique_lock lock(tasks_.GetMutex());
      for (;;) {
        const uint64_t b = cache_.GetBegin();
        const uint64_t e = cache_.GetEnd();
        if (f >= b && f + count <= e) {
          served = true;
          g = count;
        } else if (!blocking_) {
          served = true;
          g = (b <= f && f < e) ? std::min(e - f, count) : 0;
        } else if (tasks_.GetTaskId() != 0 && !tasks_.IsPoolShortOfWorkers() &&
                   (tasks_.IsRunning() || tasks_.IsAboutToStart())) {
          // The held task fills from this position on: its frames are taken
          // as its steps end, so that it keeps working on the pool while this
          // thread goes on with what it read. It stops by itself at its
          // target or at the end of the stream, and the rest is then read
          // here. A task that has not started yet is looked at again after a
          // short while, since no step of it signals before it runs.
          if (tasks_.IsRunning()) {
            tasks_.Wait(lock);
          } else {
            tasks_.WaitFor(lock, std::chrono::microseconds(200));
          }
          continue;
        } else {
          // Otherwise the task is taken back and the frames read here: while
          // other tasks wait for a worker, this thread does the work and the
          // task's worker takes another.
          tasks_.Stop(lock);
          served = false;
          g = count;
        }
        break;
      }
    }
    {
      std::lock_guard lock(positionMutex_);
      const uint64_t ahead = served ? (pending_.next > f ? pending_.next - f : 0) : count;
      step_ = std::clamp<uint64_t>(ahead, minimumStep_, std::max<uint64_t>(100, minimumStep_));
    }
    const uint64_t n = cache_.Get(f, g, out, true);
    {
      std::lock_guard lock(positionMutex_);
      position_ = f + n;
      if (n < g) {
        knownEnd_ = f + n;
        return n;
      }
      UpdatePrefetchRange();
    }
    if (n == g) {
      std::lock_guard lock(tasks_.GetMutex());
      ScheduleTask();
    }
    return n;
  }

  void Stop() override {
    std::unique_lock lock(tasks_.GetMutex());
    tasks_.Stop(lock);
  }
  void Cancel() override {
    std::unique_lock lock(tasks_.GetMutex());
    tasks_.Cancel(lock);
  }
  void ReleaseCache() override { cache_.ReleaseCache(); }
  void SetBlocking(bool blocking) {
    std::lock_guard lock(positionMutex_);
    blocking_ = blocking;
  }
  bool IsBlocking() {
    std::lock_guard lock(positionMutex_);
    return blocking_;
  }
  const std::string& GetName() const { return name_; }
  // Over a stage whose frames depend on the frames it made before them (an
  // excitation, a vocoder's filter), a seek to another frame restarts the
  // prefetch: what is held is let go and the upstream seeks there (and so
  // starts afresh), so that the frames from the new position are the same
  // whether the background fill had reached it or not. Set before the first
  // read.
  void SetRestartOnSeek(bool restart) { restartOnSeek_ = restart; }
  // The fewest frames a task step fills (10 by default, and never fewer):
  // a stage that works better on long reads (one that cuts them across the
  // pool) is read in steps of at least this many frames.
  void SetMinimumStep(uint64_t frames) {
    std::lock_guard lock(positionMutex_);
    minimumStep_ = std::max<uint64_t>(frames, 10);
    step_ = std::max(step_, minimumStep_);
  }

  // The task body: fills step frames at a time until the target is reached,
  // the upstream ends or the task is cancelled.
  void RunPrefetchTask() {
    for (;;) {
      {
        // Every step's end wakes a reader that waits for its frames.
        std::lock_guard lock(tasks_.GetMutex());
        tasks_.NotifyAll();
        if (tasks_.GetTaskId() == 0) return;
      }
      uint64_t p;
      uint64_t e;
      {
        std::lock_guard lock(positionMutex_);
        UpdatePrefetchRange();
        if (pending_.next >= pending_.target) break;
        p = position_;
        e = std::min(pending_.target, pending_.next + step_);
      }
      if (e <= p || cache_.Cache(p, e - p) != e - p) break;
    }
    std::lock_guard lock(tasks_.GetMutex());
    tasks_.ClearTaskId();
    tasks_.NotifyAll();
  }

 private:
  // With the position mutex held.
  void UpdatePrefetchRange() {
    const uint64_t b = cache_.GetBegin();
    if (position_ < b) {
      if (releaseOnRewind_) cache_.ReleaseCache();
      if (position_ + window_ < cache_.GetBegin()) {
        pending_.next = position_;
        pending_.target = std::min(knownEnd_, position_ + window_);
        return;
      }
      pending_.next = position_;
    } else {
      pending_.next = std::max(position_, cache_.GetEnd());
    }
    if (knownEnd_ < position_) knownEnd_ = kUnlimitedFrames;
    pending_.target = std::min(knownEnd_, std::max(position_ + window_, cache_.GetEnd()));
  }

  // Ends the running fill (a step under way would go on from the old
  // position) and lets the held frames go: the frames from the new position
  // are then made after the upstream's own seek there.
  void Restart() {
    Stop();
    std::lock_guard lock(positionMutex_);
    cache_.ReleaseCache();
  }

  // With the task mutex held.
  void ScheduleTask() { tasks_.Schedule(this, &ParameterPrefetcher::RunPrefetchTask); }

  void StopAndReset() {
    Stop();
    std::lock_guard lock(positionMutex_);
    position_ = 0;
    knownEnd_ = kUnlimitedFrames;
    pending_.next = pending_.target = 0;
    cache_.ReleaseCache();
  }

  IRandomAccessParameter<T>* upstream_;
  ExclusiveParameterCache<T> cache_;
  uint64_t window_;
  bool releaseOnRewind_ = true;
  bool restartOnSeek_ = false;
  uint64_t position_ = 0;
  uint64_t knownEnd_ = kUnlimitedFrames;
  ParameterRange pending_;
  uint64_t step_ = 10;
  uint64_t minimumStep_ = 10;
  std::mutex positionMutex_;
  BackgroundTaskControl tasks_;
  bool blocking_ = true;
  std::string name_;
};

}  // namespace plloquen2
