// The filter-vocoder end of the DNN pipeline, over hand-registered parameter
// streams: a steady 200 Hz voice comes out of the synthesizer's reader face.
#include <gtest/gtest.h>

#include <cmath>

#include "dnn_pipeline_fixtures.h"
#include "label/label_templates.h"
#include "synthesis/stages/constant_parameter_generator.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "support/pitch_measurement.h"

namespace plloquen2 {
namespace {

using test::AcousticNetworks;
using test::HandBuiltVoice;

constexpr uint64_t kFrames = 200;
// 240 samples at 48000 Hz make a 5 ms frame, so the 200 frames are 48000 samples, or one second.
constexpr uint64_t kFramePeriod = 240;
constexpr uint64_t kRate = 48000;
constexpr uint64_t kMgc = 25;

// One phoneme of a fixed number of one-state frames; every record is made
// up front, so prefetch threads may read it concurrently.
class SteadyTiming : public ITimingInfoGetter {
 public:
  explicit SteadyTiming(uint32_t frames) : records_(frames) {
    for (uint32_t f = 0; f < frames; ++f) {
      TimingInfo& r = records_[f];
      // With a single state the position in the phoneme and the position in the state are the same
      // number, and so are the two lengths.
      r.frameInPhoneme = r.frameInState = f;
      r.phonemeFrames = r.stateFrames = frames;
      r.states = 1;
    }
  }
  const TimingInfo* GetTimingInfo(uint64_t frame) override {
    // Frames past the end get the default record instead of null. The pointers stay valid because
    // records_ is not resized after construction.
    return frame < records_.size() ? &records_[frame] : &none_;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return static_cast<int64_t>(records_.size()); }

 private:
  std::vector<TimingInfo> records_;
  TimingInfo none_;
};

// Holds one synthesizer with its voice, steady input streams and timing. A test calls Build, then
// TakeLabel, then Open, and only then reads samples.
class DnnVocoderChain : public ::testing::Test {
 protected:
  DnnVocoderChain() : fixture(AcousticNetworks()), synthesizer(fixture.voice, fixture.analyzer), timing(kFrames) {
    fixture.analyzer.SetTemplate(kHtsJapaneseLabelTemplate);
    Prepare(fixture, "1");
  }

  // One emotion code whose volume is the given list.
  static void Prepare(HandBuiltVoice& voice, const std::string& volume) {
    ASSERT_TRUE(voice.LoadSettings({{"EMOTION_CONTEXT_DIMENSIONS", "1"}, {"EMOTION_CODE", "1"}, {"VOLUME", volume}},
                                   AcousticNetworks()));
    // Names and dimensions pair up by position: LF0 has 1 value, MGC 25 and BAP 22, the widths of
    // the vectors that RegisterStreams supplies.
    voice.voice.acousticFeatures = {"LF0", "MGC", "BAP"};
    voice.voice.acousticFeatureDimensions = {1, kMgc, 22};
  }

  // Registers steady streams: log F0 ln 200, half-voiced aperiodicity, a
  // flat spectrum of gain 600, alpha 0.55.
  void RegisterStreams() {
    std::vector<double> bap(22, 0.0);
    std::fill_n(bap.begin(), 11, 1.0);
    std::vector<double> mgc(kMgc, 0.0);
    // Coefficient 0 is the log gain, so exp(ln 600) gives 600; the other 24 coefficients stay
    // zero, which keeps the spectrum flat.
    mgc[0] = std::log(600.0);
    ASSERT_TRUE(synthesizer.AddStream("LF0_WITH_VIBRATO", Constant({std::log(200.0)})));
    ASSERT_TRUE(synthesizer.AddStream("BAP", Constant(bap)));
    ASSERT_TRUE(synthesizer.AddStream("MGC", Constant(mgc)));
    ASSERT_TRUE(synthesizer.AddStream("SHIFTED_ALPHA", Constant({0.55})));
  }

  // Streams of the utterance's length, as generated streams are.
  IRandomAccessParameter<double>* Constant(std::vector<double> values) {
    // The synthesizer gets a raw pointer while constants keeps ownership. Holding each source
    // through unique_ptr keeps its address fixed when the vector grows.
    constants.push_back(std::make_unique<test::FiniteSource>(std::move(values), kFrames));
    return constants.back().get();
  }

