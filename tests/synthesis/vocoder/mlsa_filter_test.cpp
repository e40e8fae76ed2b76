#include "synthesis/vocoder/mlsa_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "synthesis/sptk_c_api.h"
#include "synthesis/vocoder/vector_kernels.h"

namespace plloquen2 {
namespace {

constexpr int kOrder = 24;
constexpr double kAlpha = 0.55;
constexpr uint64_t kFrameLength = 240;
constexpr int kFrames = 40;

// Smooth random mel-cepstra whose c(0) stays inside the coefficient limits.
std::vector<std::vector<double>> MakeCepstra(unsigned seed, int order = kOrder) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<std::vector<double>> cepstra(kFrames, std::vector<double>(order + 1));
  for (auto& c : cepstra) {
    c[0] = 2.0 + 2.0 * uniform(random);
    for (int m = 1; m <= order; ++m) c[m] = 0.6 * uniform(random) / m;
  }
  return cepstra;
}

std::vector<double> MakeExcitation(unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal;
  std::vector<double> x(kFrames * kFrameLength);
  for (size_t t = 0; t < x.size(); ++t) x[t] = t % 97 == 0 ? 9.8 : 0.3 * normal(random);
  return x;
}

// The reference: the library's filter with the gain exp(b0) and the
// per-sample glide of the coefficients added here.
std::vector<double> ReferenceFilter(const std::vector<std::vector<double>>& cepstra, std::vector<double> x, int pade) {
  const int order = static_cast<int>(cepstra[0].size()) - 1;
  std::vector<double> delay(3 * (pade + 1) + pade * (order + 2), 0.0);
  std::vector<double> current(order + 1);
  std::vector<double> target(order + 1);
  std::vector<double> c = cepstra[0];
  mc2b(c.data(), current.data(), order, kAlpha);
  for (int f = 0; f < kFrames; ++f) {
    c = cepstra[f];
    mc2b(c.data(), target.data(), order, kAlpha);
    std::vector<double> increment(order + 1);
    for (int j = 0; j <= order; ++j) increment[j] = (target[j] - current[j]) / kFrameLength;
    for (uint64_t t = 0; t < kFrameLength; ++t) {
      double& s = x[f * kFrameLength + t];
      if (s != 0.0) s *= std::exp(current[0]);
      s = mlsadf(s, current.data(), order, kAlpha, pade, delay.data());
      for (int j = 0; j <= order; ++j) current[j] += increment[j];
    }
    current = target;
  }
  return x;
}

// Frames are filtered in blocks of uneven length, so that block borders fall
// anywhere in the filter's state.
std::vector<double> OurFilter(const std::vector<std::vector<double>>& cepstra, std::vector<double> x, unsigned pade) {
  MlsaFilter filter(cepstra[0].size());
  filter.SetPadeOrder(pade);
  filter.SetAlpha(kAlpha);
  for (int f = 0; f < kFrames; ++f) {
    filter.StartOfFrame(cepstra[f].data(), kFrameLength, 0);
    double* frame = x.data() + f * kFrameLength;
    const uint64_t first = static_cast<uint64_t>(f * 37) % kFrameLength;
    filter.Apply(first, frame);
    filter.Apply(kFrameLength - first, frame + first);
    filter.EndOfFrame();
  }
  return x;
}

// Both builds of the sample loop (the vector-extension one where the
// processor has it, and the generic one), orders below and above the
// filter's window slack.
TEST(MlsaFilterTest, MatchesTheLibraryFilterWithGainAndGlide) {
  const auto excitation = MakeExcitation(11);
  for (bool vectorExtensions : {true, false}) {
    vector_kernels::SetVectorExtensionsEnabled(vectorExtensions);
    for (int order : {1, 24, 59, 300}) {
      const auto cepstra = MakeCepstra(7, order);
      for (int pade : {4, 5}) {
        SCOPED_TRACE(testing::Message() << "vector extensions " << vectorExtensions << ", order " << order
                                        << ", Pade order " << pade);
        const auto reference = ReferenceFilter(cepstra, excitation, pade);
        const auto ours = OurFilter(cepstra, excitation, static_cast<unsigned>(pade));
        double error = 0.0;
        double energy = 0.0;
        for (size_t t = 0; t < ours.size(); ++t) {
          error += (ours[t] - reference[t]) * (ours[t] - reference[t]);
          energy += reference[t] * reference[t];
        }
        ASSERT_GT(energy, 0.0);
        EXPECT_LT(std::sqrt(error / energy), 1e-9);
      }
    }
  }
  vector_kernels::SetVectorExtensionsEnabled(true);
}

// A single coefficient is a pure gain exp(c0): nothing past it is read.
TEST(MlsaFilterTest, OneCoefficientIsAGain) {
  for (bool vectorExtensions : {true, false}) {
    vector_kernels::SetVectorExtensionsEnabled(vectorExtensions);
    MlsaFilter filter(1);
    const double c0 = 0.7;
    std::vector<double> x = MakeExcitation(3);
    const std::vector<double> input = x;
    for (int f = 0; f < kFrames; ++f) {
      filter.StartOfFrame(&c0, kFrameLength, 0);
      filter.Apply(kFrameLength, x.data() + f * kFrameLength);
      filter.EndOfFrame();
    }
    for (size_t t = 0; t < x.size(); t += 53) EXPECT_NEAR(x[t], input[t] * std::exp(c0), 1e-12) << t;
  }
  vector_kernels::SetVectorExtensionsEnabled(true);
}

// The impulse response of a fixed envelope has the envelope's amplitude:
// checked for every Pade order against the library's cepstrum-to-spectrum
// conversion.
TEST(MlsaFilterTest, ImpulseResponseFollowsTheEnvelopeForEveryPadeOrder) {
  constexpr int kFft = 4096;
  std::vector<double> c(kOrder + 1, 0.0);
  c[0] = 0.5;
  c[1] = 1.2;
  c[2] = -0.4;
  c[3] = 0.2;
  c[6] = -0.1;
  std::vector<double> logAmplitude(kFft);
  std::vector<double> phase(kFft);
  std::vector<double> copy = c;
  mgc2sp(copy.data(), kOrder, kAlpha, 0.0, logAmplitude.data(), phase.data(), kFft);
  for (unsigned pade : {4u, 5u, 6u, 7u}) {
    SCOPED_TRACE(pade);
    MlsaFilter filter(kOrder + 1);
    filter.SetPadeOrder(pade);
    filter.SetAlpha(kAlpha);
    std::vector<double> re(kFft, 0.0);
    std::vector<double> im(kFft, 0.0);
    re[0] = 1.0;
    filter.StartOfFrame(c.data(), kFft, 0);
    filter.Apply(kFft, re.data());
    fft(re.data(), im.data(), kFft);
    double worst = 0.0;
    for (int k = 0; k <= kFft / 2; ++k) {
      const double ours = std::log(std::hypot(re[k], im[k]));
      worst = std::max(worst, std::abs(ours - logAmplitude[k]));
    }
    // Higher Pade orders approximate exp more closely.
    EXPECT_LT(worst, pade >= 6 ? 2e-4 : 2e-3);
  }
}

TEST(MlsaFilterTest, SettingsAreClampedAndResetDropsTheGlide) {
  MlsaFilter filter(3);
  filter.SetAlpha(0.9);
  EXPECT_DOUBLE_EQ(filter.GetAlpha(), 0.6);
  filter.SetAlpha(-2.0);
  EXPECT_DOUBLE_EQ(filter.GetAlpha(), -1.0);
  const std::pair<unsigned, int> orders[] = {{0, 4}, {2, 4}, {4, 4}, {6, 6}, {7, 7}, {12, 7}};
  for (auto [given, used] : orders) {
    filter.SetPadeOrder(given);
    EXPECT_EQ(filter.GetPadeOrder(), used);
  }
  // The first frame after a reset does not glide: the gain is exp(c0) at once.
  filter.SetAlpha(0.0);
  const double loud[] = {std::log(4.0), 0.0, 0.0};
  const double quiet[] = {0.0, 0.0, 0.0};
  filter.StartOfFrame(quiet, 10, 0);
  filter.EndOfFrame();
  filter.Reset();
  filter.StartOfFrame(loud, 10, 0);
  double samples[3] = {1.0, 0.0, 1.0};
  filter.Apply(3, samples);
  EXPECT_NEAR(samples[0], 4.0, 1e-12);
  EXPECT_EQ(samples[1], 0.0);
  EXPECT_NEAR(samples[2], 4.0, 1e-12);
}

}  // namespace
}  // namespace plloquen2
