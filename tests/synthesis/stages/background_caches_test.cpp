#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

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

// With a kept window, a reader walking a long stream leaves behind it only
// the window (in whole blocks); frames it left are read again from the
// upstream with the same values, and a read back does not lose the frames
// around the newest request.
TEST(ExclusiveFullParameterCache, KeepsOnlyTheWindowBehindTheNewestRequest) {
  const uint64_t frames = 100000;
  const uint64_t window = 10000;
  CountingSource source(frames, 2);
  ExclusiveFullParameterCache<double> cache(&source, 2, nullptr, kUnlimitedFrames, window);
  GeneratedParameters<double> out(1000, 2);
  uint64_t mostBytes = 0;
  for (uint64_t start = 0; start < frames; start += 1000) {
    ASSERT_EQ(cache.Get(start, 1000, out, true), 1000u) << start;
    ASSERT_EQ(out.GetVector(999)[1], FrameValue(start + 999, 1)) << start;
    mostBytes = std::max(mostBytes, cache.GetStorageBytes());
  }
  EXPECT_EQ(source.readFrames, frames);
  // The window, the block being read and one block of rounding, with the
  // marks of those blocks alone: nothing grows with the stream.
  EXPECT_LT(mostBytes, (window + 3 * 4096) * (2 * sizeof(double) + 1));
  EXPECT_EQ(cache.CountCachedFrames(99000, 1000), 1000u);
  EXPECT_EQ(cache.CountCachedFrames(frames - window - 8192, 100), 0u);
  EXPECT_EQ(cache.Get(0, 1000, out, false), 0u);  // not cached, not made

  ASSERT_EQ(cache.Get(0, 1000, out, true), 1000u);
  for (uint64_t i = 0; i < 1000; ++i) ASSERT_EQ(out.GetVector(i)[0], FrameValue(i, 0)) << i;
  EXPECT_EQ(source.Requests(0), 2u);
  EXPECT_EQ(cache.CountCachedFrames(99000, 1000), 1000u);
  ASSERT_EQ(cache.Get(99000, 1000, out, true), 1000u);
  EXPECT_EQ(source.Requests(99500), 1u);
  // The frames read again go back once a request is far enough on.
  ASSERT_EQ(cache.Get(50000, 1000, out, true), 1000u);
  EXPECT_EQ(cache.CountCachedFrames(0, 1000), 0u);
  EXPECT_EQ(cache.CountCachedFrames(99000, 1000), 1000u);
}

