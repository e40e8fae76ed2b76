// The voice's emotion-weighted corrections through the whole synthesizer: a
// two-emotion voice whose network gives steady rows, with per-emotion
// LF0_SHIFT, VUV_SHIFT, VIB_AMPLITUDE_RATIO, VIB_FREQUENCY_RATIO and
// HUSKY_SHIFT. Each read-back stream must hold the network's value corrected
// by the mix of the two emotions' values under the default style weights
// (added for the shifts, multiplied for the ratios).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dnn_steady_voice_fixtures.h"

namespace plloquen2 {
namespace {

constexpr int kPhonemes = 90;
constexpr int kLogF0 = 5;
constexpr int kVibratoAmplitude = 6;
constexpr int kVibratoFrequency = 7;
constexpr int kLogF0WithVoicing = 10;
constexpr int kVibratoWithVoicing = 11;
constexpr int kHuskiness = 13;

// The network's row: LF0 (log F0, voicing), VIB (amplitude, frequency,
// voicing), MGC0, BAP0 (the negated huskiness).
constexpr float kVoicing = 0.8F;
constexpr float kAmplitude = 50.0F;
constexpr float kFrequency = 6.0F;
constexpr float kBap0 = -0.5F;
const float kLogF0Row = static_cast<float>(std::log(200.0));

// Per-emotion values: row 0, row 1.
constexpr double kLf0Shift[] = {0.1, -0.2};
constexpr double kVuvShift[] = {-0.4, 0.4};
constexpr double kAmplitudeRatio[] = {0.5, 2.0};
constexpr double kFrequencyRatio[] = {1.5, 0.5};
constexpr double kHuskyShift[] = {1.0, -2.0};
constexpr double kAlpha[] = {0.5, 0.6};  // MIN_ALPHA and MAX_ALPHA 0.05 either side
constexpr double kUserAlpha = 0.5;
constexpr int kAlphaType = 3;

double Mix(const double (&values)[2], const std::vector<double>& w) { return w[0] * values[0] + w[1] * values[1]; }

class DnnWeightedChangers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(voice_.loaded);
    label_ = test::Phonemes(kPhonemes);
    StatusCode status;
    synthesizer_ = voice_.Build(SynthesisConfiguration(), label_, status);
    ASSERT_NE(synthesizer_, nullptr) << status.GetCode();
  }
  // Every frame of the all-pass constant the vocoder reads.
  std::vector<double> ShiftedAlpha(uint64_t frames) { return ShiftedAlpha(*synthesizer_, frames); }
  static std::vector<double> ShiftedAlpha(DnnSynthesizer& synthesizer, uint64_t frames) {
    return test::FrameValues(synthesizer, "SHIFTED_ALPHA", frames, 1);
  }
  // A second synthesizer over the same voice, with frame curves for alpha
  // and huskiness.
  std::unique_ptr<DnnSynthesizer> BuildWithCurves() {
    SynthesisConfiguration configuration;
    configuration.forcedFrameParameters = true;
    StatusCode status;
    std::unique_ptr<DnnSynthesizer> synthesizer = voice_.Build(configuration, label_, status);
    EXPECT_NE(synthesizer, nullptr) << status.GetCode();
    return synthesizer;
  }
  void TearDown() override {
    if (synthesizer_) synthesizer_->Close();
  }

  test::SteadyVoice voice_{{{"ACOUSTIC_FEATURES", "LF0,VIB,MGC0,BAP0,MGC1,BAP"},
                            {"ACOUSTIC_FEATURE_DIMENSIONS", "2,3,1,1,24,22"},
                            {"EMOTION_CODE", "1,0;0,1"},
                            {"LF0_SHIFT", "0.1,-0.2"},
                            {"VUV_SHIFT", "-0.4,0.4"},
                            {"VIB_AMPLITUDE_RATIO", "0.5,2"},
                            {"VIB_FREQUENCY_RATIO", "1.5,0.5"},
                            {"HUSKY_SHIFT", "1,-2"},
                            {"ALPHA", "0.5,0.6"}},
                           {kLogF0Row, kVoicing, kAmplitude, kFrequency, 1.0F, 7.0F, kBap0},
                           2};
  AnalyzedLabel label_;
  std::unique_ptr<DnnSynthesizer> synthesizer_;
};

