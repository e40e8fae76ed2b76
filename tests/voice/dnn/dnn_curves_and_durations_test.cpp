// User curves and phoneme durations through the whole synthesizer, on a
// hand-made voice whose networks give steady rows (log F0 of ln 200): F0 is
// measured on the output waveform by autocorrelation, and the network runs
// are counted to see which caches were rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "dnn_synthesizer_readers.h"
#include "label/analyzed_label.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "support/pitch_measurement.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kFramePeriod = 240;
constexpr double kRate = 48000.0;
constexpr int kPhonemes = 60;
constexpr int kLogF0Curve = 5;
constexpr int kStateEndTimes = 2;

// Steady rows, counting its runs.
class CountingProcessor : public IDnnProcessor {
 public:
  CountingProcessor(std::vector<float> row, uint64_t segment, std::atomic<int>& runs)
      : row_(std::move(row)), segment_(segment), runs_(runs) {}
  bool Run(const float*, float* output) override {
    ++runs_;
    for (uint64_t i = 0; i < segment_; ++i) std::copy(row_.begin(), row_.end(), output + i * row_.size());
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
  std::atomic<int>& runs_;
};

class CountingNetworks : public test::SilentLoader {
 public:
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    std::atomic<int>& count = runs[type];
    switch (type) {
      case DNN_MODEL_DURNN: return new CountingProcessor({4.0F, 4.0F, 4.0F, 4.0F}, 10, count);
      case DNN_MODEL_FFNN: return new CountingProcessor({0.0F}, 10, count);
      case DNN_MODEL_CNN1: return new CountingProcessor({static_cast<float>(std::log(200.0)), 7.0F}, 240, count);
      case DNN_MODEL_CNN2: {
        return new CountingProcessor(test::VoicedSpectrumRow(24), 240, count);
      }
      default: return new test::SilentProcessor;
    }
  }
  // Runs per network type.
  std::map<int32_t, std::atomic<int>> runs;

  std::map<int32_t, int> Counts() {
    std::map<int32_t, int> counts;
    for (auto& [type, n] : runs) counts[type] = n.load();
    return counts;
  }
};

double MeasureF0(const std::vector<double>& samples, size_t begin, size_t length) {
  return test::MeasureF0(samples, begin, length, kRate);
}

class DnnCurvesAndDurations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture_.LoadSettings({{"NUM_STATES", "1"},
                                       {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                       {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                       {"EMOTION_CODE", "1"},
                                       {"ALPHA", "0.55"},
                                       {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                       {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"}},
                                      Shapes(), &networks));
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    StatusCode status;
    synthesizer = MakeDnnSynthesizer(fixture_.voice, fixture_.analyzer, configuration, status);
    ASSERT_NE(synthesizer, nullptr) << status.GetCode();
    ASSERT_TRUE(synthesizer->SetLabel(test::Phonemes(kPhonemes), nullptr));
    ASSERT_TRUE(synthesizer->Open());
  }
  void TearDown() override {
    if (synthesizer) synthesizer->Close();
  }

  static std::vector<test::NetworkShape> Shapes() {
    return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
            {DNN_MODEL_CNN1, 0, 2, 2, 240},
            {DNN_MODEL_CNN2, 0, 4, 46, 240},
            {DNN_MODEL_DURNN, 0, 1, 4, 10}};
  }

  // The whole utterance from frame 0, leaving every cache in place.
  std::vector<double> Speak() { return test::Speak(*synthesizer); }

  // Frames of every phoneme (one state each), from the state end times.
  std::vector<double> PhonemeFrames() {
    std::vector<double> ends;
    EXPECT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, ends));
    std::vector<double> frames;
    double previous = 0.0;
    for (double end : ends) {
      frames.push_back(std::round((end - previous) * kRate / static_cast<double>(kFramePeriod)));
      previous = end;
    }
    return frames;
  }

  std::vector<double> LogF0(uint64_t frames) { return test::FrameValues(*synthesizer, "LF0", frames, 1); }

  CountingNetworks networks;
  std::unique_ptr<DnnSynthesizer> synthesizer;

 private:
  test::HandBuiltVoice fixture_{Shapes()};
};

