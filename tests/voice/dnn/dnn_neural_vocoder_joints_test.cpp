// The waveform network's segment joints through the whole DNN pipeline of a
// small hand-made voice (a duration network of 4 frames per phoneme, a
// steady voiced log F0 of 130 Hz from CNN1). The generated ONNX network
// passes the sinusoid channel of its core samples through, so that the
// synthesizer's output must be one unbroken 130 Hz sine from phase 0 at
// the vocoder's rate, however the network's cores and margins cut the
// utterance, with and without the prefetcher in front of the vocoder. A
// frame of 5 ms holds 0.65 periods, so a sinusoid restarted at any frame
// boundary shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "neural_vocoder_records.h"
#include "spectrum_filter_fixtures.h"
#include "support/test_support.h"
#include "runtime/onnx_model_encoder.h"

namespace plloquen2 {
namespace {

using test::Segments;

constexpr uint64_t kRate = 24000;
constexpr uint64_t kPeriod = 120;
constexpr double kF0 = 130.0;
// Voicing flag and log F0, 20 spectrum values, 22 aperiodicity bands, alpha.
constexpr uint64_t kFrameFeatures = 2 + 20 + 22 + 1;

// The network: the sinusoid channel of the sample features (rows of noise,
// sinusoid and voicing per sample) picked by one matrix product, the core's
// samples by a second; the frame features are summed in with weight 0 so
// that both inputs are used.
std::string SinusoidNetwork(const Segments& s) {
  const auto n = [](uint64_t v) { return static_cast<int64_t>(v); };
  const uint64_t samples = s.length * kPeriod;
  const uint64_t core = s.Core() * kPeriod;
  std::vector<float> select(core * samples, 0.0F);
  for (uint64_t j = 0; j < core; ++j) select[j * samples + s.left * kPeriod + j] = 1.0F;
  OnnxModelDescription model;
  model.graphName = "sinusoid_network";
  model.inputs = {{"samples", {n(samples), 3}}, {"frames", {n(s.length), n(kFrameFeatures)}}};
  model.outputs = {{"waveform", {n(core), 1}}};
  model.initializers = {{"channel", {3, 1}, {0.0F, 1.0F, 0.0F}},
                        {"select", {n(core), n(samples)}, select},
                        {"zero", {1}, {0.0F}}};
  model.nodes = {{"MatMul", {"samples", "channel"}, {"sinusoid"}},
                 {"MatMul", {"select", "sinusoid"}, {"core"}},
                 {"ReduceSum", {"frames"}, {"total"}},
                 {"Mul", {"total", "zero"}, {"nothing"}},
                 {"Add", {"core", "nothing"}, {"waveform"}}};
  return EncodeOnnxModel(model);
}

std::unique_ptr<NeuralVocoder> WaveformVocoder(const Segments& s) {
  return test::MakeVocoderRecord({"1", "LF0,MGC,BAP", "1,20,22", kFrameFeatures, 3, kRate, kPeriod}, s,
                                 SinusoidNetwork(s));
}

TEST(DnnNeuralVocoderJoints, OutputIsOneUnbrokenSineWhereverTheSegmentsJoin) {
  struct Case {
    Segments segments;
    double prefetchingTime;  // seconds, 0 for none
    uint64_t block;
  };
  const Case cases[] = {
      {{20, 4, 4}, 0.0, 7},   // cores longer than both margins together
      {{10, 4, 4}, 0.0, 5},   // cores of 2 frames behind 8 margin frames
      {{10, 4, 4}, 0.1, 7},   // the same behind the prefetcher
      {{7, 3, 3}, 0.05, 3},   // one-frame cores
      {{12, 5, 2}, 0.0, 11},  // uneven margins
      {{20, 3, 5}, 0.0, 6},   // long cores; the third ends inside its right margin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.segments.length) + "/" + std::to_string(c.segments.left) + "/" +
                 std::to_string(c.segments.right) + " prefetching " + std::to_string(c.prefetchingTime));
    std::unique_ptr<NeuralVocoder> vocoder = WaveformVocoder(c.segments);
    ASSERT_NE(vocoder, nullptr);
    // CNN1 gives log F0 with a voicing column and c0; CNN2 a flat spectrum
    // and voiced aperiodicity.
    test::SteadyVoice voice({{"ALPHA", "0.55"},
                             {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                             {"ACOUSTIC_FEATURE_DIMENSIONS", "2,1,19,22"}},
                            {static_cast<float>(std::log(kF0)), 1.0F, 7.0F}, test::VoicedSpectrumRow(19));
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.numThreads = c.prefetchingTime > 0.0 ? 2 : 1;
    configuration.vocoderPrefetchingTime = c.prefetchingTime;
    StatusCode status;
    std::unique_ptr<DnnSynthesizer> synthesizer =
        MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, nullptr, vocoder.get(), configuration, status);
    ASSERT_NE(synthesizer, nullptr) << static_cast<int>(status.GetCode());
    ASSERT_TRUE(synthesizer->SetLabel(test::Phonemes(10), nullptr));
    ASSERT_TRUE(synthesizer->Open());

    const std::vector<double> samples = test::SpeakToTimingEnd(*synthesizer, c.block);
    ASSERT_EQ(samples.size(), 10u * 4u * kPeriod);
    size_t firstWrong = samples.size();
    for (size_t t = 0; t < samples.size(); ++t) {
      const double expected = std::sin(2.0 * M_PI * kF0 * static_cast<double>(t) / static_cast<double>(kRate));
      if (std::abs(samples[t] - expected) > 1e-3) {
        firstWrong = t;
        break;
      }
    }
    EXPECT_EQ(firstWrong, samples.size()) << "first wrong sample in frame " << firstWrong / kPeriod;
    synthesizer->Close();
  }
}

}  // namespace
}  // namespace plloquen2
