// The excitation made in spans side by side on a pool: the same samples as
// one pass, bit for bit, whatever the reads and seeks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/task/task_manager.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/vocoder/excitation_generator.h"
#include "synthesis/vocoder/signal_fakes.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kFrames = 900;
constexpr uint64_t kFramePeriod = 240;
constexpr uint64_t kBapDimension = 22;

// A fixed 32-bit congruential sequence in [0, 1).
class Sequence {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 16777216.0;
  }

 private:
  uint32_t state_ = 12345;
};

// Voiced stretches with gliding pitch (60 to 400 Hz) between unvoiced gaps.
std::vector<double> LogF0Frames() {
  std::vector<double> frames(kFrames);
  for (uint64_t i = 0; i < kFrames; ++i) {
    const bool voiced = (i / 37) % 4 != 3;
    frames[i] = voiced ? std::log(60.0 + 340.0 * (0.5 + 0.5 * std::sin(0.05 * static_cast<double>(i)))) : kUnsetValue;
  }
  return frames;
}

// Band values over the whole range and band delays up to one and a half
// pitch periods (at 60 Hz: 1,200 samples, past the overlap-add ring), so
// that contributions reach far into the following frames.
std::vector<double> BapFrames() {
  Sequence random;
  std::vector<double> frames(kFrames * kBapDimension);
  for (uint64_t i = 0; i < kFrames; ++i) {
    for (uint64_t band = 0; band < 11; ++band) frames[i * kBapDimension + band] = random.Next();
    for (uint64_t band = 11; band < 22; ++band) {
      frames[i * kBapDimension + band] = (i / 50) % 3 == 0 ? 1.5 * random.Next() : 0.3 * random.Next();
    }
  }
  return frames;
}

struct Output {
  std::vector<double> samples;
  std::vector<uint64_t> counts;
};

// The excitation kinds the tests run: mixed excitation with soft and hard
// band mixing and both noises, the fast mixed excitation, and a source that
// cannot be copied (simple).
struct Case {
  int type;
  int randomAlgorithm;
  bool sigmoid;
};
constexpr Case kCases[] = {{1, 0, true}, {1, 1, false}, {2, 0, false}, {0, 0, false}};

// An opened generator of the case over the fixed frames, with a pool of the
// given size (0: none).
struct Rig {
  Rig(const Case& c, size_t workers)
      : generator(logF0, bap, 48000, c.type, c.sigmoid, c.randomAlgorithm, kBapDimension) {
    EXPECT_TRUE(pool.Initialize(workers));
    if (workers > 0) generator.SetTaskManager(&pool);
    EXPECT_TRUE(generator.Open());
  }
  test::FrameSource logF0{1, LogF0Frames()};
  test::FrameSource bap{kBapDimension, BapFrames()};
  TaskManager pool;
  ExcitationGenerator generator;
};

// Appends the samples of the first n frames to samples.
void Append(GeneratedParameters<double>& frames, uint64_t n, std::vector<double>& samples) {
  for (uint64_t i = 0; i < n; ++i)
    samples.insert(samples.end(), frames.GetVector(i), frames.GetVector(i) + kFramePeriod);
}

// The frames a generator of the case gives for a fixed list of reads and
// seeks, with a pool of the given size (0: none).
Output Generate(const Case& c, size_t workers) {
  Rig rig(c, workers);
  ExcitationGenerator& generator = rig.generator;
  Output run;
  Sequence random;
  const uint64_t sizes[] = {1, 10, 48, 96, 150};
  while (run.counts.size() < 24) {
    if (random.Next() < 0.2) {
      const auto target = static_cast<int32_t>(random.Next() * static_cast<double>(kFrames));
      generator.Seek(target, FROM_BEGIN);
    }
    const uint64_t count = sizes[static_cast<size_t>(random.Next() * 5.0)];
    GeneratedParameters<double> frames(count, kFramePeriod);
    const uint64_t n = generator.Read(count, frames);
    run.counts.push_back(n);
    Append(frames, n, run.samples);
  }
  return run;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(ExcitationSpansTest, SpansOnAPoolGiveTheSamplesOfOnePass) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " noise " << c.randomAlgorithm);
    const Output alone = Generate(c, 0);
    ASSERT_GT(alone.samples.size(), 20 * kFramePeriod);
    for (size_t workers : {2, 4}) {
      SCOPED_TRACE(workers);
      const Output pooled = Generate(c, workers);
      EXPECT_EQ(pooled.counts, alone.counts);
      EXPECT_TRUE(SameBits(pooled.samples, alone.samples));
    }
  }
}

// The frames [600, 700) read right after a seek there, once the generator
// has made the frames [0, made) in reads of 50 (as a background fill of an
// earlier request would have).
std::vector<double> FramesAfterSeek(const Case& c, size_t workers, uint64_t made) {
  Rig rig(c, workers);
  ExcitationGenerator& generator = rig.generator;
  GeneratedParameters<double> frames(100, kFramePeriod);
  for (uint64_t done = 0; done < made; done += 50) {
    const uint64_t count = std::min<uint64_t>(50, made - done);
    EXPECT_EQ(generator.Read(count, frames), count);
  }
  EXPECT_EQ(generator.Seek(600, FROM_BEGIN), 600u);
  EXPECT_EQ(generator.Read(100, frames), 100u);
  std::vector<double> samples;
  Append(frames, 100, samples);
  return samples;
}

TEST(ExcitationSpansTest, FramesAfterASeekDoNotDependOnHowFarEarlierReadsWent) {
  for (const Case& c : kCases) {
    for (size_t workers : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " noise " << c.randomAlgorithm << " workers " << workers);
      const std::vector<double> straight = FramesAfterSeek(c, workers, 0);
      // Pulses, noise and band history all show in the frames.
      ASSERT_GT(std::count_if(straight.begin(), straight.end(), [](double v) { return v != 0.0; }), 100);
      // Stopped short of the target, past it, and in another pulse phase.
      for (uint64_t made : {7, 333, 850}) {
        SCOPED_TRACE(made);
        EXPECT_TRUE(SameBits(FramesAfterSeek(c, workers, made), straight));
      }
    }
  }
}

}  // namespace
}  // namespace plloquen2