  // Runs the build stages in order and returns the first failing status, so a test can check its
  // code. Timing and streams are registered after PrepareBuild and before the excitation and
  // filter stages.
  StatusCode Build(SynthesisConfiguration configuration) {
    StatusCode status = synthesizer.PrepareBuild(configuration);
    if (!status.IsSuccess()) return status;
    // One object serves as both timing sources, so the two cannot disagree about the length.
    synthesizer.SetTimingSources(&timing, &timing);
    RegisterStreams();
    status = synthesizer.BuildExcitation(configuration);
    if (!status.IsSuccess()) return status;
    return synthesizer.BuildMlsaVocoderChain(configuration);
  }

  // Sets a label of one entry from 0 to 1, which spans the 200 frames of 5 ms. It returns void
  // because the ASSERT macros need that.
  void TakeLabel() {
    AnalyzedLabel label;
    AnalyzedLabel::Entry entry;
    entry.time.begin = 0.0;
    entry.time.end = 1.0;
    label.Add(entry);
    bool changed = false;
    ASSERT_TRUE(synthesizer.SetLabel(label, &changed));
    ASSERT_TRUE(changed);
  }

  // Reads output frames in blocks of the given number of frames until the
  // timing ends.
  std::vector<double> ReadAll(uint64_t block) {
    std::vector<double> samples;
    GeneratedParameters<double> frames(block, kFramePeriod);
    while (!synthesizer.IsEnd()) {
      // Positions count frames here. The request is cut to what remains, so a block size that does
      // not divide 200 would still end exactly at the last frame.
      const uint64_t n = synthesizer.Read(std::min(block, kFrames - synthesizer.GetPosition()), frames);
      // Without this exit, a read that makes no progress before the end would loop forever.
      if (n == 0) break;
      for (uint64_t i = 0; i < n; ++i) samples.insert(samples.end(), frames.GetVector(i), frames.GetVector(i) + kFramePeriod);
    }
    return samples;
  }

  // Member order matters: the synthesizer is constructed from the fixture's voice and analyzer,
  // and reverse destruction removes it while the fixture and the constant streams still exist.
  HandBuiltVoice fixture;
  std::vector<std::unique_ptr<test::FiniteSource>> constants;
  DnnSynthesizer synthesizer;
  SteadyTiming timing;
};

// F0 of the steady middle: from 0.1 s to 25 ms before the end.
double MeasureF0(const std::vector<double>& samples) {
  // The third argument is a length: 48000 - 6000 = 42000 samples from 4800 end at 46800, which is
  // 1200 samples (25 ms) before the end. The input must be longer than 6000 samples, as the
  // subtraction is unsigned.
  return test::MeasureF0(samples, 4800, samples.size() - 6000, 48000.0, 50.0, 500.0, 0.9);
}

TEST_F(DnnVocoderChain, ASteadyVoiceComesOutAt200HzAndARestartRepeatsItSampleForSample) {
  SynthesisConfiguration configuration;
  configuration.numThreads = 4;
  configuration.vocoderPrefetchingTime = 0.1;
  configuration.excitationPrefetchingTime = 0.01;
  configuration.fadeOutFrames = 10;
  configuration.equalization = true;
  ASSERT_TRUE(Build(configuration).IsSuccess());
  // The vocoder prefetching time set above puts a prefetcher at the end of the chain; the pitch
  // test below leaves it at its default and finds none.
  ASSERT_NE(synthesizer.GetRegistry().GetLastPrefetcher(), nullptr);
  EXPECT_TRUE(synthesizer.SetVocoderPrefetchMode(true));
  TakeLabel();
  ASSERT_TRUE(synthesizer.Open());
  EXPECT_EQ(synthesizer.GetFramePeriod(), kFramePeriod);
  EXPECT_EQ(synthesizer.GetSamplingFrequency(), kRate);

  const std::vector<double> whole = ReadAll(kFrames);
  ASSERT_EQ(whole.size(), kFrames * kFramePeriod);
  EXPECT_TRUE(synthesizer.IsEnd());
  double peak = 0.0;
  for (const double v : whole) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::abs(v));
  }
  // The lower bound rules out near silence, the upper one keeps the peak below 16-bit full scale.
  EXPECT_GT(peak, 1000.0);
  EXPECT_LT(peak, 32767.0);
  EXPECT_NEAR(MeasureF0(whole), 200.0, 2.0);

