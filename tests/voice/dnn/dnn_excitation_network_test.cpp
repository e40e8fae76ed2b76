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

#include "dnn_pipeline_fixtures.h"
#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "support/pitch_measurement.h"
#include "support/test_support.h"
#include "synthesis/vocoder/neural_vocoder.h"
#include "voice/dnn/dnn_synthesizer.h"
#include "voice/runtime/onnx_model_encoder.h"
#include "voice/runtime/onnxruntime_model_set_writer.h"

namespace plloquen2 {
namespace {

using test::ConstantProcessor;

constexpr uint64_t kRate = 48000;
constexpr uint64_t kPeriod = 240;
constexpr uint64_t kFramesPerPhoneme = 4;
constexpr double kF0 = 130.0;

// The latent stream the voice offers, empty for a voice without one.
using Latent = std::vector<float>;

// CNN1 gives log F0 with a voicing column and c0; CNN2 a flat spectrum,
// half-aperiodic bands and the latent values.
class VoiceNetworks : public test::SilentLoader {
 public:
  explicit VoiceNetworks(Latent latent) : latent_(std::move(latent)) {}
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    switch (type) {
      case DNN_MODEL_DURNN: return new ConstantProcessor({4.0F, 4.0F, 4.0F, 4.0F}, 10);
      case DNN_MODEL_FFNN: return new ConstantProcessor({0.0F}, 10);
      case DNN_MODEL_CNN1: return new ConstantProcessor({static_cast<float>(std::log(kF0)), 1.0F, 7.0F}, 240);
      case DNN_MODEL_CNN2: {
        std::vector<float> row(19 + 22, 0.0F);
        std::fill(row.begin() + 19, row.begin() + 19 + 11, 1.0F);
        row.insert(row.end(), latent_.begin(), latent_.end());
        return new ConstantProcessor(row, 240);
      }
      default: return new test::SilentProcessor;
    }
  }

