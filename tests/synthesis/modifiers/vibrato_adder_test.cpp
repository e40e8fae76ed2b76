// The vibrato stage against a model that computes every stretch at once from
// the whole streams, read in blocks of every size and out of order; and a
// watched upstream showing that the first block reads only a bounded way
// ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "synthesis/modifiers/vibrato_adder.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/vocoder/signal_fakes.h"

namespace plloquen2 {
namespace {

constexpr double kUnset = -1e10;

// Log F0 per frame and [depth, rate] per frame; either may be shorter.
struct Streams {
  std::vector<double> logF0;
  std::vector<double> vibrato;
  uint64_t LogF0Frames() const { return logF0.size(); }
  uint64_t VibratoFrames() const { return vibrato.size() / 2; }
  double Depth(uint64_t f) const { return vibrato[2 * f]; }
  double Rate(uint64_t f) const { return vibrato[2 * f + 1]; }
  bool IsVibrato(uint64_t f) const {
    return f < LogF0Frames() && f < VibratoFrames() && logF0[f] != kUnset && Depth(f) != kUnset &&
           Rate(f) != kUnset;
  }
  // Whether the stage can deliver frame f at all.
  bool Delivers(uint64_t f) const { return f < LogF0Frames() && (logF0[f] == kUnset || f < VibratoFrames()); }
};

// The output of every frame the streams deliver: each stretch of vibrato
// frames (frame 0 never counts) fades in from 0 by rate x 2 x frame period
// per frame up to 1, fades out backward by a running sum until it reaches 1,
// and accumulates its rates as the phase.
std::vector<double> Model(const Streams& s, double framePeriod) {
  const uint64_t n = s.LogF0Frames();
  const double step = 2.0 * framePeriod;
  auto rate = [&](uint64_t f) { return std::clamp(s.Rate(f), 2.0, 10.0); };
  std::vector<double> envelope(n, 0.0);
  std::vector<double> phase(n, 0.0);
  for (uint64_t a = 1; a < n;) {
    if (!s.IsVibrato(a)) {
      ++a;
      continue;
    }
    uint64_t e = a;
    while (s.IsVibrato(e)) ++e;
    double fade = 0.0;
    double accumulated = 0.0;
    for (uint64_t f = a; f < e; ++f) {
      fade = fade >= 1.0 ? 1.0 : std::min(1.0, fade + rate(f) * step);
      envelope[f] = fade;
      accumulated += rate(f);
      phase[f] = accumulated;
    }
    double sum = 0.0;
    for (uint64_t f = e; f-- > a;) {
      if (sum < 1.0) {
        sum += rate(f) * step;
        envelope[f] *= sum;
      }
    }
    a = e;
  }
  std::vector<double> out(n, 0.0);
  for (uint64_t f = 0; f < n; ++f) {
    const double x = s.logF0[f];
    out[f] = x;
    if (x == kUnset || f >= s.VibratoFrames() || s.Depth(f) == kUnset || s.Rate(f) == kUnset) continue;
    const double depth = std::clamp(s.Depth(f), 0.0, 400.0) * envelope[f];
    if (depth > 0.0) {
      out[f] = x + std::sin(2.0 * M_PI * framePeriod * phase[f]) * depth * (0.05776226504666211 * 0.01);
    }
  }
  return out;
}

// Voiced frames [begin, end) with vibrato values that vary frame by frame
// (depths and rates beyond their limits included).
void Voice(Streams& s, uint64_t begin, uint64_t end) {
  for (uint64_t f = begin; f < end; ++f) {
    s.logF0[f] = 5.0 + 0.001 * static_cast<double>(f % 13);
    s.vibrato[2 * f] = f % 41 == 0 ? 500.0 : (f % 43 == 0 ? -20.0 : 30.0 + static_cast<double>(f % 17) * 7.0);
    s.vibrato[2 * f + 1] = f % 31 == 0 ? 1.0 : (f % 37 == 0 ? 20.0 : 2.0 + static_cast<double>(f % 9));
  }
}

Streams Unvoiced(uint64_t frames) {
  Streams s;
  s.logF0.assign(frames, kUnset);
  s.vibrato.assign(2 * frames, kUnset);
  return s;
}

struct Case {
  std::string what;
  Streams streams;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    Case c{"one long run crossing every block border", Unvoiced(700)};
    Voice(c.streams, 3, 650);
    cases.push_back(c);
  }
  {
    Case c{"runs shorter and longer than the look-ahead, one frame apart", Unvoiced(650)};
    uint64_t f = 1;
    for (uint64_t length : {1, 2, 5, 20, 49, 50, 51, 52, 99, 100, 101, 60}) {
      Voice(c.streams, f, f + length);
      f += length + 1;
    }
    cases.push_back(c);
  }
  {
    Case c{"a run to the end of both streams", Unvoiced(500)};
    Voice(c.streams, 120, 500);
    cases.push_back(c);
  }
  {
    Case c{"a run from frame 0", Unvoiced(300)};
    Voice(c.streams, 0, 260);
    cases.push_back(c);
  }
  cases.push_back({"no voiced frame", Unvoiced(400)});
  {
    Case c{"vibrato values missing inside voiced runs", Unvoiced(500)};
    Voice(c.streams, 10, 480);
    for (uint64_t f : {40, 41, 200, 333}) c.streams.vibrato[2 * f] = kUnset;
    for (uint64_t f : {100, 260}) c.streams.vibrato[2 * f + 1] = kUnset;
    cases.push_back(c);
  }
  {
    Case c{"the slowest rate everywhere", Unvoiced(400)};
    Voice(c.streams, 5, 380);
    for (uint64_t f = 0; f < 400; ++f) c.streams.vibrato[2 * f + 1] = 1.0;
    cases.push_back(c);
  }
  {
    Case c{"the vibrato stream ends inside a run", Unvoiced(400)};
    Voice(c.streams, 50, 400);
    c.streams.vibrato.resize(2 * 300);
    cases.push_back(c);
  }
  return cases;
}

// Reads the blocks starting at the given frames, each after a seek, and
// checks every frame delivered against the model.
void ExpectBlocks(const Case& c, double framePeriod, uint64_t block, const std::vector<uint64_t>& starts) {
  const std::vector<double> expected = Model(c.streams, framePeriod);
  test::FrameSource logF0(1, c.streams.logF0);
  test::FrameSource vibrato(2, c.streams.vibrato);
  VibratoAdder adder(logF0, vibrato, framePeriod);
  ASSERT_TRUE(adder.Open());
  GeneratedParameters<double> out(block, 1);
  for (uint64_t start : starts) {
    adder.Seek(static_cast<int32_t>(start), FROM_BEGIN);
    const uint64_t n = adder.Read(block, out);
    uint64_t delivered = 0;
    while (delivered < block && c.streams.Delivers(start + delivered)) ++delivered;
    ASSERT_EQ(n, delivered) << c.what << ", block " << block << " at " << start;
    for (uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(out.GetVector(i)[0], expected[start + i]) << c.what << ", frame " << start + i << ", block " << block;
    }
  }
}

TEST(VibratoAdder, GivesTheWholeStretchResultWhateverTheBlocks) {
  for (const Case& c : Cases()) {
    const uint64_t frames = c.streams.LogF0Frames();
    for (double framePeriod : {0.005, 0.0023}) {
      for (uint64_t block : {1, 7, 64, 240, 5000}) {
        std::vector<uint64_t> forward;
        for (uint64_t start = 0; start < frames; start += block) forward.push_back(start);
        ExpectBlocks(c, framePeriod, block, forward);
        std::vector<uint64_t> backward(forward.rbegin(), forward.rend());
        ExpectBlocks(c, framePeriod, block, backward);
      }
    }
  }
}

// Counts how far into the stream it was read.
class WatchedSource : public test::FrameSource {
 public:
  using FrameSource::FrameSource;
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    const uint64_t first = GetPosition();
    const uint64_t n = FrameSource::Read(count, out);
    if (n > 0) furthest = std::max(furthest, first + n);
    return n;
  }
  uint64_t furthest = 0;  // one past the last frame delivered
};

