#include <gtest/gtest.h>

#include <atomic>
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