TEST_F(DnnWeightedChangers, EveryStreamHoldsTheStyleWeightedMixOfItsEmotionValues) {
  struct Weights {
    std::vector<double> given;
    std::vector<double> normalised;
  };
  const Weights cases[] = {
      {{1.0, 0.0}, {1.0, 0.0}},  // row 0 alone: the shifted voicing 0.4 is unvoiced
      {{0.0, 1.0}, {0.0, 1.0}},
      {{3.0, 1.0}, {0.75, 0.25}},
      {{0.0, 0.0}, {0.5, 0.5}},  // no weight at all: every emotion alike
  };
  ASSERT_TRUE(synthesizer_->SetGlobalParameter(kAlphaType, kUserAlpha));
  for (const Weights& c : cases) {
    const std::string what = "weights " + std::to_string(c.given[0]) + ", " + std::to_string(c.given[1]);
    ASSERT_TRUE(synthesizer_->SetDefaultStyleWeights(c.given)) << what;
    const std::vector<double>& w = c.normalised;
    const double logF0 = kLogF0Row + Mix(kLf0Shift, w);
    const double voicing = kVoicing + Mix(kVuvShift, w);
    const bool voiced = voicing >= 0.5;
    const struct {
      int type;
      std::vector<double> frame;
    } streams[] = {
        {kLogF0WithVoicing, {logF0, voicing}},
        {kLogF0, {voiced ? logF0 : kUnsetValue}},
        {kVibratoWithVoicing, {kAmplitude * Mix(kAmplitudeRatio, w), kFrequency * Mix(kFrequencyRatio, w), 1.0}},
        {kVibratoAmplitude, {kAmplitude * Mix(kAmplitudeRatio, w)}},
        {kVibratoFrequency, {kFrequency * Mix(kFrequencyRatio, w)}},
        {kHuskiness, {-kBap0 + Mix(kHuskyShift, w)}},
    };
    for (const auto& stream : streams) {
      const std::vector<double> values = test::ReadStream(*synthesizer_, stream.type);
      const size_t width = stream.frame.size();
      ASSERT_GE(values.size(), width * kPhonemes) << what << ", type " << stream.type;
      ASSERT_EQ(values.size() % width, 0u);
      for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_NEAR(values[i], stream.frame[i % width], 1e-6) << what << ", type " << stream.type << ", value " << i;
      }
    }
    // Each emotion's alpha moved by the user's alpha within its own range,
    // then mixed.
    const uint64_t frames = test::PhonemeStarts(*synthesizer_).back();
    const std::vector<double> alpha = ShiftedAlpha(frames);
    ASSERT_EQ(alpha.size(), frames) << what;
    for (double a : alpha) ASSERT_NEAR(a, Mix(kAlpha, w) + kUserAlpha * 0.05, 1e-9) << what;
  }
}

TEST_F(DnnWeightedChangers, FrameWeightRowsChangeTheMixFrameByFrame) {
  ASSERT_TRUE(synthesizer_->SetDefaultStyleWeights({0.0, 1.0}));
  // Rows for frames 0 to 269 (past the first cache blocks): row 0 alone in
  // the frames 3 mod 7 and below 9, the default elsewhere.
  constexpr size_t kRows = 270;
  std::vector<double> rows;
  for (size_t f = 0; f < kRows; ++f) {
    const bool first = f % 7 == 3 || f < 9;
    rows.insert(rows.end(), {first ? 1.0 : kKeepValue, first ? 0.0 : kKeepValue});
  }
  ASSERT_TRUE(synthesizer_->SetAcousticParameters(1, &rows));
  const std::vector<double> logF0 = test::ReadStream(*synthesizer_, kLogF0WithVoicing);
  const std::vector<double> amplitude = test::ReadStream(*synthesizer_, kVibratoAmplitude);
  const std::vector<double> huskiness = test::ReadStream(*synthesizer_, kHuskiness);
  const size_t frames = huskiness.size();
  ASSERT_GT(frames, kRows);
  ASSERT_EQ(logF0.size(), 2 * frames);
  ASSERT_EQ(amplitude.size(), frames);
  for (size_t f = 0; f < frames; ++f) {
    const bool first = f < kRows && (f % 7 == 3 || f < 9);
    const std::vector<double> w = first ? std::vector<double>{1.0, 0.0} : std::vector<double>{0.0, 1.0};
    ASSERT_NEAR(logF0[2 * f], kLogF0Row + Mix(kLf0Shift, w), 1e-6) << "frame " << f;
    ASSERT_NEAR(logF0[2 * f + 1], kVoicing + Mix(kVuvShift, w), 1e-6) << "frame " << f;
    ASSERT_NEAR(amplitude[f], kAmplitude * Mix(kAmplitudeRatio, w), 1e-6) << "frame " << f;
    ASSERT_NEAR(huskiness[f], -kBap0 + Mix(kHuskyShift, w), 1e-6) << "frame " << f;
  }
}