  // From frame 0 again, in chunks of 0.1 s (20 frames).
  EXPECT_EQ(synthesizer.Seek(0, FROM_BEGIN), 0u);
  // Compares doubles exactly: ten reads of 20 frames must equal the single read of 200, so neither
  // block size nor state left from the first pass may affect a sample.
  EXPECT_EQ(ReadAll(20), whole);
  synthesizer.Close();
}

TEST_F(DnnVocoderChain, TheVocoderParameterShiftsThePitch) {
  SynthesisConfiguration configuration;
  configuration.numThreads = 2;
  ASSERT_TRUE(Build(configuration).IsSuccess());
  EXPECT_EQ(synthesizer.GetRegistry().GetLastPrefetcher(), nullptr);
  // With no prefetcher in the chain, the mode switch reports false.
  EXPECT_FALSE(synthesizer.SetVocoderPrefetchMode(false));
  TakeLabel();
  ASSERT_TRUE(synthesizer.Open());
  // Parameter 5 acts as an offset on log F0: ln 200 + ln 2 = ln 400, hence the 400 Hz expected
  // below.
  ASSERT_TRUE(synthesizer.SetVocoderParameter(5, std::log(2.0)));
  EXPECT_DOUBLE_EQ(synthesizer.GetVocoderParameter(5), std::log(2.0));
  EXPECT_NEAR(MeasureF0(ReadAll(50)), 400.0, 4.0);
  // An unsupported index is refused and reads back as 0, not as the value offered.
  EXPECT_FALSE(synthesizer.SetVocoderParameter(4, 1.0));
  EXPECT_EQ(synthesizer.GetVocoderParameter(4), 0.0);
  synthesizer.Close();
}

TEST_F(DnnVocoderChain, TheVoiceVolumeScalesEverySample) {
  SynthesisConfiguration configuration;
  ASSERT_TRUE(Build(configuration).IsSuccess());
  TakeLabel();
  ASSERT_TRUE(synthesizer.Open());
  const std::vector<double> plain = ReadAll(50);
  synthesizer.Close();

  HandBuiltVoice quiet(AcousticNetworks());
  Prepare(quiet, "0.5");
  DnnSynthesizer other(quiet.voice, quiet.analyzer);
  ASSERT_TRUE(other.PrepareBuild(configuration).IsSuccess());
  other.SetTimingSources(&timing, &timing);
  // RegisterStreams feeds only the fixture's own synthesizer, so the same values are repeated
  // here. They must match it, or the comparison would measure more than the volume.
  std::vector<double> bap(22, 0.0);
  std::fill_n(bap.begin(), 11, 1.0);
  std::vector<double> mgc(kMgc, 0.0);
  mgc[0] = std::log(600.0);
  other.AddStream("LF0_WITH_VIBRATO", Constant({std::log(200.0)}));
  other.AddStream("BAP", Constant(bap));
  other.AddStream("MGC", Constant(mgc));
  other.AddStream("SHIFTED_ALPHA", Constant({0.55}));
  ASSERT_TRUE(other.BuildExcitation(configuration).IsSuccess());
  ASSERT_TRUE(other.BuildMlsaVocoderChain(configuration).IsSuccess());
  AnalyzedLabel label;
  AnalyzedLabel::Entry entry;
  entry.time.end = 1.0;
  label.Add(entry);
  ASSERT_TRUE(other.SetLabel(label, nullptr));
  ASSERT_TRUE(other.Open());
  std::vector<double> half;
  GeneratedParameters<double> frames(50, kFramePeriod);
  while (!other.IsEnd()) {
    // The explicit template argument is needed because the literal 50 is an int and would not
    // deduce to the same type as the other operand.
    const uint64_t n = other.Read(std::min<uint64_t>(50, kFrames - other.GetPosition()), frames);
    if (n == 0) break;
    for (uint64_t i = 0; i < n; ++i) half.insert(half.end(), frames.GetVector(i), frames.GetVector(i) + kFramePeriod);
  }
  other.Close();
  ASSERT_EQ(half.size(), plain.size());
  // The sample-by-sample match also requires both synthesizers to produce the same excitation,
  // including any noise part.
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(half[i], 0.5 * plain[i], 1e-9) << i;
}

