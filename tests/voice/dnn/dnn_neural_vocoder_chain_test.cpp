// The neural-vocoder end of the DNN pipeline on a small hand-made voice (a
// duration network of 4 frames per phoneme, a steady voiced log F0 of 200 Hz
// from CNN1) with a generated ONNX vocoder network whose output is the
// sinusoid channel of its sample features times the voicing flag: the
// synthesizer's output is then a sine at the voice's F0, at the vocoder's
// rate and frame period.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "neural_vocoder_records.h"
#include "spectrum_filter_fixtures.h"
#include "support/test_support.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kVocoderRate = 24000;
constexpr uint64_t kVocoderPeriod = 120;
constexpr uint64_t kSegment = 20;
constexpr uint64_t kMargin = 4;
// Voicing flag and log F0, 20 spectrum values, 22 aperiodicity bands, alpha.
constexpr uint64_t kFrameFeatures = 2 + 20 + 22 + 1;

// CNN1 gives log F0 (with a voicing column of 1 when the voice's "LF0" is
// two wide) and c0; CNN2 a flat spectrum and voiced aperiodicity.
struct Voice : test::SteadyVoice {
  explicit Voice(bool voicingColumn)
      : SteadyVoice({{"ALPHA", "0.55"},
                     {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                     {"ACOUSTIC_FEATURE_DIMENSIONS", voicingColumn ? "2,1,19,22" : "1,1,19,22"}},
                    Cnn1Row(voicingColumn), test::VoicedSpectrumRow(19)) {}
  static std::vector<float> Cnn1Row(bool voicingColumn) {
    std::vector<float> row = {static_cast<float>(std::log(200.0))};
    if (voicingColumn) row.push_back(1.0F);
    row.push_back(7.0F);
    return row;
  }
};

// A vocoder record of the given type over the generated network.
class VocoderRecord {
 public:
  explicit VocoderRecord(const std::string& type, uint64_t rate = kVocoderRate, uint64_t period = kVocoderPeriod) {
    const auto script = test::SourceDir() / "tests/synthesis/vocoder/fixtures/make_vocoder_model.py";
    const auto model = dir_ / "vocoder.onnx";
    const std::string arguments = " " + std::to_string(kSegment) + " " + std::to_string(kMargin) + " " +
                                  std::to_string(kMargin) + " " + std::to_string(period) + " " +
                                  std::to_string(kFrameFeatures);
    made_ = test::RunCommand(test::ShellQuote(test::PythonExecutable()) + " " + test::ShellQuote(script.string()) +
                             " " + test::ShellQuote(model.string()) + arguments)
                .exitCode == 0;
    if (!made_) return;
    loaded_ = test::LoadVocoderRecord(
        vocoder, {type, "LF0,MGC,BAP", "1,20,22", kFrameFeatures, 3, rate, period}, {kSegment, kMargin, kMargin},
        test::ReadFileBytes(model));
  }
  bool IsReady() const { return made_ && loaded_; }

  NeuralVocoder vocoder;

 private:
  test::TempDir dir_;
  bool made_ = false;
  bool loaded_ = false;
};

// Largest distance from a unit sine of frequency f at the vocoder's rate.
double DistanceFromSine(const std::vector<double>& samples, double f) {
  double worst = 0.0;
  for (size_t t = 0; t < samples.size(); ++t) {
    const double expected = std::sin(2.0 * M_PI * f * static_cast<double>(t) / static_cast<double>(kVocoderRate));
    worst = std::max(worst, std::abs(samples[t] - expected));
  }
  return worst;
}

TEST(DnnNeuralVocoderChain, SpeaksTheVoicePitchAtTheVocoderRateAndMovesWithTheVocoderPitchShift) {
  PLLOQUEN2_REQUIRE_TOOL(test::PythonExecutable());
  for (const bool voicingColumn : {true, false}) {
    SCOPED_TRACE(voicingColumn ? "log F0 with voicing column" : "log F0 alone");
    VocoderRecord record("1");
    ASSERT_TRUE(record.IsReady());
    Voice voice(voicingColumn);
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    configuration.vocoderPrefetchingTime = 0.1;
    StatusCode status;
    std::unique_ptr<DnnSynthesizer> synthesizer = MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer,
                                                                     nullptr, &record.vocoder, configuration, status);
    ASSERT_NE(synthesizer, nullptr) << static_cast<int>(status.GetCode());
    EXPECT_NE(synthesizer->FindStream("CONTINUOUS_LF0"), nullptr);
    // The vocoder's frame period and rate, not the voice's 240 at 48 kHz.
    EXPECT_EQ(synthesizer->GetFramePeriod(), kVocoderPeriod);
    EXPECT_EQ(synthesizer->GetSamplingFrequency(), kVocoderRate);
    EXPECT_EQ(synthesizer->GetBapDimension(), 22u);

    ASSERT_TRUE(synthesizer->SetLabel(test::Phonemes(30), nullptr));
    ASSERT_TRUE(synthesizer->Open());
    const std::vector<double> samples = test::SpeakToTimingEnd(*synthesizer, 7);
    EXPECT_EQ(samples.size(), 30u * 4u * kVocoderPeriod);
    EXPECT_LT(DistanceFromSine(samples, 200.0), 1e-3);

    // The vocoder's pitch shift of ln 2 reaches the vocoder's log F0 input.
    ASSERT_TRUE(synthesizer->SetVocoderParameter(5, std::log(2.0)));
    const std::vector<double> higher = test::SpeakToTimingEnd(*synthesizer, 7);
    EXPECT_EQ(higher.size(), samples.size());
    EXPECT_LT(DistanceFromSine(higher, 400.0), 1e-3);
    synthesizer->Close();
  }
}

