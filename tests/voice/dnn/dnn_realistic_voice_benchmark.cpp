// Speed of the whole DNN pipeline on a voice of realistic size, its networks
// run in onnxruntime from models written in memory: FFNN 600 -> 512 -> 512,
// CNN1 and CNN2 over segments of 600 frames (a 256-wide hidden layer each),
// a 60-coefficient spectrum and 22 aperiodicity bands, 4 prefetch threads.
// Measured: the time to the first 0.1 s block and the real-time factor of a
// 10-second utterance, beside the bare filter vocoder over the same steady
// parameters as the reference. Goals: first block under 50 ms, real-time
// factor under 0.1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "../../synthesis/vocoder/signal_fakes.h"
#include "dnn_pipeline_fixtures.h"
#include "synthesis/vocoder/excitation_generator.h"
#include "synthesis/vocoder/mlsa_filter.h"
#include "synthesis/vocoder/vocoder.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_wrapper.h"

namespace plloquen2 {
namespace {

using test::ConstantProcessor;

constexpr uint64_t kFramePeriod = 240;
constexpr uint64_t kTenSecondsOfFrames = 2000;
constexpr int64_t kLabelWidth = 600;
constexpr int64_t kFfnnWidth = 512;
constexpr int64_t kCnnHidden = 256;
constexpr int64_t kSegment = 600;
constexpr int64_t kFfnnRows = 10;
constexpr int64_t kCepstrum = 60;
constexpr int64_t kBands = 22;
constexpr int64_t kCnn1Out = 2;                          // LF0, MGC0
constexpr int64_t kCnn2Out = kCepstrum - 1 + kBands;     // MGC1, BAP
constexpr int64_t kConditioning = 1;                     // the emotion code

// A deterministic spread of weights in [-scale, scale].
std::vector<float> Weights(size_t count, float scale, uint32_t seed) {
  std::vector<float> w(count);
  uint32_t x = seed;
  for (float& v : w) {
    x = x * 1664525u + 1013904223u;
    v = scale * (static_cast<float>(x >> 8) / static_cast<float>(1u << 24) * 2.0F - 1.0F);
  }
  return w;
}

// y[rows, out] = Relu(x W1 + b1) W2 + b2, with small output weights so the
// output stays near b2.
std::string TwoLayerModel(int64_t rows, int64_t in, int64_t hidden, int64_t out, std::vector<float> outputBias,
                          uint32_t seed) {
  OnnxModelDescription model;
  model.inputs = {{"x", {rows, in}}};
  model.outputs = {{"y", {rows, out}}};
  model.initializers = {
      {"w1", {in, hidden}, Weights(static_cast<size_t>(in * hidden), 0.05F, seed)},
      {"b1", {hidden}, std::vector<float>(static_cast<size_t>(hidden), 0.1F)},
      {"w2", {hidden, out}, Weights(static_cast<size_t>(hidden * out), 1e-4F, seed + 1)},
      {"b2", {out}, std::move(outputBias)}};
  model.nodes = {{"MatMul", {"x", "w1"}, {"h0"}},
                 {"Add", {"h0", "b1"}, {"h1"}},
                 {"Relu", {"h1"}, {"h2"}},
                 {"MatMul", {"h2", "w2"}, {"y0"}},
                 {"Add", {"y0", "b2"}, {"y"}}};
  return EncodeOnnxModel(model);
}

class OnnxProcessor : public IDnnProcessor {
 public:
  explicit OnnxProcessor(const std::string& model) {
    auto bytes = std::make_unique<unsigned char[]>(model.size());
    std::memcpy(bytes.get(), model.data(), model.size());
    if (!wrapper_.CreateSession(std::move(bytes), model.size(), 1, false)) {
      throw std::runtime_error("The model was refused.");
    }
  }
  bool Run(const float* input, float* output) override { return wrapper_.Run({input}, {output}); }

