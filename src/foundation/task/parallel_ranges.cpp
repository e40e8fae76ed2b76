#include "foundation/task/parallel_ranges.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace plloquen2 {

size_t CountParallelRanges(size_t count, size_t minPerRange, size_t maxRanges) {
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  const size_t wanted = minPerRange == 0 ? count : count / minPerRange;
  return std::max<size_t>(1, std::min({wanted, cores, maxRanges}));
}

namespace {

// The ranges of one call, shared by the calling thread and its helpers: a
// helper that starts after every range was claimed only finds none left.
struct RangeJob {
  RangeJob(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work)
      : count(count), ranges(ranges), work(&work), failures(ranges), unfinished(ranges) {}

  // Works on the range given, keeping its failure.
  void Run(size_t range) {
    try {
      (*work)(range, count * range / ranges, count * (range + 1) / ranges);
    } catch (...) {
      failures[range] = std::current_exception();
    }
    std::lock_guard lock(mutex);
    if (--unfinished == 0) finished.notify_all();
  }
  // Works on the ranges no one has claimed yet.
  void RunUnclaimed() {
    for (size_t range = next.fetch_add(1); range < ranges; range = next.fetch_add(1)) Run(range);
  }

  const size_t count;
  const size_t ranges;
  // Called only for a claimed range, and the call returns once every range
  // has ended, so the work outlives every use.
  const std::function<void(size_t, size_t, size_t)>* const work;
  std::vector<std::exception_ptr> failures;
  std::atomic<size_t> next{1};  // range 0 is the calling thread's
  std::mutex mutex;
  std::condition_variable finished;
  size_t unfinished;  // guarded by mutex
};

}  // namespace

void RunParallelRanges(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work) {
  if (ranges <= 1) {
    work(0, 0, count);
    return;
  }
  auto job = std::make_shared<RangeJob>(count, ranges, work);
  for (size_t helper = 1; helper < ranges; ++helper) {
    try {
      std::thread([job] { job->RunUnclaimed(); }).detach();
    } catch (const std::system_error&) {
      break;  // the ranges a missing helper would have taken are claimed here
    }
  }
  job->Run(0);
  job->RunUnclaimed();
  std::vector<std::exception_ptr> failures;
  {
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->unfinished == 0; });
    // A helper may still hold the job: the failures leave it before one of
    // them is thrown here.
    failures.swap(job->failures);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace plloquen2