TEST_F(DnnCurvesAndDurations, ALogF0CurveOverFrames0To99ChangesF0InExactlyThoseFrames) {
  const std::vector<double> plain = Speak();
  const uint64_t frames = plain.size() / kFramePeriod;
  ASSERT_GE(frames, 200u);
  EXPECT_NEAR(MeasureF0(plain, 20 * kFramePeriod, 1920), 200.0, 4.0);

  const std::vector<double> curve(100, std::log(300.0));
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kLogF0Curve, &curve));
  const std::vector<double> curved = Speak();
  ASSERT_EQ(curved.size(), plain.size());

  // The generated log F0, frame by frame.
  const std::vector<double> logF0 = LogF0(frames);
  ASSERT_EQ(logF0.size(), frames);
  for (uint64_t i = 0; i < frames; ++i) {
    // The networks give floats: ln 200 to float precision.
    EXPECT_NEAR(logF0[i], i < 100 ? std::log(300.0) : std::log(200.0), 1e-6) << "frame " << i;
  }
  // And on the waveform: windows well inside the curve, and well after it.
  for (uint64_t frame : {5u, 40u, 80u}) {
    EXPECT_NEAR(MeasureF0(curved, frame * kFramePeriod, 1920), 300.0, 6.0) << "frame " << frame;
  }
  for (uint64_t frame : {110u, 150u}) {
    EXPECT_NEAR(MeasureF0(curved, frame * kFramePeriod, 1920), 200.0, 4.0) << "frame " << frame;
  }
  // Resetting gives the plain run back exactly.
  ASSERT_TRUE(synthesizer->ResetAcousticParameters(kLogF0Curve));
  EXPECT_EQ(Speak(), plain);
}

TEST_F(DnnCurvesAndDurations, AChangedDurationChangesOnlyItsPhoneme) {
  const std::vector<double> plain = Speak();
  const std::vector<double> before = PhonemeFrames();
  ASSERT_EQ(before.size(), static_cast<size_t>(kPhonemes));
  double total = 0.0;
  for (double f : before) total += f;
  ASSERT_EQ(plain.size(), static_cast<size_t>(total) * kFramePeriod);

  constexpr size_t kChanged = 20;
  constexpr double kAdded = 6.0;
  std::vector<double> ends;
  ASSERT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, ends));
  const double seconds = kAdded * static_cast<double>(kFramePeriod) / kRate;
  for (size_t i = kChanged; i < ends.size(); ++i) ends[i] += seconds;
  ASSERT_TRUE(synthesizer->SetTimingParameters(kStateEndTimes, &ends));

  const std::vector<double> after = PhonemeFrames();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i], before[i] + (i == kChanged ? kAdded : 0.0)) << "phoneme " << i;
  }
  const std::vector<double> longer = Speak();
  ASSERT_EQ(longer.size(), plain.size() + static_cast<size_t>(kAdded) * kFramePeriod);
  // Everything before the changed phoneme is the plain run, sample for sample.
  double start = 0.0;
  for (size_t i = 0; i < kChanged; ++i) start += before[i];
  const size_t first = static_cast<size_t>(start) * kFramePeriod;
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(first), longer.begin()));
  EXPECT_NEAR(MeasureF0(longer, first + 2 * kFramePeriod, 1920), 200.0, 4.0);
}

