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

// The ranges of one call, on the calling thread's stack: it is left only
// once every range has ended, and a helper reaches it only through a range
// it has claimed, so it outlives every use.
struct RangeJob {
  RangeJob(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work)
      : count(count), ranges(ranges), work(work), failures(ranges), unfinished(ranges) {}

  // Works on the range given, keeping its failure.
  void Run(size_t range) {
    try {
      work(range, count * range / ranges, count * (range + 1) / ranges);
    } catch (...) {
      failures[range] = std::current_exception();
    }
    std::lock_guard lock(mutex);
    if (--unfinished == 0) finished.notify_all();
  }

  const size_t count;
  const size_t ranges;
  const std::function<void(size_t, size_t, size_t)>& work;
  std::vector<std::exception_ptr> failures;
  std::mutex mutex;
  std::condition_variable finished;
  size_t unfinished;  // guarded by mutex
};

// What the calling thread and its helpers claim ranges from, held by all of
// them: a helper that starts after every range was claimed finds none left
// and never touches the job, which may be gone by then.
struct RangeClaims {
  explicit RangeClaims(RangeJob& job) : job(&job), ranges(job.ranges) {}

  // Works on the ranges no one has claimed yet.
  void RunUnclaimed() {
    for (size_t range = next.fetch_add(1); range < ranges; range = next.fetch_add(1)) job->Run(range);
  }

  RangeJob* const job;
  const size_t ranges;
  std::atomic<size_t> next{1};  // range 0 is the calling thread's
};

}  // namespace

void RunParallelRanges(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work) {
  if (ranges <= 1) {
    work(0, 0, count);
    return;
  }
  RangeJob job(count, ranges, work);
  auto claims = std::make_shared<RangeClaims>(job);
  for (size_t helper = 1; helper < ranges; ++helper) {
    try {
      std::thread([claims] { claims->RunUnclaimed(); }).detach();
    } catch (const std::system_error&) {
      break;  // the ranges a missing helper would have taken are claimed here
    }
  }
  job.Run(0);
  claims->RunUnclaimed();
  {
    std::unique_lock lock(job.mutex);
    job.finished.wait(lock, [&] { return job.unfinished == 0; });
  }
  for (const std::exception_ptr& failure : job.failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace plloquen2