TEST(VibratoAdder, TheFirstBlockOfALongRunReadsOnlyABoundedWayAhead) {
  constexpr uint64_t kFrames = 200000;
  constexpr uint64_t kBlock = 240;
  Streams s = Unvoiced(kFrames);
  Voice(s, 1, kFrames);
  WatchedSource logF0(1, s.logF0);
  WatchedSource vibrato(2, s.vibrato);
  VibratoAdder adder(logF0, vibrato, 0.005);
  // The fade-out sum grows by at least 2 Hz x 0.01 s per frame.
  EXPECT_LE(adder.GetLookAhead(), 51u);
  ASSERT_TRUE(adder.Open());
  GeneratedParameters<double> out(kBlock, 1);
  ASSERT_EQ(adder.Read(kBlock, out), kBlock);
  EXPECT_LT(logF0.furthest, kBlock + 2048) << "log F0 read to frame " << logF0.furthest;
  EXPECT_LT(vibrato.furthest, kBlock + 2048) << "vibrato read to frame " << vibrato.furthest;

  // The model over the whole stream agrees on the block (the run goes on
  // far beyond the look-ahead, so its end cannot matter here).
  const std::vector<double> expected = Model(s, 0.005);
  for (uint64_t i = 0; i < kBlock; ++i) ASSERT_EQ(out.GetVector(i)[0], expected[i]) << i;
}

}  // namespace
}  // namespace plloquen2