TEST_F(DnnWeightedChangers, AlphaAndHuskinessCurvesAreHeldWithinTheirLimits) {
  // Without forced frame parameters there is no curve for either.
  const std::vector<double> none(10, 0.5);
  EXPECT_FALSE(synthesizer_->SetAcousticParameters(kAlphaType, &none));
  EXPECT_FALSE(synthesizer_->SetAcousticParameters(kHuskiness, &none));
  synthesizer_->Close();
  synthesizer_ = BuildWithCurves();
  ASSERT_NE(synthesizer_, nullptr);

  const std::vector<double> w = {1.0, 0.0};  // a new synthesizer speaks the first emotion
  ASSERT_TRUE(synthesizer_->SetGlobalParameter(kAlphaType, kUserAlpha));
  // The global huskiness is limited to [-20, 20] on top of the network's.
  ASSERT_TRUE(synthesizer_->SetGlobalParameter(kHuskiness, 25.0));
  const double globalHusky = 20.0;
  // Frames 0-9 beyond the upper limits, 10-19 beyond the lower alpha limit
  // and inside the huskiness range, the rest kept.
  std::vector<double> alphaCurve(20, 2.0);
  std::vector<double> huskyCurve(20, 30.0);
  std::fill(alphaCurve.begin() + 10, alphaCurve.end(), -2.0);
  std::fill(huskyCurve.begin() + 10, huskyCurve.end(), -5.0);
  ASSERT_TRUE(synthesizer_->SetAcousticParameters(kAlphaType, &alphaCurve));
  ASSERT_TRUE(synthesizer_->SetAcousticParameters(kHuskiness, &huskyCurve));

  const uint64_t frames = test::PhonemeStarts(*synthesizer_).back();
  const std::vector<double> alpha = ShiftedAlpha(frames);
  const std::vector<double> huskiness = test::ReadStream(*synthesizer_, kHuskiness);
  const std::vector<double> originalHuskiness = test::ReadStream(*synthesizer_, 20);
  ASSERT_EQ(alpha.size(), frames);
  ASSERT_EQ(huskiness.size(), frames);
  ASSERT_EQ(originalHuskiness.size(), frames);
  for (uint64_t f = 0; f < frames; ++f) {
    const double u = f < 10 ? 1.0 : (f < 20 ? -1.0 : kUserAlpha);
    ASSERT_NEAR(alpha[f], Mix(kAlpha, w) + u * 0.05, 1e-9) << "frame " << f;
    ASSERT_EQ(originalHuskiness[f], globalHusky) << "frame " << f;
    ASSERT_EQ(huskiness[f], f < 10 ? 20.0 : (f < 20 ? -5.0 : globalHusky)) << "frame " << f;
  }

  // Without "BAP0" the huskiness is the global value alone, held within
  // [-10, 10] before the curve.
  test::SteadyVoice plain({{"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                           {"ACOUSTIC_FEATURE_DIMENSIONS", "2,1,24,22"},
                           {"EMOTION_CODE", "1,0;0,1"},
                           {"HUSKY_SHIFT", "1,-2"}},
                          {kLogF0Row, kVoicing, 7.0F}, 2);
  ASSERT_TRUE(plain.loaded);
  SynthesisConfiguration configuration;
  configuration.forcedFrameParameters = true;
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> other = plain.Build(configuration, label_, status);
  ASSERT_NE(other, nullptr) << status.GetCode();
  ASSERT_TRUE(other->SetGlobalParameter(kHuskiness, 25.0));
  ASSERT_TRUE(other->SetAcousticParameters(kHuskiness, &huskyCurve));
  const std::vector<double> plainHuskiness = test::ReadStream(*other, kHuskiness);
  ASSERT_EQ(plainHuskiness.size(), frames);
  for (uint64_t f = 0; f < frames; ++f) {
    ASSERT_EQ(plainHuskiness[f], f < 10 ? 20.0 : (f < 20 ? -5.0 : 10.0)) << "frame " << f;
  }
  other->Close();
}

}  // namespace
}  // namespace plloquen2