// The slot list follows the kept window along a long stream instead of
// growing with it; a read far back lands in front of it again.
TEST(ExclusivePartialParameterCache, SlotListFollowsTheKeptWindow) {
  const uint64_t frames = 200000;
  CountingSource source(frames, 1);
  ExclusivePartialParameterCache<double> cache(&source, 1, nullptr, kUnlimitedFrames, 1000);
  GeneratedParameters<double> out(500, 1);
  uint64_t longest = 0;
  for (uint64_t start = 0; start < frames; start += 500) {
    ASSERT_EQ(cache.Get(start, 500, out, true), 500u) << start;
    ASSERT_EQ(out.GetVector(499)[0], FrameValue(start + 499, 0)) << start;
    longest = std::max(longest, cache.GetSlotListSize());
  }
  EXPECT_LT(longest, 8000u);
  ASSERT_EQ(cache.Get(10, 500, out, true), 500u);
  EXPECT_EQ(out.GetVector(0)[0], FrameValue(10, 0));
  EXPECT_EQ(source.Requests(10), 2u);
  EXPECT_EQ(cache.Get(frames - 100, 50, out, false), 50u);  // only frames behind a request go back
  ASSERT_EQ(cache.Get(400, 200, out, true), 200u);
  EXPECT_EQ(out.GetVector(199)[0], FrameValue(599, 0));
  EXPECT_EQ(source.Requests(450), 2u);  // still held from the read at 10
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

TYPED_TEST(BackgroundFillTest, AStepEndedByCancellationIsNoFailure) {
  // The step's upstream gives its work up (its frames are about to be
  // dropped): the step ends, and no read ever sees an error for it.
  CountingSource source(1000, 1);
  source.failAt = 0;
  source.cancels = true;
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  TypeParam cache(&source, 1, &manager);
  GeneratedParameters<double> out(300, 1);
  EXPECT_EQ(cache.Get(0, 300, out, false), 0u);
  ASSERT_TRUE(Eventually([&] { return source.failures.load() > 0; }));
  cache.Stop();  // returns: the cancelled task cleared its id
  EXPECT_NO_THROW(cache.Get(0, 1, out, false));
  // That read queued the step again: it ends before the source changes.
  cache.Stop();
  source.failAt = UINT64_MAX;
  EXPECT_EQ(cache.Get(0, 50, out, true), 50u);
  EXPECT_EQ(out.GetVector(49)[0], FrameValue(49, 0));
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

TYPED_TEST(BackgroundFillTest, CancelLeavesARunningStepToEndAndQueuesNoMore) {
  GatedSource source(1000, 1);
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(1));
  TypeParam cache(&source, 1, &manager);
  GeneratedParameters<double> out(500, 1);
  cache.Get(0, 500, out, false);
  source.WaitEntered();
  cache.Cancel();  // returns while the step is held open
  source.Release();
  cache.Stop();
  const uint64_t after = source.readFrames;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(source.readFrames, after);
  EXPECT_LE(after, 200u);
  // What the step made stays, and a filling read makes the rest.
  ASSERT_EQ(cache.Get(0, 500, out, true), 500u);
  EXPECT_EQ(out.GetVector(499)[0], FrameValue(499, 0));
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

// A source that takes its time per frame, remembers which thread read each
// frame and can hold every read from a given frame on until released.
class SlowSource : public CountingSource {
 public:
  SlowSource(uint64_t frames, std::chrono::microseconds perFrame)
      : CountingSource(frames, 1), perFrame_(perFrame), readers_(frames) {}
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    const uint64_t from = GetPosition();
    {
      std::unique_lock lock(mutex_);
      if (from + count > gateFrame_) {
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return gateFrame_ == UINT64_MAX; });
      }
    }
    std::this_thread::sleep_for(perFrame_ * count);
    const uint64_t n = CountingSource::Read(count, out);
    std::lock_guard lock(mutex_);
    for (uint64_t i = from; i < from + n; ++i) readers_[i] = std::this_thread::get_id();
    return n;
  }
  void HoldFrom(uint64_t frame) {
    std::lock_guard lock(mutex_);
    gateFrame_ = frame;
  }
  void WaitHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return held_ > 0; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    gateFrame_ = UINT64_MAX;
    changed_.notify_all();
  }
  // Frames of [from, to) last read on the given thread.
  uint64_t FramesReadBy(std::thread::id thread, uint64_t from, uint64_t to) {
    std::lock_guard lock(mutex_);
    uint64_t n = 0;
    for (uint64_t i = from; i < to; ++i) n += readers_[i] == thread ? 1 : 0;
    return n;
  }

 private:
  std::chrono::microseconds perFrame_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t gateFrame_ = UINT64_MAX;
  int held_ = 0;
  std::vector<std::thread::id> readers_;
};

// Reads count frames from the prefetcher's position and checks each value.
void ExpectFrames(ParameterPrefetcher<double>& prefetcher, uint64_t count) {
  const uint64_t first = prefetcher.GetPosition();
  GeneratedParameters<double> out(count, 1);
  ASSERT_EQ(prefetcher.Read(count, out), count) << "at " << first;
  for (uint64_t i = 0; i < count; ++i) ASSERT_EQ(out.GetVector(i)[0], FrameValue(first + i, 0)) << "frame " << first + i;
}

TEST(ParameterPrefetcher, AReaderFasterThanItsUpstreamTakesTheTasksFramesInOrder) {
  SlowSource source(600, std::chrono::microseconds(100));
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 100);
  ASSERT_TRUE(prefetcher.Open());
  for (int block = 0; block < 100; ++block) ExpectFrames(prefetcher, 6);
  // Only the first block, read before any task was queued, comes from this
  // thread: every later miss waited for the running task instead of taking
  // the work back, so the task's worker did it while this thread read on.
  EXPECT_LE(source.FramesReadBy(std::this_thread::get_id(), 0, 600), 6u);
  GeneratedParameters<double> out(6, 1);
  EXPECT_EQ(prefetcher.Read(6, out), 0u);
  EXPECT_EQ(source.readFrames, 600u);  // no frame was made twice
}

TEST(ParameterPrefetcher, AReaderTakesTheWorkBackWhenNoWorkerIsFree) {
  SlowSource source(200, std::chrono::microseconds(0));
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(1));
  // The only worker is taken by a task of something else until the end.
  std::promise<void> freeWorker;
  std::shared_future<void> workerFreed = freeWorker.get_future().share();
  std::promise<void> started;
  struct Blocker {
    std::promise<void>* started;
    std::shared_future<void> until;
    void Run() {
      started->set_value();
      until.wait();
    }
  } blocker{&started, workerFreed};
  ASSERT_NE(manager.AddTask(&blocker, &Blocker::Run), 0u);
  started.get_future().wait();
  ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 50);
  ASSERT_TRUE(prefetcher.Open());
  // Every miss finds the task still queued with no worker for it: waiting
  // for it would never end, so the reader reads the frames itself.
  auto reading = std::async(std::launch::async, [&] {
    for (int block = 0; block < 20; ++block) ExpectFrames(prefetcher, 10);
  });
  const bool finished = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  freeWorker.set_value();
  manager.Finalize();  // the blocker's task ends before the blocker goes
  ASSERT_TRUE(finished) << "the reader waited for a task that no worker could run";
  reading.get();
}