 private:
  OnnxRuntimeWrapper wrapper_;
};

// Offers as many features as the label columns of the voice (and, like the
// fixtures' compiler, writes none: label compiling is not measured here).
class WideCompiler : public test::EmptyCompiler {
 public:
  size_t GetSize() const override { return kLabelWidth; }
};

class RealisticNetworks : public test::SilentLoader {
 public:
  IDnnLabelCompiler* CreateLabelCompiler() override { return new WideCompiler; }
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    switch (type) {
      case DNN_MODEL_DURNN: return new ConstantProcessor({4.0F, 4.0F, 4.0F, 4.0F}, 10);
      case DNN_MODEL_FFNN:
        return new OnnxProcessor(TwoLayerModel(kFfnnRows, kLabelWidth, kFfnnWidth, kFfnnWidth,
                                               std::vector<float>(kFfnnWidth, 0.0F), 1));
      case DNN_MODEL_CNN1:
        return new OnnxProcessor(TwoLayerModel(kSegment, kFfnnWidth + kConditioning, kCnnHidden, kCnn1Out,
                                               {static_cast<float>(std::log(200.0)), 7.0F}, 3));
      case DNN_MODEL_CNN2: {
        std::vector<float> bias(kCnn2Out, 0.0F);
        std::fill(bias.begin() + (kCepstrum - 1), bias.begin() + (kCepstrum - 1) + kBands / 2, 1.0F);
        return new OnnxProcessor(
            TwoLayerModel(kSegment, kFfnnWidth + kCnn1Out + kConditioning, kCnnHidden, kCnn2Out, bias, 5));
      }
      default: return new test::SilentProcessor;
    }
  }
};

std::vector<test::NetworkShape> Shapes() {
  return {{DNN_MODEL_FFNN, 0, kLabelWidth, kFfnnWidth, kFfnnRows},
          {DNN_MODEL_CNN1, 0, kFfnnWidth + kConditioning, kCnn1Out, kSegment},
          {DNN_MODEL_CNN2, 0, kFfnnWidth + kCnn1Out + kConditioning, kCnn2Out, kSegment},
          {DNN_MODEL_DURNN, 0, kLabelWidth, 4, 10}};
}

struct Pipeline {
  Pipeline() : fixture(Shapes()) {
    if (!fixture.LoadSettings({{"NUM_STATES", "1"},
                               {"PHONEME_CONTEXT_DIMENSIONS", std::to_string(kLabelWidth)},
                               {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                               {"EMOTION_CODE", "1"},
                               {"ALPHA", "0.55"},
                               {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                               {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1," + std::to_string(kCepstrum - 1) + "," +
                                                                   std::to_string(kBands)}},
                              Shapes(), &loader)) {
      throw std::runtime_error("The voice was not loaded.");
    }
    synthesizer = std::make_unique<DnnSynthesizer>(fixture.voice, fixture.analyzer);
    SynthesisConfiguration configuration;
    configuration.numThreads = 4;
    // The prefetching times the engine's standard synthesis settings use.
    configuration.parameterPrefetchingTime = 1.0;
    configuration.excitationPrefetchingTime = 1.0;
    configuration.vocoderPrefetchingTime = 1.0;
    if (!synthesizer->Construct(configuration).IsSuccess()) throw std::runtime_error("The voice was not built.");
  }

  RealisticNetworks loader;
  test::HandBuiltVoice fixture;
  std::unique_ptr<DnnSynthesizer> synthesizer;
};

void SetRealTimeFactor(benchmark::State& state) {
  state.counters["real_time_factor"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RealisticFirstTenthOfASecond(benchmark::State& state) {
  Pipeline pipeline;
  GeneratedParameters<double> block(20, kFramePeriod);
  double pitch = 0.0;
  for (auto _ : state) {
    // A new label every time, so nothing is left cached.
    pitch = pitch == 0.0 ? 1.0 : 0.0;
    pipeline.synthesizer->SetLabel(test::PitchedPhonemes(500, pitch), nullptr);
    pipeline.synthesizer->Open();
    if (pipeline.synthesizer->Read(20, block) != 20) state.SkipWithError("the first block was short");
  }
}
BENCHMARK(BM_RealisticFirstTenthOfASecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealisticTenSecondUtterance(benchmark::State& state) {
  Pipeline pipeline;
  GeneratedParameters<double> block(20, kFramePeriod);
  double pitch = 0.0;
  for (auto _ : state) {
    pitch = pitch == 0.0 ? 1.0 : 0.0;
    pipeline.synthesizer->SetLabel(test::PitchedPhonemes(500, pitch), nullptr);
    pipeline.synthesizer->Open();
    uint64_t frames = 0;
    while (!pipeline.synthesizer->IsEnd()) {
      const uint64_t n = pipeline.synthesizer->Read(20, block);
      if (n == 0) break;
      frames += n;
    }
    if (frames != kTenSecondsOfFrames) state.SkipWithError("the utterance was not ten seconds long");
  }
  SetRealTimeFactor(state);
}
BENCHMARK(BM_RealisticTenSecondUtterance)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: excitation, MLSA filter and vocoder alone over the same
// steady parameters.
void BM_ReferenceBareVocoderTenSeconds(benchmark::State& state) {
  for (auto _ : state) {
    test::FiniteSource logF0({std::log(200.0)}, kTenSecondsOfFrames);
    std::vector<double> bap(kBands, 0.0);
    std::fill_n(bap.begin(), kBands / 2, 1.0);
    test::FiniteSource aperiodicity(bap, kTenSecondsOfFrames);
    std::vector<double> cepstrum(kCepstrum, 0.0);
    cepstrum[0] = 7.0;
    test::FiniteSource mgc(cepstrum, kTenSecondsOfFrames);
    test::FiniteSource alpha({0.55}, kTenSecondsOfFrames);
    test::FakeTiming timing(kTenSecondsOfFrames);
    ExcitationGenerator excitation(logF0, aperiodicity, 48000, 1, true, 0, kBands);
    MlsaFilter filter(kCepstrum);
    Vocoder vocoder(filter, excitation, mgc, alpha, kCepstrum, &timing);
    vocoder.Open();
    GeneratedParameters<double> block(20, kFramePeriod);
    uint64_t frames = 0;
    for (uint64_t n; (n = vocoder.Read(20, block)) != 0;) frames += n;
    benchmark::DoNotOptimize(frames);
  }
  SetRealTimeFactor(state);
}
BENCHMARK(BM_ReferenceBareVocoderTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plloquen2
