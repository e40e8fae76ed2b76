#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/task/parallel_ranges.h"

namespace plloquen2 {
namespace {

// Every item is worked on exactly once, by the range the split gives it, and
// range 0 runs on the calling thread.
TEST(ParallelRanges, CoverEveryItemOnceInConsecutiveRanges) {
  for (const auto& [count, ranges] : std::vector<std::pair<size_t, size_t>>{{0, 1}, {5, 1}, {10, 3}, {1000, 8}, {7, 7}}) {
    std::vector<int> visits(count, 0);
    std::vector<size_t> rangeOf(count, 99);
    std::thread::id firstRangeThread;
    std::atomic<int> calls{0};
    RunParallelRanges(count, ranges, [&](size_t range, size_t first, size_t end) {
      ++calls;
      if (range == 0) firstRangeThread = std::this_thread::get_id();
      EXPECT_EQ(first, count * range / ranges);
      EXPECT_EQ(end, count * (range + 1) / ranges);
      for (size_t i = first; i < end; ++i) {
        ++visits[i];
        rangeOf[i] = range;
      }
    });
    EXPECT_EQ(calls.load(), static_cast<int>(ranges)) << count;
    EXPECT_EQ(firstRangeThread, std::this_thread::get_id());
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(visits[i], 1) << count << " item " << i;
      if (i > 0) {
        EXPECT_LE(rangeOf[i - 1], rangeOf[i]);
      }
    }
  }
}

// A failure is given back once every range has ended; of several, the lowest
// range's.
TEST(ParallelRanges, RethrowTheLowestFailureAfterEveryRangeEnds) {
  std::atomic<int> ended{0};
  try {
    RunParallelRanges(40, 4, [&](size_t range, size_t, size_t) {
      ++ended;
      if (range == 1 || range == 3) throw std::runtime_error("range " + std::to_string(range));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "range 1");
  }
  EXPECT_EQ(ended.load(), 4);
}

// The ranges of a call run side by side, as with a thread each: every range
// waits for all the others of its call, also in calls made from inside a
// range, and each call's ranges other than 0 run on threads that are kept
// from call to call rather than started anew.
TEST(ParallelRanges, RunSideBySideOnKeptThreads) {
  std::atomic<int> mostOnOneThread{0};
  for (int round = 0; round < 20; ++round) {
    std::barrier outer(3);
    RunParallelRanges(3, 3, [&](size_t, size_t, size_t) {
      outer.arrive_and_wait();
      std::barrier inner(4);
      RunParallelRanges(4, 4, [&](size_t range, size_t, size_t) {
        inner.arrive_and_wait();
        if (range == 0) return;  // on the thread of the outer range
        thread_local int ranges = 0;
        const int here = ++ranges;
        for (int most = mostOnOneThread.load(); here > most && !mostOnOneThread.compare_exchange_weak(most, here);) {
        }
      });
    });
  }
  // A thread started for one call would have run one range of it.
  EXPECT_GT(mostOnOneThread.load(), 1);
}

// Calls from several threads at once each get their own items, once.
TEST(ParallelRanges, CallsFromSeveralThreadsKeepTheirItemsApart) {
  constexpr size_t kCallers = 4;
  constexpr size_t kItems = 257;
  std::vector<std::vector<int>> visits(kCallers, std::vector<int>(kItems, 0));
  std::vector<std::thread> callers;
  for (size_t c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      for (int call = 0; call < 50; ++call) {
        RunParallelRanges(kItems, 1 + (c + call) % 6, [&](size_t, size_t first, size_t end) {
          for (size_t i = first; i < end; ++i) ++visits[c][i];
        });
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (size_t c = 0; c < kCallers; ++c) {
    EXPECT_EQ(std::count(visits[c].begin(), visits[c].end(), 50), static_cast<long>(kItems)) << c;
  }
}

// Tasks started beside the caller run once each on other threads, and the
// call returns while they still run; ranges of calls made meanwhile still
// get threads of their own rather than waiting for the busy workers.
TEST(ParallelRanges, StartTasksOnKeptWorkersWithoutWaitingForThem) {
  constexpr size_t kTasks = 3;
  std::latch release(1);
  std::latch ended(kTasks);
  std::vector<std::atomic<int>> runs(kTasks);
  std::atomic<int> onCaller{0};
  const std::thread::id caller = std::this_thread::get_id();
  StartOnKeptWorkers(kTasks, [&](size_t task) {
    ++runs[task];
    if (std::this_thread::get_id() == caller) ++onCaller;
    release.wait();
    ended.count_down();
  });
  std::barrier together(4);
  RunParallelRanges(4, 4, [&](size_t, size_t, size_t) { together.arrive_and_wait(); });
  release.count_down();
  ended.wait();
  for (size_t task = 0; task < kTasks; ++task) EXPECT_EQ(runs[task].load(), 1) << task;
  EXPECT_EQ(onCaller.load(), 0);
  StartOnKeptWorkers(0, [](size_t) { ADD_FAILURE() << "no task was asked for"; });
}

// Run on kept workers while the caller waits: each task once, side by side,
// none on the calling thread, and the lowest failure rethrown after every
// task has ended.
TEST(ParallelRanges, RunTasksOnKeptWorkersWhileTheCallerWaits) {
  constexpr size_t kTasks = 3;
  std::vector<std::atomic<int>> runs(kTasks);
  std::atomic<int> onCaller{0};
  std::atomic<int> ended{0};
  std::barrier together(kTasks);
  const std::thread::id caller = std::this_thread::get_id();
  try {
    RunOnKeptWorkers(kTasks, [&](size_t task) {
      ++runs[task];
      if (std::this_thread::get_id() == caller) ++onCaller;
      together.arrive_and_wait();
      ++ended;
      if (task != 0) throw std::runtime_error("task " + std::to_string(task));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "task 1");
  }
  EXPECT_EQ(ended.load(), 3);
  for (size_t task = 0; task < kTasks; ++task) EXPECT_EQ(runs[task].load(), 1) << task;
  EXPECT_EQ(onCaller.load(), 0);
}

TEST(ParallelRanges, CountsOneRangePerShareBoundedByTheCoresAndTheLimit) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(CountParallelRanges(0, 100), 1u);
  EXPECT_EQ(CountParallelRanges(199, 100), 1u);
  EXPECT_EQ(CountParallelRanges(200, 100), std::min<size_t>(2, cores));
  EXPECT_EQ(CountParallelRanges(1000000, 100, 3), std::min<size_t>(3, cores));
  EXPECT_EQ(CountParallelRanges(1000000, 100), std::min<size_t>(8, cores));
}

}  // namespace
}  // namespace plloquen2