TEST(DnnNeuralVocoderChain, RefusedVocoderKindsAndTwoBandFilter) {
  PLLOQUEN2_REQUIRE_TOOL(test::PythonExecutable());
  struct Case {
    const char* what;
    const char* type;
    int32_t mlsaType;
    uint8_t status;
  };
  const Case cases[] = {
      {"neural vocoder with the two-band filter type", "1", SynthesisConfiguration::MLSA_TWOBAND, 5},
      {"unknown vocoder kind 3", "3", SynthesisConfiguration::MLSA_UNSET, 2},
      // Its frames would feed the filter vocoder at the voice's 240 samples.
      {"excitation network at 24 kHz and 120 samples a frame", "2", SynthesisConfiguration::MLSA_UNSET, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VocoderRecord record(c.type);
    ASSERT_TRUE(record.IsReady());
    Voice voice(true);
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.mlsaType = c.mlsaType;
    StatusCode status;
    EXPECT_EQ(MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, nullptr, &record.vocoder,
                                 configuration, status),
              nullptr);
    EXPECT_EQ(status.GetCode(), c.status);
  }
}

TEST(DnnNeuralVocoderChain, ExcitationNetworkKindKeepsTheFilterVocoderAndPrefetchesWholeSegments) {
  const test::Segments segments{kSegment, kMargin, kMargin};
  std::unique_ptr<NeuralVocoder> record =
      test::MakeVocoderRecord({"2", "LF0,MGC,BAP", "1,20,22", kFrameFeatures, 1, 48000, 240}, segments,
                              test::ExcitationNetwork(segments, 240, kFrameFeatures, 1.0F));
  ASSERT_NE(record, nullptr);
  Voice voice(true);
  ASSERT_TRUE(voice.loaded);
  SynthesisConfiguration configuration;
  // 0.01 s at 48 kHz is 2 frames of 240 samples, raised to one segment.
  configuration.prenetInputPrefetchingTime = 0.01;
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> synthesizer =
      MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, nullptr, record.get(), configuration, status);
  ASSERT_NE(synthesizer, nullptr) << static_cast<int>(status.GetCode());
  EXPECT_EQ(synthesizer->FindStream("CONTINUOUS_LF0"), nullptr);
  EXPECT_EQ(synthesizer->GetBapDimension(), 22u);
  EXPECT_EQ(synthesizer->GetFramePeriod(), 240u);
  // The excitation network and its input prefetcher sit in the vocoder's
  // release level beside the filter vocoder's stages.
  const size_t withNetwork = synthesizer->GetRegistry().GetLevelSize(7);

  Voice plainVoice(true);
  ASSERT_TRUE(plainVoice.loaded);
  std::unique_ptr<DnnSynthesizer> plain = MakeDnnSynthesizer(plainVoice.fixture.voice, plainVoice.fixture.analyzer,
                                                             nullptr, nullptr, configuration, status);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(withNetwork, plain->GetRegistry().GetLevelSize(7) + 2);
}

}  // namespace
}  // namespace plloquen2