TEST_F(DnnCurvesAndDurations, SettingAValueThatDoesNotChangeKeepsEveryCache) {
  const std::vector<double> plain = Speak();
  const std::map<int32_t, int> built = networks.Counts();
  ASSERT_GT(built.at(DNN_MODEL_CNN1), 0);
  // Reading again from the caches runs no network.
  EXPECT_EQ(Speak(), plain);
  EXPECT_EQ(networks.Counts(), built);

  std::vector<double> ends;
  ASSERT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, ends));
  const std::vector<double> noCurve;
  const std::vector<double> keepAll(50, kKeepValue);
  struct Setting {
    const char* what;
    bool (*apply)(DnnSynthesizer&, const std::vector<double>&, const std::vector<double>&,
                  const std::vector<double>&);
  };
  const Setting settings[] = {
      {"an empty log F0 curve",
       [](DnnSynthesizer& s, const std::vector<double>&, const std::vector<double>& c, const std::vector<double>&) {
         return s.SetAcousticParameters(kLogF0Curve, &c);
       }},
      {"a log F0 curve that keeps every frame",
       [](DnnSynthesizer& s, const std::vector<double>&, const std::vector<double>&, const std::vector<double>& k) {
         return s.SetAcousticParameters(kLogF0Curve, &k);
       }},
      {"the global pitch it already has",
       [](DnnSynthesizer& s, const std::vector<double>&, const std::vector<double>&, const std::vector<double>&) {
         return s.SetGlobalParameter(kLogF0Curve, s.GetGlobalParameter(kLogF0Curve));
       }},
      {"the vocoder log F0 it already has",
       [](DnnSynthesizer& s, const std::vector<double>&, const std::vector<double>&, const std::vector<double>&) {
         return s.SetVocoderParameter(kLogF0Curve, s.GetVocoderParameter(kLogF0Curve));
       }},
  };
  for (const Setting& setting : settings) {
    const std::map<int32_t, int> counts = networks.Counts();
    EXPECT_TRUE(setting.apply(*synthesizer, ends, noCurve, keepAll)) << setting.what;
    EXPECT_EQ(Speak(), plain) << setting.what;
    EXPECT_EQ(networks.Counts(), counts) << setting.what;
  }

  // The count sees a real change: new durations rebuild the CNNs.
  for (size_t i = 10; i < ends.size(); ++i) ends[i] += 0.02;
  ASSERT_TRUE(synthesizer->SetTimingParameters(kStateEndTimes, &ends));
  Speak();
  EXPECT_GT(networks.Counts().at(DNN_MODEL_CNN1), built.at(DNN_MODEL_CNN1));
}

// A log F0 curve above the stream's upper limit (ln 20,000) is stored
// limited. The same curve given again, or other values that limit to the
// same, is no change: the generated log F0 stays cached (a read that does
// not generate still finds it) and no network runs again.
TEST_F(DnnCurvesAndDurations, TheSameCurveBeyondTheLimitsKeepsTheGeneratedLogF0) {
  const std::vector<double> curve(100, 12.0);
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kLogF0Curve, &curve));
  const std::vector<double> curved = Speak();
  const double seconds = 100.0 * static_cast<double>(kFramePeriod) / kRate;
  auto cachedLogF0 = [&] {
    std::vector<double> values;
    EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0Curve, values, 0.0, seconds, false));
    return values;
  };
  const std::vector<double> cached = cachedLogF0();
  ASSERT_EQ(cached.size(), 100u);
  EXPECT_NEAR(cached[50], std::log(20000.0), 1e-9);
  const std::map<int32_t, int> built = networks.Counts();

  const std::vector<double> limited(100, std::log(20000.0) + 1.0);
  for (const std::vector<double>* again : {&curve, &limited}) {
    ASSERT_TRUE(synthesizer->SetAcousticParameters(kLogF0Curve, again));
    EXPECT_EQ(cachedLogF0(), cached);
    EXPECT_EQ(Speak(), curved);
    EXPECT_EQ(networks.Counts(), built);
  }
  // A curve that reads differently once limited drops the generated log F0.
  const std::vector<double> lower(100, 9.0);
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kLogF0Curve, &lower));
  EXPECT_LT(cachedLogF0().size(), 100u);
}

// End times set once become the user's timing; setting the same times again
// changes nothing, so no cache is dropped and no network runs again.
TEST_F(DnnCurvesAndDurations, TheSameStateEndTimesKeepEveryCache) {
  const std::vector<double> plain = Speak();
  std::vector<double> ends;
  ASSERT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, ends));
  ASSERT_TRUE(synthesizer->SetTimingParameters(kStateEndTimes, &ends));
  EXPECT_EQ(Speak(), plain);
  const std::map<int32_t, int> built = networks.Counts();
  ASSERT_TRUE(synthesizer->SetTimingParameters(kStateEndTimes, &ends));
  EXPECT_EQ(Speak(), plain);
  EXPECT_EQ(networks.Counts(), built);
}

}  // namespace
}  // namespace plloquen2