TEST(ParameterPrefetcher, StopWhileAReaderWaitsForTheTask) {
  SlowSource source(400, std::chrono::microseconds(0));
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 100);
  ASSERT_TRUE(prefetcher.Open());
  source.HoldFrom(10);
  ExpectFrames(prefetcher, 10);  // read here; then the task starts at frame 10 and is held
  source.WaitHeld();
  auto reading = std::async(std::launch::async, [&] { ExpectFrames(prefetcher, 20); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(reading.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << "the reader did not wait";
  auto stopping = std::async(std::launch::async, [&] { prefetcher.Stop(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Stop waits for the held step, and so does the reader.
  EXPECT_EQ(stopping.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  source.Release();
  ASSERT_EQ(stopping.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  reading.get();
  EXPECT_EQ(prefetcher.GetPosition(), 30u);
  // The reading went on from where it was, with the task queued again.
  for (int block = 0; block < 10; ++block) ExpectFrames(prefetcher, 20);
}

TEST(ParameterPrefetcher, SeeksWhileTheTaskRunsAhead) {
  SlowSource source(1000, std::chrono::microseconds(20));
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(2));
  ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 200);
  ASSERT_TRUE(prefetcher.Open());
  for (int block = 0; block < 10; ++block) ExpectFrames(prefetcher, 15);
  // Back before the cached window (which drops it), ahead past it, and back
  // into frames read before: each time the next frames are the right ones.
  for (const uint64_t target : {3u, 700u, 150u, 0u, 980u}) {
    ASSERT_EQ(prefetcher.Seek(static_cast<int32_t>(target), FROM_BEGIN), target);
    ExpectFrames(prefetcher, 10);
    ExpectFrames(prefetcher, 7);
  }
  EXPECT_EQ(prefetcher.GetPosition(), 1000u - 3u);
  GeneratedParameters<double> out(10, 1);
  EXPECT_EQ(prefetcher.Read(10, out), 3u);
  EXPECT_EQ(out.GetVector(2)[0], FrameValue(999, 0));
}

// A source whose frames carry on from the frames before them, as an
// excitation's pulses do: each value counts the frames made since it last
// started afresh (an open, or a seek to another frame).
class CarryingSource : public CountingSource {
 public:
  using CountingSource::CountingSource;
  bool Open() override {
    run_ = 0;
    return CountingSource::Open();
  }
  uint64_t Seek(int32_t offset, SeekBase base) override {
    const uint64_t before = GetPosition();
    const uint64_t after = CountingSource::Seek(offset, base);
    if (after != before) run_ = 0;
    return after;
  }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    const uint64_t n = CountingSource::Read(count, out);
    for (uint64_t i = 0; i < n; ++i) out.GetVector(i)[0] = static_cast<double>(run_++);
    return n;
  }

 private:
  uint64_t run_ = 0;
};

TEST(ParameterPrefetcher, ARestartingPrefetcherGivesTheSameFramesAfterASeekWhereverTheFillWas) {
  // The frames [100, 120) read after a seek into the prefetched window,
  // before the fill got there or once it has gone past.
  auto framesAfterSeek = [](bool restart, bool fillPast) {
    CarryingSource source(1000, 1);
    TaskManager manager;
    EXPECT_TRUE(manager.Initialize(1));
    ParameterPrefetcher<double> prefetcher(&source, &manager, 1, 200);
    prefetcher.SetRestartOnSeek(restart);
    EXPECT_TRUE(prefetcher.Open());
    GeneratedParameters<double> out(20, 1);
    EXPECT_EQ(prefetcher.Read(10, out), 10u);
    if (fillPast) EXPECT_TRUE(Eventually([&] { return source.readFrames >= 210; }));
    EXPECT_EQ(prefetcher.Seek(100, FROM_BEGIN), 100u);
    EXPECT_EQ(prefetcher.Read(20, out), 20u);
    std::vector<double> values;
    for (uint64_t i = 0; i < 20; ++i) values.push_back(out.GetVector(i)[0]);
    return values;
  };
  std::vector<double> fresh(20);
  std::iota(fresh.begin(), fresh.end(), 0.0);
  EXPECT_EQ(framesAfterSeek(true, false), fresh);
  EXPECT_EQ(framesAfterSeek(true, true), fresh);
  // Without restarting, the frames the fill made on from frame 10 are served.
  std::vector<double> carried(20);
  std::iota(carried.begin(), carried.end(), 100.0);
  EXPECT_EQ(framesAfterSeek(false, true), carried);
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
