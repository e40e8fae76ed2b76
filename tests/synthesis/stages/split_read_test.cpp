#include <gtest/gtest.h>

#include <vector>

#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/split_parameter_reader.h"
#include "synthesis/support/stage_fixtures.h"

namespace plloquen2 {
namespace {

using test::SplitVectorSource;

constexpr uint64_t kNone = SplitVectorSource::kNoneMissing;

// Frame f of a source is {f * 10 + tag, tag}.
std::vector<std::vector<double>> TaggedFrames(uint64_t frames, double tag) {
  std::vector<std::vector<double>> result;
  for (uint64_t f = 0; f < frames; ++f) result.push_back({static_cast<double>(f) * 10.0 + tag, tag});
  return result;
}

// Both reads of a pair end where each would alone: at the end of its frames,
// at its frame without a value (the other read goes on), or at the count;
// every frame before that is written once, from either reader's position,
// whether the frames take one thread or are split over several.
TEST(ReadTogether, EachReadEndsWhereItWouldAloneAndWritesEveryFrameOnce) {
  struct Case {
    const char* name;
    uint64_t firstFrames;
    uint64_t secondFrames;
    uint64_t firstMissing;
    uint64_t secondMissing;
    uint64_t start;
    uint64_t count;
  };
  const Case cases[] = {
      {"short", 40, 40, kNone, kNone, 0, 40},
      {"long", 30000, 30000, kNone, kNone, 0, 30000},
      {"long from a frame on, fewer than there are", 30000, 30000, kNone, kNone, 7, 20000},
      {"second has fewer frames", 30000, 12345, kNone, kNone, 0, 30000},
      {"first misses one near a range's end", 30000, 30000, 2499, kNone, 0, 30000},
      {"second misses one in the middle", 30000, 30000, kNone, 17001, 0, 30000},
      {"both miss one, short", 40, 40, 3, 31, 0, 40},
      {"first misses its first", 30000, 30000, 0, 29999, 0, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitVectorSource first(TaggedFrames(c.firstFrames, 1), c.firstMissing);
    SplitVectorSource second(TaggedFrames(c.secondFrames, 2), c.secondMissing);
    first.Seek(static_cast<int32_t>(c.start), FROM_BEGIN);
    second.Seek(static_cast<int32_t>(c.start), FROM_BEGIN);
    GeneratedParameters<double> firstOut(c.count, 2);
    GeneratedParameters<double> secondOut(c.count, 2);
    const auto read = ReadTogether(c.count, first, firstOut, second, secondOut);

    auto expected = [&](uint64_t frames, uint64_t missing) {
      const uint64_t end = std::min({frames, missing, c.start + c.count});
      return end > c.start ? end - c.start : 0;
    };
    const uint64_t firstRead = expected(c.firstFrames, c.firstMissing);
    const uint64_t secondRead = expected(c.secondFrames, c.secondMissing);
    EXPECT_EQ(read.first, firstRead);
    EXPECT_EQ(read.second, secondRead);
    EXPECT_EQ(first.GetPosition(), c.start + firstRead);
    EXPECT_EQ(second.GetPosition(), c.start + secondRead);
    for (uint64_t row = 0; row < firstRead; ++row) {
      ASSERT_EQ(first.Writes(c.start + row), 1u) << row;
      ASSERT_EQ(firstOut.GetVector(row)[0], static_cast<double>(c.start + row) * 10.0 + 1) << row;
    }
    for (uint64_t row = 0; row < secondRead; ++row) {
      ASSERT_EQ(second.Writes(c.start + row), 1u) << row;
      ASSERT_EQ(secondOut.GetVector(row)[0], static_cast<double>(c.start + row) * 10.0 + 2) << row;
    }
    // No frame is written twice, past the read's end either.
    for (uint64_t frame = 0; frame < c.firstFrames; ++frame) ASSERT_LE(first.Writes(frame), 1u) << frame;
    for (uint64_t frame = 0; frame < c.secondFrames; ++frame) ASSERT_LE(second.Writes(frame), 1u) << frame;
  }
}

}  // namespace
}  // namespace plloquen2
