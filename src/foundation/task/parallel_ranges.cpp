#include "foundation/task/parallel_ranges.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace plloquen2 {

size_t CountParallelRanges(size_t count, size_t minPerRange, size_t maxRanges) {
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  const size_t wanted = minPerRange == 0 ? count : count / minPerRange;
  return std::max<size_t>(1, std::min({wanted, cores, maxRanges}));
}

void RunParallelRanges(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work) {
  if (ranges <= 1) {
    work(0, 0, count);
    return;
  }
  std::vector<std::exception_ptr> failures(ranges);
  auto run = [&](size_t range) {
    try {
      work(range, count * range / ranges, count * (range + 1) / ranges);
    } catch (...) {
      failures[range] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(ranges - 1);
  try {
    for (size_t range = 1; range < ranges; ++range) threads.emplace_back(run, range);
  } catch (...) {
    // A thread that cannot be started: its ranges run here instead.
    for (size_t range = threads.size() + 1; range < ranges; ++range) run(range);
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace plloquen2
