#include "foundation/task/parallel_ranges.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <latch>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace plloquen2 {

namespace {

// One call of RunParallelRanges: its ranges other than 0 wait in the queue
// of the workers until a worker or the caller takes them.
struct Batch {
  const std::function<void(size_t, size_t, size_t)>* work = nullptr;
  size_t count = 0;
  size_t ranges = 0;
  std::vector<std::exception_ptr> failures;
  // Ranges taken by workers and not ended yet (under the workers' mutex).
  size_t running = 0;
  std::condition_variable ended;

  void Run(size_t range) {
    try {
      (*work)(range, count * range / ranges, count * (range + 1) / ranges);
    } catch (...) {
      failures[range] = std::current_exception();
    }
  }
};

// Threads kept for the ranges of every call, so that a call does not pay
// for starting threads. A range queued for them always has a worker of its
// own: when no waiting worker is left for it, one more is started, so the
// ranges of a call run side by side as with a thread each (a range may wait
// for another of its call). The workers live as long as the process.
class RangeWorkers {
 public:
  static RangeWorkers& Get() {
    // Never destroyed: a worker may still be waiting when the process ends.
    static RangeWorkers* const workers = new RangeWorkers;
    return *workers;
  }

  void Run(Batch& batch) {
    {
      std::lock_guard lock(mutex_);
      for (size_t range = 1; range < batch.ranges; ++range) queue_.push_back({&batch, range, nullptr});
      try {
        StartMissing(0);
      } catch (const std::system_error&) {
        // The caller takes the ranges no worker takes.
      }
    }
    for (size_t range = 1; range < batch.ranges; ++range) wake_.notify_one();
    batch.Run(0);
    // The ranges no worker has taken yet run here.
    for (;;) {
      size_t range = 0;
      {
        std::lock_guard lock(mutex_);
        const auto own = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.batch == &batch; });
        if (own == queue_.end()) break;
        range = own->range;
        queue_.erase(own);
      }
      batch.Run(range);
    }
    std::unique_lock lock(mutex_);
    batch.ended.wait(lock, [&] { return batch.running == 0; });
  }

  // Queues count runs of task, each with a worker of its own.
  void Start(size_t count, std::function<void(size_t)> task) {
    const auto shared = std::make_shared<const std::function<void(size_t)>>(std::move(task));
    {
      std::lock_guard lock(mutex_);
      StartMissing(count);
      for (size_t i = 0; i < count; ++i) queue_.push_back({nullptr, i, shared});
    }
    for (size_t i = 0; i < count; ++i) wake_.notify_one();
  }

 private:
  // A range of a batch, or (batch null) one run of a task started beside
  // its caller.
  struct Entry {
    Batch* batch;
    size_t range;
    std::shared_ptr<const std::function<void(size_t)>> task;
  };

  RangeWorkers() = default;

  // Starts workers until there is one for each queued entry and for more
  // entries about to be queued (those waiting or about to, and as many more
  // as are missing). Under the mutex; std::system_error when a thread cannot
  // be started (the ones started stay).
  void StartMissing(size_t more) {
    for (size_t ready = waiting_ + starting_; ready < queue_.size() + more; ++ready) {
      std::thread([this] { Work(); }).detach();
      ++starting_;
    }
  }

  void Work() {
    std::unique_lock lock(mutex_);
    --starting_;
    for (;;) {
      ++waiting_;
      wake_.wait(lock, [&] { return !queue_.empty(); });
      --waiting_;
      Entry entry = std::move(queue_.front());
      queue_.pop_front();
      if (entry.task != nullptr) {
        // Work started beside its caller: nothing waits for the worker.
        lock.unlock();
        (*entry.task)(entry.range);
        entry.task.reset();
        lock.lock();
        continue;
      }
      ++entry.batch->running;
      lock.unlock();
      entry.batch->Run(entry.range);
      lock.lock();
      // The caller returns (and the batch goes) only once it sees this under
      // the lock; the worker does not touch the batch after it.
      if (--entry.batch->running == 0) entry.batch->ended.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Entry> queue_;
  // Workers in the wait for an entry, and workers started that have not
  // reached it yet.
  size_t waiting_ = 0;
  size_t starting_ = 0;
};

// The cores, looked up once: std::thread::hardware_concurrency opens and
// reads a file of the system at every call (glibc's get_nprocs), and the
// ranges are counted for every read of a cache, long or a frame short.
size_t Cores() {
  static const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  return cores;
}

}  // namespace

size_t CountParallelRanges(size_t count, size_t minPerRange, size_t maxRanges) {
  const size_t cores = Cores();
  const size_t wanted = minPerRange == 0 ? count : count / minPerRange;
  return std::max<size_t>(1, std::min({wanted, cores, maxRanges}));
}

void RunParallelRanges(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work) {
  if (ranges <= 1) {
    work(0, 0, count);
    return;
  }
  Batch batch;
  batch.work = &work;
  batch.count = count;
  batch.ranges = ranges;
  batch.failures.resize(ranges);
  RangeWorkers::Get().Run(batch);
  for (const std::exception_ptr& failure : batch.failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void StartOnKeptWorkers(size_t count, std::function<void(size_t)> task) {
  if (count == 0) return;
  RangeWorkers::Get().Start(count, std::move(task));
}

void RunOnKeptWorkers(size_t count, const std::function<void(size_t)>& task) {
  if (count == 0) return;
  std::latch done(static_cast<std::ptrdiff_t>(count));
  std::vector<std::exception_ptr> failures(count);
  try {
    StartOnKeptWorkers(count, [&](size_t index) {
      try {
        task(index);
      } catch (...) {
        failures[index] = std::current_exception();
      }
      done.count_down();
    });
  } catch (const std::system_error&) {
    RunParallelRanges(count, count, [&](size_t index, size_t, size_t) { task(index); });
    return;
  }
  done.wait();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace plloquen2
