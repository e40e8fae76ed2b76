// Caches and prefetchers filled on four pool threads while one thread seeks
// and reads at random must deliver exactly the frames a plain single-threaded
// read gives. Also built under ThreadSanitizer and AddressSanitizer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "synthesis/stages/exclusive_full_parameter_cache.h"
#include "synthesis/stages/exclusive_partial_parameter_cache.h"
#include "synthesis/stages/parameter_cache_reader.h"
#include "synthesis/stages/parameter_prefetcher.h"
#include "synthesis/support/stage_fixtures.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kFrames = 20000;
constexpr uint64_t kDimension = 5;

// Deterministic frames whose values are not simple integers.
class WaveSource : public IRandomAccessParameter<double> {
 public:
  const ILabel* GetLabel() override { return nullptr; }
  bool Open() override {
    position_ = 0;
    return true;
  }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override { return position_ = ComputeSeekPosition(position_, offset, base); }
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    uint64_t n = 0;
    for (; n < count && position_ < kFrames; ++n, ++position_) {
      for (uint64_t c = 0; c < kDimension; ++c) out.GetVector(n)[c] = Value(position_, c);
    }
    return n;
  }
  static double Value(uint64_t frame, uint64_t column) {
    return std::sin(0.013 * static_cast<double>(frame) + static_cast<double>(column)) * 1e3 / (1.0 + column);
  }

 private:
  uint64_t position_ = 0;
};

// source -> prefetcher -> full cache -> reader -> partial cache -> reader ->
// prefetcher, every background object on the same pool; both caches keep
// keepBehind frames behind their newest request.
struct Chain {
  Chain(TaskManager* manager, bool blockingEnd, uint64_t keepBehind = kUnlimitedFrames)
      : first(&source, manager, kDimension, 300),
        full(&first, kDimension, manager, kUnlimitedFrames, keepBehind),
        fullReader(&full, &first, &first),
        partial(&fullReader, kDimension, manager, kUnlimitedFrames, keepBehind),
        partialReader(&partial, &fullReader, &fullReader),
        last(&partialReader, manager, kDimension, 120) {
    last.SetBlocking(blockingEnd);
  }
  WaveSource source;
  ParameterPrefetcher<double> first;
  ExclusiveFullParameterCache<double> full;
  ParameterCacheReader<double> fullReader;
  ExclusivePartialParameterCache<double> partial;
  ParameterCacheReader<double> partialReader;
  ParameterPrefetcher<double> last;
};

std::vector<double> Reference() {
  WaveSource source;
  source.Open();
  std::vector<double> frames(kFrames * kDimension);
  VectorParameterWrapper<double> view(frames.data(), kDimension);
  EXPECT_EQ(source.Read(kFrames, view), kFrames);
  return frames;
}

void RandomSeeksAndReads(bool blockingEnd, uint32_t seed, uint64_t keepBehind = kUnlimitedFrames) {
  const std::vector<double> reference = Reference();
  TaskManager manager;
  ASSERT_TRUE(manager.Initialize(4));
  Chain chain(&manager, blockingEnd, keepBehind);
  ASSERT_TRUE(chain.last.Open());
  std::mt19937 random(seed);
  std::uniform_int_distribution<uint64_t> frameOf(0, kFrames + 40);
  std::uniform_int_distribution<uint64_t> countOf(1, 64);
  std::uniform_int_distribution<int> action(0, 3);
  GeneratedParameters<double> out(64, kDimension);
  uint64_t delivered = 0;
  for (int i = 0; i < 10000; ++i) {
    if (action(random) == 0) {
      const uint64_t target = frameOf(random);
      ASSERT_EQ(chain.last.Seek(static_cast<int32_t>(target), FROM_BEGIN), target);
    }
    const uint64_t position = chain.last.GetPosition();
    const uint64_t count = countOf(random);
    const uint64_t n = chain.last.Read(count, out);
    ASSERT_LE(n, count);
    ASSERT_EQ(chain.last.GetPosition(), position + n);
    if (blockingEnd) {
      const uint64_t available = position < kFrames ? kFrames - position : 0;
      ASSERT_EQ(n, std::min(count, available)) << "at " << position;
    }
    for (uint64_t k = 0; k < n; ++k) {
      ASSERT_EQ(std::memcmp(out.GetVector(k), &reference[(position + k) * kDimension], kDimension * sizeof(double)), 0)
          << "frame " << position + k << " after " << i << " operations";
    }
    delivered += n;
    // A non-blocking reader that got nothing gives the pool time to catch up.
    if (n == 0 && !blockingEnd) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  EXPECT_GT(delivered, 0u);
  chain.last.Close();
}

TEST(ConcurrentCaches, BlockingChainMatchesASingleThreadedRead) { RandomSeeksAndReads(true, 11); }

TEST(ConcurrentCaches, NonBlockingChainDeliversOnlyExactFrames) { RandomSeeksAndReads(false, 23); }

// Caches that drop what lies behind a short window while the pool fills
// ahead: dropped frames read again come out the same.
TEST(ConcurrentCaches, WindowedChainsMatchASingleThreadedRead) {
  RandomSeeksAndReads(true, 31, 700);
  RandomSeeksAndReads(false, 37, 700);
}

TEST(ConcurrentCaches, TearingDownWhilePrefetchingIsSafe) {
  for (int round = 0; round < 10; ++round) {
    TaskManager manager;
    ASSERT_TRUE(manager.Initialize(4));
    auto chain = std::make_unique<Chain>(&manager, round % 2 == 0);
    ASSERT_TRUE(chain->last.Open());
    GeneratedParameters<double> out(64, kDimension);
    chain->last.Read(64, out);
    chain->last.Seek(static_cast<int32_t>(round * 200), FROM_BEGIN);
    // Stop from the most downstream object up, then tear the chain down
    // while the pool still runs.
    chain.reset();
  }
}

}  // namespace
}  // namespace plloquen2