TEST_F(DnnVocoderChain, ARefusedSkippingPatternFailsTheBuild) {
  SynthesisConfiguration configuration;
  configuration.vocoderPrefetchingTime = 0.1;
  // Covers the chain with and without a vocoder prefetcher; the pattern must be refused with the
  // same code in both.
  for (const double prefetch : {0.1, 0.0}) {
    configuration.vocoderPrefetchingTime = prefetch;
    configuration.generationSkippingPatterns = "*-pau+*]";
    // Drops the previous round's sources; Build then registers new ones under the same names in
    // the same synthesizer.
    constants.clear();
    EXPECT_EQ(Build(configuration).GetCode(), 5) << prefetch;
  }
}

TEST_F(DnnVocoderChain, FailuresOfTheFilterSettings) {
  struct Case {
    const char* what;
    void (*change)(DnnVoice&, SynthesisConfiguration&);
    uint8_t status;
  };
  // Status 0 is success. The last case is the counterpart to the one before it: twoband is
  // accepted at 48 kHz, so the refusal at 44.1 kHz comes from the rate.
  const Case cases[] = {
      {"non-zero gamma", [](DnnVoice& v, SynthesisConfiguration&) { v.gamma = 1; }, 2},
      {"time interpolation 2", [](DnnVoice& v, SynthesisConfiguration&) { v.mlsaTimeInterpolationType = 2; }, 2},
      {"twoband at 44.1 kHz",
       [](DnnVoice& v, SynthesisConfiguration& c) {
         v.samplingFrequency = 44100;
         c.mlsaType = SynthesisConfiguration::MLSA_TWOBAND;
       },
       5},
      {"voice default twoband at 48 kHz", [](DnnVoice& v, SynthesisConfiguration&) { v.defaultMlsaType = 2; }, 0},
  };
  for (const Case& c : cases) {
    HandBuiltVoice local(AcousticNetworks());
    Prepare(local, "1");
    DnnSynthesizer s(local.voice, local.analyzer);
    SynthesisConfiguration configuration;
    // The change comes after the settings are loaded and before PrepareBuild. PrepareBuild still
    // succeeds in every case; a refusal appears only in the two later stages.
    c.change(local.voice, configuration);
    ASSERT_TRUE(s.PrepareBuild(configuration).IsSuccess()) << c.what;
    s.SetTimingSources(&timing, &timing);
    ConstantParameterGenerator<double> lf0(nullptr), bap(nullptr), mgc(nullptr), alpha(nullptr);
    // No samples are read in this test, so the vectors mainly supply the widths 1, 22, 25 and 1.
    lf0.vector = {5.3};
    bap.vector.assign(22, 0.0);
    mgc.vector.assign(kMgc, 0.0);
    alpha.vector = {0.55};
    s.AddStream("LF0_WITH_VIBRATO", &lf0);
    s.AddStream("BAP", &bap);
    s.AddStream("MGC", &mgc);
    s.AddStream("SHIFTED_ALPHA", &alpha);
    StatusCode status = s.BuildExcitation(configuration);
    if (status.IsSuccess()) status = s.BuildMlsaVocoderChain(configuration);
    EXPECT_EQ(status.GetCode(), c.status) << c.what;
    // The generators are declared after s and would be destroyed before it, so the chain is taken
    // down while they still exist.
    s.Destruct();
  }
}

TEST_F(DnnVocoderChain, AGivenExcitationIsFilteredInPlaceWithoutTail) {
  SynthesisConfiguration configuration;
  configuration.useGivenExcitation = true;
  configuration.vocoderPrefetchingTime = 0.1;
  ASSERT_TRUE(Build(configuration).IsSuccess());
  EXPECT_TRUE(synthesizer.IsGivenExcitationUsed());
  // A prefetching time was requested, yet a given excitation leaves the chain without a
  // prefetcher.
  EXPECT_EQ(synthesizer.GetRegistry().GetLastPrefetcher(), nullptr);
  TakeLabel();
  ASSERT_TRUE(synthesizer.Open());
  std::vector<double> buffer(kFramePeriod, 0.0);
  buffer[0] = 1.0;
  // The buffer is both input and output: the impulse goes in and the filtered frame replaces it.
  // This overload counts samples, so one full frame returns 240.
  EXPECT_EQ(synthesizer.Read(0, 0, kFramePeriod, buffer.data()), kFramePeriod);
  // A flat spectrum of gain 600 scales the impulse.
  EXPECT_NEAR(buffer[0], 600.0, 1e-6);
  synthesizer.Close();
}

}  // namespace
}  // namespace plloquen2
