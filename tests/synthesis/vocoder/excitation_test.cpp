#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/vocoder/band_filter_bank.h"
#include "synthesis/vocoder/excitation_generator.h"
#include "synthesis/vocoder/mixed_excitation.h"
#include "synthesis/vocoder/mlsa_filter_based_mixed_excitation.h"
#include "synthesis/vocoder/random_generator.h"
#include "synthesis/vocoder/simple_excitation.h"
#include "synthesis/vocoder/vector_kernels.h"
#include "synthesis/vocoder/signal_fakes.h"

namespace plloquen2 {
namespace {

double Gain(const std::array<double, kExcitationBandTaps>& taps, double frequency) {
  std::complex<double> sum = 0.0;
  for (size_t k = 0; k < taps.size(); ++k) sum += taps[k] * std::polar(1.0, -2.0 * M_PI * frequency * static_cast<double>(k));
  return std::abs(sum);
}

TEST(BandFilterBankTest, HasTheStatedPassbandsSymmetryAndSum) {
  const BandFilterBank& bank = GetBandFilterBank();
  const double edges[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 24};
  std::array<double, kExcitationBandTaps> sum{};
  for (size_t band = 0; band < kExcitationBandCount; ++band) {
    SCOPED_TRACE(band);
    const auto& taps = bank[band];
    for (size_t k = 0; k < kExcitationBandTaps; ++k) {
      EXPECT_DOUBLE_EQ(taps[k], taps[kExcitationBandTaps - 1 - k]);
      sum[k] += taps[k];
    }
    // Half amplitude at the inner band edges, near unity inside the band.
    if (edges[band] > 0) {
      EXPECT_NEAR(Gain(taps, edges[band] / 48.0), 0.5, 0.01);
    }
    if (edges[band + 1] < 24) {
      EXPECT_NEAR(Gain(taps, edges[band + 1] / 48.0), 0.5, 0.01);
    }
    double peak = 0.0;
    for (double f = edges[band]; f <= edges[band + 1]; f += 0.01) peak = std::max(peak, Gain(taps, f / 48.0));
    EXPECT_GT(peak, 0.99);
    EXPECT_LT(peak, 1.01);
    // Far outside the band the filter is closed.
    if (edges[band + 1] + 2 < 24) {
      EXPECT_LT(Gain(taps, (edges[band + 1] + 2) / 48.0), 0.01);
    }
  }
  const double centres[] = {0.0405763, 0.0417036, 0.0417231, 0.0416734, 0.0417091, 0.0417044,
                            0.0830077, 0.0830282, 0.0829901, 0.165915,  0.332048};
  for (size_t band = 0; band < kExcitationBandCount; ++band) {
    EXPECT_NEAR(bank[band][kExcitationBandCentre], centres[band], 0.03 * centres[band]);
  }
  for (size_t k = 0; k < kExcitationBandTaps; ++k) {
    EXPECT_NEAR(sum[k], k == kExcitationBandCentre ? 1.0 : 0.0, k == kExcitationBandCentre ? 0.004 : 0.0014);
  }
}

TEST(RandomGeneratorTest, SequencesRestartAfterReset) {
  SequenceRandomGenerator sequence;
  EXPECT_EQ(sequence.Generate(), -1.0);
  GaussianRandomGenerator gaussian;
  std::vector<double> first;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const double v = gaussian.Generate();
    if (i < 16) first.push_back(v);
    sum += v;
    squares += v * v;
  }
  EXPECT_NEAR(sum / 20000, 0.0, 0.03);
  EXPECT_NEAR(squares / 20000, 1.0, 0.04);
  gaussian.Reset();
  for (double v : first) EXPECT_EQ(gaussian.Generate(), v);
  // The sequence generator gives balanced +1 and -1.
  sequence.Reset();
  double total = 0.0;
  for (int i = 0; i < 10000; ++i) total += sequence.Generate();
  EXPECT_LT(std::abs(total), 200.0);
}

TEST(PulseTrainTest, OnsetFiresAndPeriodGlidesToTheFrameValue) {
  SimpleExcitation excitation;
  excitation.StartFrame(100.0, nullptr, 0, 200);
  std::vector<double> samples;
  for (int t = 0; t < 200; ++t) samples.push_back(excitation.GetExcitation());
  excitation.SetPitch(100.0);
  EXPECT_DOUBLE_EQ(samples[0], 10.0);  // sqrt(100) on the first sample
  // The onset's phase starts at the period: the next pulse comes one sample early.
  EXPECT_DOUBLE_EQ(samples[99], 10.0);
  EXPECT_DOUBLE_EQ(samples[199], 10.0);
  EXPECT_EQ(samples[50], 0.0);
  // Gliding from 100 to 50 samples: the pulse intervals shrink.
  excitation.StartFrame(50.0, nullptr, 0, 400);
  std::vector<int> pulses;
  for (int t = 0; t < 400; ++t) {
    if (excitation.GetExcitation() != 0.0) pulses.push_back(t);
  }
  ASSERT_GE(pulses.size(), 4u);
  EXPECT_GT(pulses[1] - pulses[0], pulses.back() - pulses[pulses.size() - 2]);
}

TEST(MixedExcitationTest, ChecksBandsAndWeighsPulsesAgainstNoise) {
  MixedExcitation mixed(0, true);
  std::vector<double> bap(22, 0.0);
  EXPECT_THROW(mixed.GetExcitation(), std::runtime_error);
  EXPECT_THROW(mixed.StartFrame(0.0, bap.data(), 21, 240), std::runtime_error);
  EXPECT_THROW(mixed.StartFrame(0.0, bap.data(), 23, 240), std::runtime_error);
  EXPECT_THROW(mixed.StartFrame(0.0, bap.data(), 22, 0), std::runtime_error);
  EXPECT_THROW(MixedExcitation(2, true), std::invalid_argument);
  FastMixedExcitation fast(1);
  EXPECT_NO_THROW(fast.StartFrame(0.0, bap.data(), 7, 240));
  EXPECT_THROW(fast.StartFrame(0.0, bap.data(), 6, 240), std::runtime_error);

  // A fully voiced frame with a zero noise weight yields the pulse train
  // through the band bank: the pulses sum back to sqrt(T) at tap 80.
  MixedExcitation voiced(0, false);
  voiced.SetExcitationWeights(1.0, 0.0, 0.0);
  std::fill(bap.begin(), bap.begin() + 11, 1.0);
  voiced.StartFrame(400.0, bap.data(), 22, 400);
  std::vector<double> out;
  for (int t = 0; t < 400; ++t) out.push_back(voiced.GetExcitation());
  EXPECT_NEAR(out[80], 20.0, 1e-9);
  EXPECT_NEAR(out[10], 0.0, 1e-9);

  // With the sigmoid, a value on its threshold mixes half and half: with
  // unit noise weights the unvoiced path gives the pure noise.
  MixedExcitation unvoiced(0, true);
  std::fill(bap.begin(), bap.end(), 0.0);
  unvoiced.StartFrame(0.0, bap.data(), 22, 100);
  GaussianRandomGenerator reference;
  for (int t = 0; t < 80; ++t) (void)unvoiced.GetExcitation();
  EXPECT_DOUBLE_EQ(unvoiced.GetExcitation(), reference.Generate());
}

// Each band's pulse lands at its own delay (the band's second value times
// the period): the voicing onset's pulse comes out as the sum of the delayed
// band filters, with bands sharing a delay and bands apart, in both builds
// of the band loop; after 900 silent samples it crosses the ring's end.
TEST(MixedExcitationTest, BandsLandAtTheirDelays) {
  const BandFilterBank& bank = GetBandFilterBank();
  constexpr int kPeriod = 400;
  constexpr int kChecked = 300;  // before the next pulse's filters begin
  std::vector<double> bap(22, 1.0);
  const std::array<int, 11> delays = {0, 4, 4, 12, 40, 0, 7, 7, 7, 100, 3};
  for (size_t band = 1; band < 11; ++band) bap[11 + band] = static_cast<double>(delays[band]) / kPeriod;
  std::vector<double> expected(kPeriod, 0.0);
  for (size_t band = 0; band < 11; ++band) {
    for (size_t k = 0; k < kExcitationBandTaps; ++k) expected[delays[band] + k] += 20.0 * bank[band][k];
  }
  for (bool vectorExtensions : {true, false}) {
    vector_kernels::SetVectorExtensionsEnabled(vectorExtensions);
    for (int lead : {0, 900}) {
      SCOPED_TRACE(testing::Message() << "vector extensions " << vectorExtensions << ", lead " << lead);
      MixedExcitation mixed(0, false);
      mixed.SetExcitationWeights(1.0, 0.0, 0.0);
      if (lead > 0) {
        // Unvoiced and without noise: silence, the band values already set.
        mixed.StartFrame(0.0, bap.data(), 22, lead);
        for (int t = 0; t < lead; ++t) ASSERT_EQ(mixed.GetExcitation(), 0.0);
      }
      mixed.StartFrame(kPeriod, bap.data(), 22, kPeriod);
      for (int t = 0; t < kChecked; ++t) ASSERT_NEAR(mixed.GetExcitation(), expected[t], 1e-12) << t;
    }
  }
  vector_kernels::SetVectorExtensionsEnabled(true);
}

// The band-aperiodicity cepstrum splits pulses from noise: a high log
// amplitude keeps the pulses, a low one leaves noise.
TEST(MlsaFilterBasedMixedExcitationTest, CepstrumLevelSplitsPulsesFromNoise) {
  auto periodicity = [](double level) {
    MlsaFilterBasedMixedExcitation excitation(8);
    std::vector<double> bap(8, 0.0);
    bap[0] = level;
    std::vector<double> x;
    for (int f = 0; f < 20; ++f) {
      excitation.StartFrame(200.0, bap.data(), 8, 200);
      for (int t = 0; t < 200; ++t) x.push_back(excitation.GetExcitation());
      excitation.SetPitch(200.0);
    }
    double lagged = 0.0;
    double energy = 0.0;
    for (size_t t = 1000; t + 200 < x.size(); ++t) {
      lagged += x[t] * x[t + 200];
      energy += x[t] * x[t];
    }
    return lagged / energy;
  };
  EXPECT_GT(periodicity(8.0), 0.9);
  EXPECT_LT(std::abs(periodicity(-8.0)), 0.2);
}

TEST(ExcitationGeneratorTest, MapsLogF0ToPeriodsAndKeepsReadersInStep) {
  test::FrameSource logF0(1, {std::log(200.0), kUnsetValue, 1.0, 12.0});
  test::FrameSource bap(22, std::vector<double>(22 * 6, 1.0));
  ExcitationGenerator generator(logF0, bap, 48000, 1, true, 0, 22);
  EXPECT_DOUBLE_EQ(generator.ToPeriod(std::log(200.0)), 240.0);
  EXPECT_EQ(generator.ToPeriod(kUnsetValue), 0.0);
  EXPECT_DOUBLE_EQ(generator.ToPeriod(1.0), 2400.0);
  EXPECT_DOUBLE_EQ(generator.ToPeriod(12.0), 2.4);
  EXPECT_THROW(ExcitationGenerator(logF0, bap, 48000, 4, true, 0, 22), std::logic_error);

  ASSERT_TRUE(generator.Open());
  GeneratedParameters<double> frames(6, 240);
  // log F0 is shorter than BAP: both stop at frame 4.
  EXPECT_EQ(generator.Read(6, frames), 4u);
  EXPECT_EQ(generator.GetPosition(), 4u);
  EXPECT_EQ(bap.GetPosition(), 4u);
  GeneratedParameters<double> none(1, 0);
  EXPECT_THROW(generator.Read(1, none), SynthesizerException);
  EXPECT_EQ(generator.Seek(1, FROM_BEGIN), 1u);
  EXPECT_EQ(logF0.GetPosition(), 1u);
  EXPECT_EQ(bap.GetPosition(), 1u);
  for (int type : {0, 2, 3}) {
    SCOPED_TRACE(type);
    ExcitationGenerator other(logF0, bap, 48000, type, true, 1, 22);
    ASSERT_TRUE(other.Open());
    EXPECT_EQ(other.Read(4, frames), 4u);
    for (uint64_t i = 0; i < 4; ++i) {
      for (uint64_t t = 0; t < 240; ++t) ASSERT_TRUE(std::isfinite(frames.GetVector(i)[t]));
    }
  }
}

}  // namespace
}  // namespace plloquen2
