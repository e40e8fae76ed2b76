#include "synthesis/vocoder/equalizer.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace plloquen2 {

namespace {

// h(0..31); h(62 - k) = h(k).
constexpr std::array<double, 32> kEqualizerHalf = {
    -1.72148e-05, 2.09968e-05,  0.0001979,    0.000297709, -5.12272e-05, -0.000670442, -0.000822924, -0.000347432,
    -5.37487e-05, -0.000214158, 0.000314515,  0.00196274,  0.002495,     -0.00024015,  -0.00407145,  -0.00454136,
    -0.00164322,  -4.09556e-05, -0.00073662,  0.00169998,  0.00876722,   0.0108371,    -0.000493998, -0.0161217,
    -0.018178,    -0.00622298,  0.000831153,  -0.00236706, 0.011633,     0.0691762,    0.147498,     0.58299};

// ring[(start + k) mod 63] += x * taps[k] in two straight runs; built for
// AVX2 as well where the processor has it. Not under a sanitizer: the
// resolver of the clones runs before the sanitizer's runtime is set up, and
// an instrumented resolver crashes the program before main.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define PLLOQUEN2_EQUALIZER_CLONES
#else
#define PLLOQUEN2_EQUALIZER_CLONES __attribute__((target_clones("avx2", "default")))
#endif
PLLOQUEN2_EQUALIZER_CLONES void Scatter(double* ring, size_t start, const double* taps,
                                                               double x) {
  const size_t first = Equalizer::kTaps - start;
  double* __restrict tail = ring + start;
  for (size_t k = 0; k < first; ++k) tail[k] += x * taps[k];
  double* __restrict head = ring;
  const double* __restrict rest = taps + first;
  for (size_t k = 0; k < start; ++k) head[k] += x * rest[k];
}

}  // namespace

double Equalizer::GetCoefficient(size_t k) { return k < 32 ? kEqualizerHalf[k] : kEqualizerHalf[62 - k]; }

void Equalizer::ClearRing() {
  std::fill(std::begin(ring_), std::end(ring_), 0.0);
  ringPosition_ = 0;
}

bool Equalizer::Open() {
  ClearRing();
  const bool opened = upstream_.Open();
  ClearRing();
  return opened;
}

void Equalizer::Close() {
  ClearRing();
  upstream_.Close();
  ClearRing();
}

uint64_t Equalizer::Seek(int32_t offset, SeekBase base) {
  const uint64_t before = upstream_.GetPosition();
  const uint64_t after = upstream_.Seek(offset, base);
  if (after != before) ClearRing();
  return after;
}

uint64_t Equalizer::Read(uint64_t count, IParameters<double>& out) {
  const uint64_t frames = upstream_.Read(count, out);
  const uint64_t frameLength = out.GetDimension();
  std::array<double, kTaps> taps{};
  for (size_t k = 0; k < kTaps; ++k) taps[k] = GetCoefficient(k);
  for (uint64_t i = 0; i < frames; ++i) {
    double* samples = out.GetVector(i);
    for (uint64_t t = 0; t < frameLength; ++t) {
      const double x = samples[t];
      Scatter(ring_, ringPosition_, taps.data(), x);
      samples[t] = ring_[ringPosition_];
      ring_[ringPosition_] = 0.0;
      if (++ringPosition_ == kTaps) ringPosition_ = 0;
    }
  }
  return frames;
}

}  // namespace plloquen2
