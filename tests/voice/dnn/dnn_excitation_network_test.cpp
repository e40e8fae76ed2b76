// The excitation network between the excitation generator and the MLSA
// filter, run through the whole DNN pipeline of a small hand-made voice (a
// duration network of 4 frames per phoneme, steady 130 Hz log F0 and a
// half-aperiodic mixed excitation, whose noise makes every frame unique).
// The generated ONNX network multiplies the core of its excitation input by
// a gain of 0.5 plus the sum of the frame's latent values, so that the
// synthesizer's output must be the same voice without the network times
// that gain (and still at the voice's pitch, measured by autocorrelation):
// any shifted, lost, repeated or regenerated excitation frame at a segment
// joint breaks the match.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "neural_vocoder_records.h"
#include "spectrum_filter_fixtures.h"
#include "support/pitch_measurement.h"
#include "support/test_support.h"

namespace plloquen2 {
namespace {

using test::OpenSteady;
using test::Phonemes;
using test::Segments;
using test::SpeakToTimingEnd;

constexpr uint64_t kRate = 48000;
constexpr uint64_t kPeriod = 240;
constexpr uint64_t kFramesPerPhoneme = 4;
constexpr double kF0 = 130.0;

// The latent stream the voice offers, empty for a voice without one.
using Latent = std::vector<float>;

std::map<std::string, std::string> Layout(const Latent& latent) {
  std::string features = "LF0,MGC0,MGC1,BAP";
  std::string dimensions = "2,1,19,22";
  if (!latent.empty()) {
    features += ",LAT";
    dimensions += "," + std::to_string(latent.size());
  }
  return {{"ACOUSTIC_FEATURES", features}, {"ACOUSTIC_FEATURE_DIMENSIONS", dimensions}};
}

std::vector<float> Cnn2Row(const Latent& latent) {
  std::vector<float> row = test::VoicedSpectrumRow(19);
  row.insert(row.end(), latent.begin(), latent.end());
  return row;
}

// CNN1 gives log F0 with a voicing column and c0; CNN2 a flat spectrum,
// half-aperiodic bands and the latent values.
struct Voice : test::SteadyVoice {
  explicit Voice(const Latent& latent)
      : SteadyVoice(Layout(latent), {static_cast<float>(std::log(kF0)), 1.0F, 7.0F}, Cnn2Row(latent)) {}
};

// A vocoder record of kind 2 (excitation network) over that network.
std::unique_ptr<NeuralVocoder> ExcitationNetworkRecord(const Segments& s, uint64_t frameDimension, float bias) {
  const std::string dimension = std::to_string(frameDimension);
  return test::MakeVocoderRecord({"2", "LAT", dimension, frameDimension, 1, kRate, kPeriod}, s,
                                 test::ExcitationNetwork(s, kPeriod, frameDimension, bias));
}

// The voice without a network: the reference for the excitation network.
std::vector<double> SpeakWithoutNetwork(const Latent& latent, const AnalyzedLabel& label) {
  Voice voice(latent);
  EXPECT_TRUE(voice.loaded);
  std::unique_ptr<DnnSynthesizer> plain = OpenSteady(voice, SynthesisConfiguration(), label);
  return plain == nullptr ? std::vector<double>() : SpeakToTimingEnd(*plain, 7);
}

// The first sample where actual differs from gain * reference by more than
// a float rounding of the excitation allows, or -1.
long FirstMismatch(const std::vector<double>& actual, const std::vector<double>& reference, double gain) {
  double peak = 0.0;
  for (double v : reference) peak = std::max(peak, std::abs(v));
  const double tolerance = 1e-5 * peak * gain;
  for (size_t t = 0; t < std::min(actual.size(), reference.size()); ++t) {
    if (std::abs(actual[t] - gain * reference[t]) > tolerance) return static_cast<long>(t);
  }
  return -1;
}

TEST(DnnExcitationNetwork, OutputIsTheFilterVocoderOverTheNetworksExcitationForEveryBlockSize) {
  const Segments segments{16, 2, 2};  // 12 frames a run
  struct Case {
    const char* what;
    Latent latent;
    double prefetchSeconds;
    uint32_t threads;
    double gain;  // bias 0.5 plus the latent sum
  };
  const Case cases[] = {
      {"no latent stream: the network sees zero frame features", {}, 0.0, 0, 0.5},
      {"latent stream of two values", {0.125F, 0.125F}, 0.0, 0, 0.75},
      {"latent stream, network input prefetched on two threads", {0.25F, 0.5F}, 0.05, 2, 1.25},
  };
  // 31 phonemes of 4 frames: 124 frames, ten full runs and one that ends
  // inside its right margin.
  const AnalyzedLabel label = Phonemes(31);
  const uint64_t expectedSamples = 31 * kFramesPerPhoneme * kPeriod;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> reference = SpeakWithoutNetwork(c.latent, label);
    ASSERT_EQ(reference.size(), expectedSamples);
    double energy = 0.0;
    for (double v : reference) energy += v * v;
    ASSERT_GT(energy, 0.0);

    std::unique_ptr<NeuralVocoder> record =
        ExcitationNetworkRecord(segments, std::max<uint64_t>(c.latent.size(), 1), 0.5F);
    ASSERT_NE(record, nullptr);
    Voice voice(c.latent);
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.prenetInputPrefetchingTime = c.prefetchSeconds;
    configuration.numThreads = c.threads;
    std::unique_ptr<DnnSynthesizer> synthesizer = OpenSteady(voice, configuration, label, record.get());
    ASSERT_NE(synthesizer, nullptr);
    EXPECT_EQ(synthesizer->GetFramePeriod(), kPeriod);
    EXPECT_EQ(synthesizer->GetSamplingFrequency(), kRate);

    // One block for the whole utterance, the pipeline's usual block, and
    // single frames: the same samples, each the reference times the gain.
    const std::vector<double> whole = SpeakToTimingEnd(*synthesizer, 1000);
    EXPECT_EQ(whole.size(), expectedSamples);
    EXPECT_EQ(FirstMismatch(whole, reference, c.gain), -1);
    EXPECT_NEAR(test::MeasureF0(whole, expectedSamples / 3, 4800, kRate), kF0, 2.0);
    for (const uint64_t block : {7u, 1u}) {
      SCOPED_TRACE("blocks of " + std::to_string(block) + " frames");
      const std::vector<double> chunked = SpeakToTimingEnd(*synthesizer, block);
      EXPECT_EQ(chunked, whole);
    }
    // The utterance again after closing.
    synthesizer->Close();
    ASSERT_TRUE(synthesizer->SetLabel(label, nullptr));
    ASSERT_TRUE(synthesizer->Open());
    EXPECT_EQ(SpeakToTimingEnd(*synthesizer, 7), whole);
    synthesizer->Close();
  }
}

TEST(DnnExcitationNetwork, SegmentJointsKeepEveryExcitationFrameOnce) {
  // Runs whose core is shorter than their margins read every excitation
  // frame in several runs (five for a core of 2 in 10); without a left
  // margin, the last run reads the utterance's last frame a second time.
  struct Case {
    const char* what;
    Segments segments;
    double prefetchSeconds;
  };
  const Case cases[] = {
      {"core of 2 between margins of 4", {10, 4, 4}, 0.0},
      {"core of 2 between margins of 4, prefetched input", {10, 4, 4}, 0.05},
      {"core of 1 between margins of 4 and 5", {10, 4, 5}, 0.0},
      {"core of 5 with no left margin", {8, 0, 3}, 0.0},
  };
  const AnalyzedLabel label = Phonemes(9);  // 36 frames
  const std::vector<double> reference = SpeakWithoutNetwork({}, label);
  ASSERT_EQ(reference.size(), 9 * kFramesPerPhoneme * kPeriod);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<NeuralVocoder> record = ExcitationNetworkRecord(c.segments, 1, 0.5F);
    ASSERT_NE(record, nullptr);
    Voice voice({});
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.prenetInputPrefetchingTime = c.prefetchSeconds;
    std::unique_ptr<DnnSynthesizer> synthesizer = OpenSteady(voice, configuration, label, record.get());
    ASSERT_NE(synthesizer, nullptr);
    for (const uint64_t block : {1000u, 3u}) {
      SCOPED_TRACE("blocks of " + std::to_string(block) + " frames");
      const std::vector<double> samples = SpeakToTimingEnd(*synthesizer, block);
      EXPECT_EQ(samples.size(), reference.size());
      const long mismatch = FirstMismatch(samples, reference, 0.5);
      EXPECT_EQ(mismatch, -1) << "frame " << mismatch / static_cast<long>(kPeriod);
    }
    synthesizer->Close();
  }
}

