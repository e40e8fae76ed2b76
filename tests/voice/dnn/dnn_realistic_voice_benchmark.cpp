// Speed of the whole DNN pipeline on a voice of realistic size, its networks
// run in onnxruntime from models written in memory: FFNN 600 -> 512 -> 512,
// CNN1 and CNN2 over segments of 600 frames (a 256-wide hidden layer each),
// a 60-coefficient spectrum and 22 aperiodicity bands, and the label log-F0
// stage on the network input, as a voice with a label pitch context has it.
// Texts of 1, 10, 100 and 1,000 sentences of a speech label (no note
// anywhere), 4 prefetch threads unless said otherwise. Measured, all in one
// run: the real-time factor of the whole text, the time to its first 0.1 s
// block, the time from a stop in the middle of one text to the first block
// of the next, and 1 against 4 prefetch threads on 100 sentences; beside
// the bare filter vocoder over the same steady parameters as the reference.
// Goals: the real-time factor of 1,000 sentences within 1.2 times that of
// one sentence, every first block under 20 ms, 4 threads at least 1.5 times
// as fast as 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "../../synthesis/vocoder/signal_fakes.h"
#include "dnn_pipeline_fixtures.h"
#include "label/label_context_extractor.h"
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
constexpr int64_t kConditioning = 2;                     // the label log F0, the emotion code
constexpr int kSentencePhonemes = 40;
constexpr int kFramesPerPhoneme = 4;                     // one state of 4 frames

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
  explicit Pipeline(uint64_t threads = 4) : fixture(Shapes()) {
    if (!fixture.LoadSettings({{"NUM_STATES", "1"},
                               {"PHONEME_CONTEXT_DIMENSIONS", std::to_string(kLabelWidth)},
                               {"LF0_CONTEXT_DIMENSIONS", "1"},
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
    configuration.numThreads = threads;
    // The prefetching times the engine's standard synthesis settings use.
    configuration.parameterPrefetchingTime = 1.0;
    configuration.excitationPrefetchingTime = 1.0;
    configuration.vocoderPrefetchingTime = 1.0;
    // The note field of the label log-F0 stage: the current phoneme.
    configuration.currentPhonemeExtractor = LabelContextExtractor(labelLayout, "-", "+");
    if (!synthesizer->Construct(configuration).IsSuccess()) throw std::runtime_error("The voice was not built.");
  }

  RealisticNetworks loader;
  test::HandBuiltVoice fixture;
  LabelAnalyzer labelLayout{"*-*+*"};
  std::unique_ptr<DnnSynthesizer> synthesizer;
};

uint64_t SentenceFrames(int sentences) {
  return static_cast<uint64_t>(sentences) * kSentencePhonemes * kFramesPerPhoneme;
}

// A speech label of the given number of sentences; the pitch alternates
// between calls, so that every label is new and nothing stays cached.
AnalyzedLabel NextText(int sentences, double& pitch) {
  pitch = pitch == 0.0 ? 1.0 : 0.0;
  return test::PitchedPhonemes(sentences * kSentencePhonemes, pitch);
}

// Reads the opened text to its end; the frames read.
uint64_t ReadToTheEnd(DnnSynthesizer& synthesizer) {
  GeneratedParameters<double> block(20, kFramePeriod);
  uint64_t frames = 0;
  while (!synthesizer.IsEnd()) {
    const uint64_t n = synthesizer.Read(20, block);
    if (n == 0) break;
    frames += n;
  }
  return frames;
}

void SetRealTimeFactor(benchmark::State& state, double secondsPerIteration) {
  state.counters["real_time_factor"] = benchmark::Counter(static_cast<double>(state.iterations()) * secondsPerIteration,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double Seconds(uint64_t frames) { return static_cast<double>(frames) * static_cast<double>(kFramePeriod) / 48000.0; }

// Time from setting a text to its first 0.1 s block.
void BM_RealisticFirstTenthOfASecond(benchmark::State& state) {
  const int sentences = static_cast<int>(state.range(0));
  Pipeline pipeline;
  GeneratedParameters<double> block(20, kFramePeriod);
  double pitch = 0.0;
  for (auto _ : state) {
    pipeline.synthesizer->SetLabel(NextText(sentences, pitch), nullptr);
    pipeline.synthesizer->Open();
    if (pipeline.synthesizer->Read(20, block) != 20) state.SkipWithError("the first block was short");
  }
}
BENCHMARK(BM_RealisticFirstTenthOfASecond)
    ->ArgName("sentences")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole text, from setting it to its last frame.
void BM_RealisticText(benchmark::State& state) {
  const int sentences = static_cast<int>(state.range(0));
  const uint64_t threads = static_cast<uint64_t>(state.range(1));
  Pipeline pipeline(threads);
  double pitch = 0.0;
  for (auto _ : state) {
    pipeline.synthesizer->SetLabel(NextText(sentences, pitch), nullptr);
    pipeline.synthesizer->Open();
    if (ReadToTheEnd(*pipeline.synthesizer) != SentenceFrames(sentences)) {
      state.SkipWithError("the text was not as long as its phonemes");
    }
  }
  SetRealTimeFactor(state, Seconds(SentenceFrames(sentences)));
}
BENCHMARK(BM_RealisticText)
    ->ArgNames({"sentences", "threads"})
    ->Args({1, 4})
    ->Args({10, 4})
    ->Args({100, 4})
    ->Args({1000, 4})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A stop in the middle of a text (its prefetching well under way), then the
// next text: the time from the stop to the next text's first 0.1 s block.
void BM_RealisticNewTextAfterStop(benchmark::State& state) {
  const int sentences = static_cast<int>(state.range(0));
  Pipeline pipeline;
  GeneratedParameters<double> block(20, kFramePeriod);
  double pitch = 0.0;
  pipeline.synthesizer->SetLabel(NextText(sentences, pitch), nullptr);
  pipeline.synthesizer->Open();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) pipeline.synthesizer->Read(20, block);
    state.ResumeTiming();
    pipeline.synthesizer->Stop();
    pipeline.synthesizer->SetLabel(NextText(sentences, pitch), nullptr);
    pipeline.synthesizer->Open();
    if (pipeline.synthesizer->Read(20, block) != 20) state.SkipWithError("the first block was short");
  }
}
BENCHMARK(BM_RealisticNewTextAfterStop)
    ->ArgName("sentences")
    ->Arg(1)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
  SetRealTimeFactor(state, Seconds(kTenSecondsOfFrames));
}
BENCHMARK(BM_ReferenceBareVocoderTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plloquen2
