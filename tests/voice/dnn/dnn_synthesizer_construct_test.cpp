// The whole pipeline built for a small hand-made voice: a duration network
// of 4 frames per phoneme, a steady log F0 of 200 Hz from CNN1, a flat
// spectrum and voiced aperiodicity from CNN2.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "dnn_pipeline_fixtures.h"
#include "dnn_synthesizer_readers.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "support/pitch_measurement.h"

namespace plloquen2 {
namespace {

using test::SpeakToTimingEnd;

// Samples per frame: at 48,000 Hz this makes 200 frames a second.
constexpr uint64_t kFramePeriod = 240;

// F0 of the middle half of the signal.
double MeasureF0(const std::vector<double>& samples) {
  // Leaving out the first and last quarter keeps the onset and the end out of the measurement. One
  // second of 48,000 samples is measured over 24,000, starting at 12,000.
  return test::MeasureF0(samples, samples.size() / 4, samples.size() / 2, 48000.0, 50.0, 500.0, 0.9);
}

// CNN1 gives a log F0 of 200 Hz and c0; CNN2 a flat spectrum and voiced
// aperiodicity.
class VoiceNetworks : public test::SteadyNetworks {
 public:
  // The first row fills CNN1's two outputs, the second CNN2's 41: 19 spectrum values and 22
  // aperiodicity bands.
  VoiceNetworks() : SteadyNetworks({static_cast<float>(std::log(200.0)), 7.0F}, test::VoicedSpectrumRow(19)) {}
};

// The output widths have to agree with the feature dimensions "1,1,19,22": 1 + 1 = 2 for CNN1 and
// 19 + 22 = 41 for CNN2. The duration network must stay last, because RefusedVoices changes it
// through back().
const std::vector<test::NetworkShape> kNetworks = {{DNN_MODEL_FFNN, 0, 1, 1, 10},
                                                   {DNN_MODEL_CNN1, 0, 2, 2, 240},
                                                   {DNN_MODEL_CNN2, 0, 4, 41, 240},
                                                   {DNN_MODEL_DURNN, 0, 1, 4, 10}};

// The loader is handed over by pointer. The tests declare it before the fixture, so it is
// destroyed after it.
bool LoadVoice(test::HandBuiltVoice& fixture, VoiceNetworks& loader) {
  return fixture.LoadSettings({{"NUM_STATES", "1"},
                               {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                               {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                               {"EMOTION_CODE", "1"},
                               {"ALPHA", "0.55"},
                               {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                               {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,19,22"}},
                              kNetworks, &loader);
}

// One synthesizer speaks the same label several times with one global setting changed between
// runs. Each setting is put back to 0 before the next, so every run can be compared with the
// first.
TEST(DnnSynthesizerConstruct, AVoiceIsBuiltAndSpeaksItsTimingAtItsPitch) {
  VoiceNetworks loader;
  test::HandBuiltVoice fixture(kNetworks);
  ASSERT_TRUE(LoadVoice(fixture, loader));
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  SynthesisConfiguration configuration;
  configuration.numThreads = 4;
  configuration.vocoderPrefetchingTime = 0.1;
  const StatusCode status = synthesizer.Construct(configuration);
  ASSERT_EQ(status.GetCode(), 0);
  for (const char* stream : {"C0", "LF0", "LF0_WITH_VIBRATO", "HUSKY", "SHIFTED_ALPHA", "MGC", "BAP"}) {
    EXPECT_NE(synthesizer.FindStream(stream), nullptr) << stream;
  }
  EXPECT_EQ(synthesizer.GetRegistry().GetLevelSize(3), 0u);

  ASSERT_TRUE(synthesizer.SetLabel(test::Phonemes(50), nullptr));
  ASSERT_TRUE(synthesizer.Open());
  const std::vector<double> samples = SpeakToTimingEnd(synthesizer, 20);
  // 50 phonemes of 4 frames and 240 samples make 48,000 samples, one second.
  EXPECT_EQ(samples.size(), 50u * 4u * kFramePeriod);
  EXPECT_NEAR(MeasureF0(samples), 200.0, 4.0);

  // Global pitch ln 2 doubles F0; the timing stays.
  ASSERT_TRUE(synthesizer.SetGlobalParameter(5, std::log(2.0)));
  // The shift takes effect without a new label or a new Open. ln 200 + ln 2 is ln 400, hence the
  // 400 Hz.
  const std::vector<double> higher = SpeakToTimingEnd(synthesizer, 20);
  EXPECT_EQ(higher.size(), samples.size());
  EXPECT_NEAR(MeasureF0(higher), 400.0, 8.0);
  ASSERT_TRUE(synthesizer.SetGlobalParameter(5, 0.0));

  // Volume ln 2 is a power shift of ln 2: 6.02 dB more RMS.
  auto rms = [](const std::vector<double>& x) {
    double sum = 0.0;
    for (const double v : x) sum += v * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
  };
  ASSERT_TRUE(synthesizer.SetGlobalParameter(4, std::log(2.0)));
  const std::vector<double> louder = SpeakToTimingEnd(synthesizer, 20);
  // The shift doubles the amplitude, and 20 log10(2) is 6.02 dB. c0 goes from 7 to about 7.69,
  // below its upper limit of 10, so nothing is cut.
  EXPECT_NEAR(20.0 * std::log10(rms(louder) / rms(samples)), 6.02, 0.05);
  ASSERT_TRUE(synthesizer.SetGlobalParameter(4, 0.0));

  // Speed 2 halves every phoneme.
  synthesizer.SetSpeedRatio(2.0);
  // Four frames at double speed become two, so the run has 50 * 2 * 240 = 24,000 samples.
  EXPECT_EQ(SpeakToTimingEnd(synthesizer, 20).size(), 50u * 2u * kFramePeriod);
  synthesizer.Close();
}

// The samples must match exactly, not nearly: a seek to the place where the reading already stands
// has to carry on without disturbing the signal.
TEST(DnnSynthesizerConstruct, ChunksOfOneTenthSecondGiveTheWholeRunAndTeardownMidRunReturns) {
  VoiceNetworks loader;
  test::HandBuiltVoice fixture(kNetworks);
  ASSERT_TRUE(LoadVoice(fixture, loader));
  SynthesisConfiguration configuration;
  configuration.numThreads = 4;
  configuration.vocoderPrefetchingTime = 0.2;
  {
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_TRUE(synthesizer.Construct(configuration).IsSuccess());
    ASSERT_TRUE(synthesizer.SetLabel(test::Phonemes(60), nullptr));
    ASSERT_TRUE(synthesizer.Open());
    const std::vector<double> whole = SpeakToTimingEnd(synthesizer, 20);
    // 0.1 s = 20 frames, each chunk after a seek to where the last one ended.
    std::vector<double> chunks;
    GeneratedParameters<double> block(20, kFramePeriod);
    synthesizer.Seek(0, FROM_BEGIN);
    // 60 phonemes of 4 frames are 240 frames, so twelve chunks of 20 cover the run.
    for (uint64_t frame = 0; !synthesizer.IsEnd(); frame += 20) {
      ASSERT_EQ(synthesizer.Seek(static_cast<int32_t>(frame), FROM_BEGIN), frame);
      const uint64_t n = synthesizer.Read(20, block);
      if (n == 0) break;
      for (uint64_t i = 0; i < n; ++i) chunks.insert(chunks.end(), block.GetVector(i), block.GetVector(i) + kFramePeriod);
    }
    EXPECT_EQ(chunks, whole);
  }
  {
    // Destroyed while its prefetchers run ahead.
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_TRUE(synthesizer.Construct(configuration).IsSuccess());
    // 400 phonemes make 1,600 frames, of which only 5 are read, so plenty of work is left when the
    // scope ends. The test passes only if the destructor returns.
    ASSERT_TRUE(synthesizer.SetLabel(test::Phonemes(400), nullptr));
    ASSERT_TRUE(synthesizer.Open());
    GeneratedParameters<double> block(5, kFramePeriod);
    EXPECT_EQ(synthesizer.Read(5, block), 5u);
  }
}

// Each voice loads, so the refusal comes from MakeDnnSynthesizer, which returns null and gives the
// reason through its status argument.
TEST(DnnSynthesizerConstruct, RefusedVoices) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    uint8_t status;
    // Rows that name no networks get the standard ones.
    std::vector<test::NetworkShape> networks = kNetworks;
  };
  // The duration network reads the one label column of the phoneme context.
  auto withDurationInput = [](uint64_t width) {
    std::vector<test::NetworkShape> networks = kNetworks;
    networks.back().input = width;
    return networks;
  };
  // The first two rows still fit the networks, 36 + 5 = 41 for CNN2 and 2 for CNN1, so only the
  // band count or the missing pitch can be the cause of code 2. The third keeps the features and
  // widens one network's input from 1 to 2.
  const Case cases[] = {
      {"aperiodicity of 5 bands", {{"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,36,5"}}, 2},
      {"no pitch", {{"ACOUSTIC_FEATURES", "MGC0,MGC1,BAP"}, {"ACOUSTIC_FEATURE_DIMENSIONS", "2,19,22"}}, 2},
      {"duration network one column wider than its input", {}, 5, withDurationInput(2)},
  };
  for (const Case& c : cases) {
    VoiceNetworks loader;
    test::HandBuiltVoice fixture(c.networks);
    std::map<std::string, std::string> values = {{"NUM_STATES", "1"},
                                                 {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                                 {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                                 {"EMOTION_CODE", "1"},
                                                 {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                                 {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,19,22"}};
    // A row's settings replace the defaults key by key, so it lists only what differs.
    for (const auto& [key, value] : c.changes) values[key] = value;
    ASSERT_TRUE(fixture.LoadSettings(values, c.networks, &loader)) << c.what;
    StatusCode status;
    EXPECT_EQ(MakeDnnSynthesizer(fixture.voice, fixture.analyzer, SynthesisConfiguration(), status), nullptr);
    EXPECT_EQ(status.GetCode(), c.status) << c.what;
  }
}

}  // namespace
}  // namespace plloquen2