 private:
  Latent latent_;
};

// A hand-built voice with its own loader; the fixture keeps pointers to it.
struct Voice {
  explicit Voice(const Latent& latent) : loader(latent), fixture({}) {
    std::string features = "LF0,MGC0,MGC1,BAP";
    std::string dimensions = "2,1,19,22";
    if (!latent.empty()) {
      features += ",LAT";
      dimensions += "," + std::to_string(latent.size());
    }
    const std::vector<test::NetworkShape> networks = {{DNN_MODEL_FFNN, 0, 1, 1, 10},
                                                      {DNN_MODEL_CNN1, 0, 2, 3, 240},
                                                      {DNN_MODEL_CNN2, 0, 5, 41 + latent.size(), 240},
                                                      {DNN_MODEL_DURNN, 0, 1, 4, 10}};
    loaded = fixture.LoadSettings({{"NUM_STATES", "1"},
                                   {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                   {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                   {"EMOTION_CODE", "1"},
                                   {"ALPHA", "0.42"},
                                   {"ACOUSTIC_FEATURES", features},
                                   {"ACOUSTIC_FEATURE_DIMENSIONS", dimensions}},
                                  networks, &loader);
  }
  VoiceNetworks loader;
  test::HandBuiltVoice fixture;
  bool loaded = false;
};

struct Segments {
  uint64_t length;
  uint64_t left;
  uint64_t right;
  uint64_t Core() const { return length - left - right; }
};

// The network: out[t] = samples[t + left * period] * (bias + the sum of
// the latent values of the frame holding t), over the segment's core. The
// shift is a convolution with one unit tap; the latent values are spread
// over their frame's samples by a matrix product.
std::string ExcitationNetwork(const Segments& s, uint64_t frameDimension, float bias) {
  const auto n = [](uint64_t v) { return static_cast<int64_t>(v); };
  const uint64_t taps = (s.left + s.right) * kPeriod + 1;
  std::vector<float> kernel(taps, 0.0F);
  kernel[s.left * kPeriod] = 1.0F;
  const uint64_t coreSamples = s.Core() * kPeriod;
  std::vector<float> spread(s.length * frameDimension * coreSamples, 0.0F);
  for (uint64_t j = 0; j < coreSamples; ++j) {
    const uint64_t frame = s.left + j / kPeriod;
    for (uint64_t d = 0; d < frameDimension; ++d) spread[(frame * frameDimension + d) * coreSamples + j] = 1.0F;
  }
  OnnxModelDescription model;
  model.graphName = "excitation_network";
  model.inputs = {{"samples", {1, 1, n(s.length * kPeriod)}}, {"frames", {1, 1, n(s.length * frameDimension)}}};
  model.outputs = {{"excitation", {1, 1, n(coreSamples)}}};
  model.initializers = {{"kernel", {1, 1, n(taps)}, kernel},
                        {"spread", {n(s.length * frameDimension), n(coreSamples)}, spread},
                        {"bias", {1}, {bias}}};
  model.nodes = {{"Conv", {"samples", "kernel"}, {"core"}},
                 {"MatMul", {"frames", "spread"}, {"latent"}},
                 {"Add", {"latent", "bias"}, {"gain"}},
                 {"Mul", {"core", "gain"}, {"excitation"}}};
  return EncodeOnnxModel(model);
}

// A vocoder record of kind 2 (excitation network) over that network.
std::unique_ptr<NeuralVocoder> ExcitationNetworkRecord(const Segments& s, uint64_t frameDimension, float bias) {
  Configuration settings;
  settings.Set("NEURAL_VOCODER_TYPE", "2");
  settings.Set("RUNTIME_TYPE", "onnxruntime");
  settings.Set("ACOUSTIC_FEATURES", "LAT");
  settings.Set("ACOUSTIC_FEATURE_DIMENSIONS", std::to_string(frameDimension));
  settings.Set("FRAME_FEATURE_DIMENSION", std::to_string(frameDimension));
  settings.Set("SAMPLE_FEATURE_DIMENSION", "1");
  settings.Set("SAMPLING_FREQUENCY", std::to_string(kRate));
  settings.Set("FRAME_PERIOD", std::to_string(kPeriod));
  settings.Set("SEGMENT_LENGTH", std::to_string(s.length));
  settings.Set("LEFT_MARGIN_LENGTH", std::to_string(s.left));
  settings.Set("RIGHT_MARGIN_LENGTH", std::to_string(s.right));
  MemoryStream stream;
  settings.ToStream(stream);
  WriteOnnxRuntimeModelSet(stream, Configuration(), {ExcitationNetwork(s, frameDimension, bias)});
  stream.Rewind();
  auto record = std::make_unique<NeuralVocoder>();
  if (!record->Load(stream, {}).IsSuccess()) return nullptr;
  return record;
}

AnalyzedLabel Phonemes(int count) {
  AnalyzedLabel label;
  for (int i = 0; i < count; ++i) label.Add(AnalyzedLabel::Entry{});
  return label;
}

// An opened synthesizer over the voice; null (with a failure) when it
// cannot be made.
std::unique_ptr<DnnSynthesizer> Open(Voice& voice, NeuralVocoder* record, const SynthesisConfiguration& configuration,
                                     const AnalyzedLabel& label) {
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> synthesizer =
      MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, nullptr, record, configuration, status);
  EXPECT_NE(synthesizer, nullptr) << static_cast<int>(status.GetCode());
  if (synthesizer == nullptr) return nullptr;
  if (!synthesizer->SetLabel(label, nullptr) || !synthesizer->Open()) {
    ADD_FAILURE() << "the synthesizer does not open";
    return nullptr;
  }
  return synthesizer;
}

// The whole utterance from the start, read in blocks of the given size.
std::vector<double> Speak(DnnSynthesizer& synthesizer, uint64_t block) {
  const uint64_t period = synthesizer.GetFramePeriod();
  std::vector<double> samples;
  GeneratedParameters<double> frames(block, period);
  synthesizer.Seek(0, FROM_BEGIN);
  while (!synthesizer.IsEnd()) {
    const uint64_t n = synthesizer.Read(block, frames);
    if (n == 0) break;
    for (uint64_t i = 0; i < n; ++i) samples.insert(samples.end(), frames.GetVector(i), frames.GetVector(i) + period);
  }
  return samples;
}

// The voice without a network: the reference for the excitation network.
std::vector<double> SpeakWithoutNetwork(const Latent& latent, const AnalyzedLabel& label) {
  Voice voice(latent);
  EXPECT_TRUE(voice.loaded);
  std::unique_ptr<DnnSynthesizer> plain = Open(voice, nullptr, SynthesisConfiguration(), label);
  return plain == nullptr ? std::vector<double>() : Speak(*plain, 7);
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
    std::unique_ptr<DnnSynthesizer> synthesizer = Open(voice, record.get(), configuration, label);
    ASSERT_NE(synthesizer, nullptr);
    EXPECT_EQ(synthesizer->GetFramePeriod(), kPeriod);
    EXPECT_EQ(synthesizer->GetSamplingFrequency(), kRate);

    // One block for the whole utterance, the pipeline's usual block, and
    // single frames: the same samples, each the reference times the gain.
    const std::vector<double> whole = Speak(*synthesizer, 1000);
    EXPECT_EQ(whole.size(), expectedSamples);
    EXPECT_EQ(FirstMismatch(whole, reference, c.gain), -1);
    EXPECT_NEAR(test::MeasureF0(whole, expectedSamples / 3, 4800, kRate), kF0, 2.0);
    for (const uint64_t block : {7u, 1u}) {
      SCOPED_TRACE("blocks of " + std::to_string(block) + " frames");
      const std::vector<double> chunked = Speak(*synthesizer, block);
      EXPECT_EQ(chunked, whole);
    }
    // The utterance again after closing.
    synthesizer->Close();
    ASSERT_TRUE(synthesizer->SetLabel(label, nullptr));
    ASSERT_TRUE(synthesizer->Open());
    EXPECT_EQ(Speak(*synthesizer, 7), whole);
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
    std::unique_ptr<DnnSynthesizer> synthesizer = Open(voice, record.get(), configuration, label);
    ASSERT_NE(synthesizer, nullptr);
    for (const uint64_t block : {1000u, 3u}) {
      SCOPED_TRACE("blocks of " + std::to_string(block) + " frames");
      const std::vector<double> samples = Speak(*synthesizer, block);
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

}  // namespace
}  // namespace plloquen2
