// Speed of the whole DNN pipeline on a small hand-made voice (networks that
// return constant rows, a 25-coefficient spectrum, 22 aperiodicity bands, 4
// prefetch threads): the time to the first 0.1 s block of an utterance and
// the real-time factor of a 10-second utterance, beside the bare filter
// vocoder over the same parameters as the reference.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../../synthesis/vocoder/signal_fakes.h"
#include "dnn_pipeline_fixtures.h"
#include "synthesis/vocoder/excitation_generator.h"
#include "synthesis/vocoder/mlsa_filter.h"
#include "synthesis/vocoder/vocoder.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kFramePeriod = 240;
constexpr uint64_t kTenSecondsOfFrames = 2000;

struct Pipeline {
  Pipeline() : fixture(networks()) {
    fixture.LoadSettings({{"NUM_STATES", "1"},
                          {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                          {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                          {"EMOTION_CODE", "1"},
                          {"ALPHA", "0.55"},
                          {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                          {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"}},
                         networks(), &loader);
    synthesizer = std::make_unique<DnnSynthesizer>(fixture.voice, fixture.analyzer);
    SynthesisConfiguration configuration;
    configuration.numThreads = 4;
    configuration.vocoderPrefetchingTime = 0.1;
    if (!synthesizer->Construct(configuration).IsSuccess()) throw std::runtime_error("The voice was not built.");
  }
  static std::vector<test::NetworkShape> networks() {
    return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
            {DNN_MODEL_CNN1, 0, 2, 2, 240},
            {DNN_MODEL_CNN2, 0, 4, 46, 240},
            {DNN_MODEL_DURNN, 0, 1, 4, 10}};
  }

  // CNN1 gives a log F0 of 200 Hz and c0; CNN2 a flat spectrum and voiced
  // aperiodicity.
  test::SteadyNetworks loader{{static_cast<float>(std::log(200.0)), 7.0F}, test::VoicedSpectrumRow(24)};
  test::HandBuiltVoice fixture;
  std::unique_ptr<DnnSynthesizer> synthesizer;
};

void BM_FirstTenthOfASecond(benchmark::State& state) {
  Pipeline pipeline;
  GeneratedParameters<double> block(20, kFramePeriod);
  double pitch = 0.0;
  for (auto _ : state) {
    // A new label every time, so nothing is left cached.
    pitch = pitch == 0.0 ? 1.0 : 0.0;
    pipeline.synthesizer->SetLabel(test::PitchedPhonemes(500, pitch), nullptr);
    pipeline.synthesizer->Open();
    benchmark::DoNotOptimize(pipeline.synthesizer->Read(20, block));
  }
}
BENCHMARK(BM_FirstTenthOfASecond)->Unit(benchmark::kMillisecond);

void BM_TenSecondUtterance(benchmark::State& state) {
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
    benchmark::DoNotOptimize(frames);
  }
  state.counters["real_time_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 10.0, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_TenSecondUtterance)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: excitation, MLSA filter and vocoder alone over the same
// steady parameters.
void BM_ReferenceBareVocoderTenSeconds(benchmark::State& state) {
  for (auto _ : state) {
    test::FiniteSource logF0({std::log(200.0)}, kTenSecondsOfFrames);
    std::vector<double> bap(22, 0.0);
    std::fill_n(bap.begin(), 11, 1.0);
    test::FiniteSource aperiodicity(bap, kTenSecondsOfFrames);
    std::vector<double> cepstrum(25, 0.0);
    cepstrum[0] = 7.0;
    test::FiniteSource mgc(cepstrum, kTenSecondsOfFrames);
    test::FiniteSource alpha({0.55}, kTenSecondsOfFrames);
    test::FakeTiming timing(kTenSecondsOfFrames);
    ExcitationGenerator excitation(logF0, aperiodicity, 48000, 1, true, 0, 22);
    MlsaFilter filter(25);
    Vocoder vocoder(filter, excitation, mgc, alpha, 25, &timing);
    vocoder.Open();
    GeneratedParameters<double> block(20, kFramePeriod);
    uint64_t frames = 0;
    for (uint64_t n; (n = vocoder.Read(20, block)) != 0;) frames += n;
    benchmark::DoNotOptimize(frames);
  }
  state.counters["real_time_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 10.0, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceBareVocoderTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plloquen2

