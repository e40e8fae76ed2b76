#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/exclusive_full_parameter_cache.h"
#include "synthesis/stages/exclusive_partial_parameter_cache.h"
#include "synthesis/stages/parameter_prefetcher.h"
#include "synthesis/support/stage_fixtures.h"

namespace plloquen2 {
namespace {

using test::CountingSource;
using test::FrameValue;

// Waits until a condition holds or a second has passed.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

// A source whose reads wait until released, to hold a fill step open.
class GatedSource : public CountingSource {
 public:
  using CountingSource::CountingSource;
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    {
      std::unique_lock lock(mutex_);
      ++entered_;
      entered.notify_all();
      open.wait(lock, [this] { return released_; });
    }
    return CountingSource::Read(count, out);
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    open.notify_all();
  }
  void WaitEntered() {
    std::unique_lock lock(mutex_);
    entered.wait(lock, [this] { return entered_ > 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable entered;
  std::condition_variable open;
  bool released_ = false;
  int entered_ = 0;
};

TEST(ExclusiveFullParameterCache, KeepsEverythingAndAsksOnlyForNewFrames) {
  CountingSource source(120, 2);
  ExclusiveFullParameterCache<double> cache(&source, 2, nullptr);
  GeneratedParameters<double> out(50, 2);
  EXPECT_EQ(cache.Get(100, 0, out, true), 0u);
  ASSERT_EQ(cache.Get(100, 50, out, true), 20u);
  EXPECT_EQ(out.GetVector(19)[1], FrameValue(119, 1));
  EXPECT_EQ(cache.CountCachedFrames(100, 50), 20u);
  const uint64_t before = source.readFrames;
  EXPECT_EQ(cache.Get(100, 50, out, true), 20u);
  EXPECT_EQ(source.readFrames, before);
  EXPECT_EQ(source.Requests(105), 1u);
  ASSERT_EQ(cache.Get(0, 10, out, true), 10u);
  EXPECT_EQ(out.GetVector(9)[0], FrameValue(9, 0));
  cache.ReleaseCache();
  EXPECT_EQ(cache.CountCachedFrames(0, 10), 0u);
  EXPECT_THROW(cache.GetCachedParameterVector(0), SynthesizerException);
}

// Requests out of order over a long stream: each lands in storage that grew
// for it (and not only the frame bits), keeps its values, and the store
// holds little more than the frames asked for.
TEST(ExclusiveFullParameterCache, GrowsForEveryRequestAndKeepsItsFrames) {
  const uint64_t frames = 40000;
  CountingSource source(frames, 3);
  ExclusiveFullParameterCache<double> cache(&source, 3, nullptr);
  GeneratedParameters<double> out(500, 3);
  const uint64_t starts[] = {0, 4600, 5100, 9000, 30000, 12000, 39500, 2000};
  for (uint64_t start : starts) {
    ASSERT_EQ(cache.Get(start, 500, out, true), 500u) << start;
    for (uint64_t i : {uint64_t{0}, uint64_t{499}}) {
      EXPECT_EQ(out.GetVector(i)[2], FrameValue(start + i, 2)) << start + i;
    }
  }
  for (uint64_t start : starts) {
    ASSERT_EQ(cache.Get(start, 500, out, false), 500u) << start;
    for (uint64_t i = 0; i < 500; ++i) ASSERT_EQ(out.GetVector(i)[1], FrameValue(start + i, 1)) << start + i;
  }
  EXPECT_EQ(source.readFrames, 8 * 500u);
  const double frameBytes = 3 * sizeof(double);
  EXPECT_LT(static_cast<double>(cache.GetStorageBytes()), 1.2 * static_cast<double>(frames) * frameBytes);
}

TEST(ExclusivePartialParameterCache, FillsOnlyTheMissingFrames) {
  CountingSource source(100, 1);
  ExclusivePartialParameterCache<double> cache(&source, 1, nullptr);
  ASSERT_EQ(cache.Cache(2, 1), 1u);
  ASSERT_EQ(cache.Cache(0, 3), 3u);
  EXPECT_EQ(source.Requests(2), 1u);
  EXPECT_EQ(source.Requests(0), 1u);
  GeneratedParameters<double> out(3, 1);
  ASSERT_EQ(cache.Get(0, 3, out, false), 3u);
  EXPECT_EQ(out.GetVector(2)[0], FrameValue(2, 0));
  EXPECT_EQ(cache.Get(0, 0, out, true), 0u);
  EXPECT_EQ(cache.Get(98, 3, out, true), 2u);
}

TEST(ExclusivePartialParameterCache, KeptWindowReturnsOldFrames) {
  CountingSource source(1000, 1);
  ExclusivePartialParameterCache<double> cache(&source, 1, nullptr, kUnlimitedFrames, 10, 10);
  GeneratedParameters<double> out(20, 1);
  cache.Get(0, 20, out, true);
  cache.Get(500, 20, out, true);  // keeps [490, 530)
  EXPECT_EQ(cache.Get(0, 20, out, false), 0u);
  EXPECT_EQ(cache.Get(500, 20, out, false), 20u);
}

TEST(BackgroundCaches, RefuseAZeroRunAhead) {
  CountingSource source(10, 1);
  TaskManager manager;
  EXPECT_THROW(ExclusiveFullParameterCache<double>(&source, 1, &manager, 0), std::invalid_argument);
  EXPECT_THROW(ExclusivePartialParameterCache<double>(&source, 1, &manager, 0), std::invalid_argument);
  EXPECT_THROW(ParameterPrefetcher<double>(&source, &manager, 1, 0), std::invalid_argument);
}

template <typename Cache>
class BackgroundFillTest : public ::testing::Test {};
using BackgroundCacheTypes = ::testing::Types<ExclusiveFullParameterCache<double>, ExclusivePartialParameterCache<double>>;
TYPED_TEST_SUITE(BackgroundFillTest, BackgroundCacheTypes);

TYPED_TEST(BackgroundFillTest, GetWithoutFillQueuesTheRestInSteps) {
  CountingSource source(1000, 1);
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(1));
  TypeParam cache(&source, 1, &manager);
  GeneratedParameters<double> out(500, 1);
  EXPECT_EQ(cache.Get(0, 500, out, false), 0u);
  ASSERT_TRUE(Eventually([&] { return cache.Get(0, 500, out, false) == 500; }));
  EXPECT_EQ(out.GetVector(499)[0], FrameValue(499, 0));
  cache.Stop();
  // Steps never cover more than 200 frames, so 500 frames took 3 steps,
  // the last one reaching at most 600.
  EXPECT_LE(source.readFrames.load(), 600u);
  EXPECT_GE(source.readFrames.load(), 500u);
}

TYPED_TEST(BackgroundFillTest, AFailedStepIsRaisedOnTheReadingThread) {
  CountingSource source(1000, 1);
  source.failAt = 0;
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  TypeParam cache(&source, 1, &manager);
  GeneratedParameters<double> out(300, 1);
  EXPECT_EQ(cache.Get(0, 300, out, false), 0u);
  bool raised = false;
  for (int i = 0; i < 1000 && !raised; ++i) {
    try {
      cache.Get(0, 1, out, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "CountingSource::Read() Injected failure.");
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
  cache.Stop();  // returns: the failed task cleared its id
  source.failAt = UINT64_MAX;
  EXPECT_EQ(cache.Get(0, 50, out, true), 50u);
}

TYPED_TEST(BackgroundFillTest, StopWaitsForARunningStepAndQueuesNoMore) {
  GatedSource source(1000, 1);
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(1));
  TypeParam cache(&source, 1, &manager);
  GeneratedParameters<double> out(500, 1);
  cache.Get(0, 500, out, false);
  source.WaitEntered();
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    cache.Stop();
    stopped = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(stopped);
  source.Release();
  stopper.join();
  EXPECT_TRUE(stopped);
  const uint64_t after = source.readFrames;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(source.readFrames, after);
  EXPECT_LE(after, 200u);
}

TYPED_TEST(BackgroundFillTest, StopReturnsWhenThePoolDroppedTheTask) {
  CountingSource source(1000, 1);
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(1));
  GatedSource blocker(10, 1);
  ExclusiveFullParameterCache<double> busy(&blocker, 1, &manager);
  GeneratedParameters<double> out(10, 1);
  busy.Get(0, 10, out, false);  // occupies the only worker
  blocker.WaitEntered();
  TypeParam cache(&source, 1, &manager);
  cache.Get(0, 100, out, false);  // queued behind it
  std::thread finalizer([&] { manager.Finalize(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  blocker.Release();
  finalizer.join();
  cache.Stop();  // the queued task was deleted unrun: nothing to wait for
  busy.Stop();
  SUCCEED();
}

TEST(ParameterPrefetcher, NonBlockingReturnsWhatIsReady) {
  CountingSource source(1000, 2);
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  ParameterPrefetcher<double> prefetcher(&source, &manager, 2, 200, "test");
  prefetcher.SetBlocking(false);
  ASSERT_TRUE(prefetcher.Open());
  GeneratedParameters<double> out(50, 2);
  EXPECT_EQ(prefetcher.Read(50, out), 0u);
  uint64_t got = 0;
  ASSERT_TRUE(Eventually([&] { return (got = prefetcher.Read(50, out)) > 0; }));
  EXPECT_EQ(out.GetVector(0)[1], FrameValue(0, 1));
  EXPECT_EQ(prefetcher.GetPosition(), got);
  GeneratedParameters<double> wrong(1, 3);
  try {
    prefetcher.Read(1, wrong);
    FAIL();
  } catch (const SynthesizerException& e) {
    EXPECT_STREQ(e.what(), "ParameterPrefetcher::Read() Vector length is wrong.");
  }
}

TEST(ParameterPrefetcher, BlockingReadsEveryFrameToTheEnd) {
  CountingSource source(130, 1);
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 40);
  ASSERT_TRUE(prefetcher.Open());
  GeneratedParameters<double> out(30, 1);
  uint64_t total = 0;
  for (;;) {
    const uint64_t n = prefetcher.Read(30, out);
    for (uint64_t i = 0; i < n; ++i) ASSERT_EQ(out.GetVector(i)[0], FrameValue(total + i, 0));
    total += n;
    if (n < 30) break;
  }
  EXPECT_EQ(total, 130u);
  EXPECT_EQ(prefetcher.Read(30, out), 0u);
  // Seeking back before the cache drops it and reads again from there.
  prefetcher.Seek(5, FROM_BEGIN);
  ASSERT_EQ(prefetcher.Read(30, out), 30u);
  EXPECT_EQ(out.GetVector(0)[0], FrameValue(5, 0));
  prefetcher.Stop();
  prefetcher.Stop();  // idle: returns at once
}

TEST(ParameterPrefetcher, WithoutAPoolEveryReadIsSynchronous) {
  CountingSource source(50, 1);
  TaskManager idle;  // never started
  ParameterPrefetcher<double> prefetcher(&source, &idle, 1, 10);
  ASSERT_TRUE(prefetcher.Open());
  GeneratedParameters<double> out(50, 1);
  EXPECT_EQ(prefetcher.Read(50, out), 50u);
}

TEST(ParameterPrefetcher, AFailedPrefetchIsRaisedOnTheReadingThread) {
  CountingSource source(1000, 1);
  source.failAt = 50;
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(1));
  ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 300);
  prefetcher.SetBlocking(false);
  ASSERT_TRUE(prefetcher.Open());
  GeneratedParameters<double> out(10, 1);
  bool raised = false;
  for (int i = 0; i < 2000 && !raised; ++i) {
    try {
      prefetcher.Read(1, out);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } catch (const std::runtime_error&) {
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
}

TEST(ParameterPrefetcher, DestroyedWhilePrefetchingNeitherHangsNorCrashes) {
  for (int round = 0; round < 20; ++round) {
    CountingSource source(100000, 4);
    TaskManager manager;
    ASSERT_TRUE(manager.Initialize(4));
    {
      ParameterPrefetcher<double> first(&source, &manager, 4, 5000);
      ExclusiveFullParameterCache<double> full(&first, 4, &manager);
      first.SetBlocking(false);
      ASSERT_TRUE(first.Open());
      GeneratedParameters<double> out(100, 4);
      full.Get(0, 100, out, false);
      first.Read(10, out);
    }
  }
}

}  // namespace
}  // namespace plloquen2