TEST(DnnExcitationNetwork, RefusesANetworkWhoseFrameFeaturesAreNotTheLatentStream) {
  // The network's frame features are the latent stream's frames.
  for (const uint64_t frameDimension : {1u, 3u}) {
    SCOPED_TRACE("latent stream of 2 for " + std::to_string(frameDimension) + " frame features");
    std::unique_ptr<NeuralVocoder> record = ExcitationNetworkRecord({16, 2, 2}, frameDimension, 0.5F);
    ASSERT_NE(record, nullptr);
    Voice voice({0.5F, 0.5F});
    ASSERT_TRUE(voice.loaded);
    StatusCode status;
    const std::unique_ptr<DnnSynthesizer> synthesizer = MakeDnnSynthesizer(
        voice.fixture.voice, voice.fixture.analyzer, nullptr, record.get(), SynthesisConfiguration(), status);
    EXPECT_EQ(synthesizer.get(), nullptr);
    EXPECT_EQ(status.GetCode(), 2);
  }
}

// The network refines one excitation value per sample: one that takes
// another number per sample does not fit the filter vocoder.
TEST(DnnExcitationNetwork, RefusesANetworkOfAnotherNumberOfValuesPerSample) {
  const Segments segments{16, 2, 2};
  std::unique_ptr<NeuralVocoder> record = test::MakeVocoderRecord(
      {"2", "LAT", "1", 1, 3, kRate, kPeriod}, segments, test::SilentNetwork(segments, kPeriod, 1, 3));
  ASSERT_NE(record, nullptr);
  Voice voice({0.5F});
  ASSERT_TRUE(voice.loaded);
  StatusCode status;
  EXPECT_EQ(MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, nullptr, record.get(),
                               SynthesisConfiguration(), status),
            nullptr);
  EXPECT_EQ(status.GetCode(), 2);
}

}  // namespace
}  // namespace plloquen2
