// The CNN1 part of the CNN2 input of a voice with edited input: the edited
// log F0 and vibrato (gaps filled, with a flag of which frames were real),
// the negated huskiness and the power in place of the raw CNN1 columns. The
// whole-pipeline tests give CNN2 a network that echoes its input into the
// latent columns of its output, so reading the "LAT" stream shows, frame by
// frame, what CNN2 was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "dnn_synthesizer_readers.h"
#include "label/analyzed_label.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

using test::FrameTable;
using test::InputEchoProcessor;
using test::NetworkShape;

constexpr uint64_t kFramePeriod = 240;
constexpr uint64_t kSegment = 240;
constexpr uint64_t kFramesPerPhoneme = 4;  // the duration network's answer
constexpr int kLogF0Curve = 5;
constexpr int kVolume = 4;
constexpr double kUnset = -1e10;
constexpr double kKeep = -2e10;
// The spectrum and aperiodicity columns of CNN2 before the latent ones.
constexpr uint64_t kSpectrumColumns = 2;
constexpr uint64_t kAperiodicityColumns = 4;

const double kLn200 = std::log(200.0);
const double kLn300 = std::log(300.0);

// The features of the CNN1 output (which may run past its width W) and W.
struct Cnn1Layout {
  std::vector<std::string> names;
  std::vector<uint64_t> widths;
  uint64_t width;
};

std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

// A voice whose CNN1 answers one row in every frame and whose CNN2 echoes
// the W columns of its input that come from CNN1 into its latent columns.
class EchoVoice {
 public:
  EchoVoice(Cnn1Layout layout, std::vector<float> cnn1Row, const char* inputType)
      : layout_(std::move(layout)), networks_(std::move(cnn1Row), Cnn2InputWidth(), Cnn2OutputWidth(), LatentBegin(),
                                              layout_.width) {
    std::vector<std::string> names = layout_.names;
    std::vector<std::string> widths;
    for (uint64_t w : layout_.widths) widths.push_back(std::to_string(w));
    names.insert(names.end(), {"MGC1", "BAP1", "LAT"});
    widths.insert(widths.end(), {std::to_string(kSpectrumColumns), std::to_string(kAperiodicityColumns),
                                 std::to_string(layout_.width)});
    loaded = fixture_.LoadSettings({{"NUM_STATES", "1"},
                                    {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                    {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                    {"EMOTION_CODE", "1"},
                                    {"ALPHA", "0.55"},
                                    {"INPUT_EDITABLE_PARAMETER_TYPE", inputType},
                                    {"ACOUSTIC_FEATURES", Join(names)},
                                    {"ACOUSTIC_FEATURE_DIMENSIONS", Join(widths)}},
                                   Shapes(), &networks_);
  }

  // Built, given phonemes × 4 frames, and opened; null on failure.
  std::unique_ptr<DnnSynthesizer> Open(int phonemes) {
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    StatusCode status;
    auto synthesizer = MakeDnnSynthesizer(fixture_.voice, fixture_.analyzer, configuration, status);
    if (synthesizer == nullptr) {
      ADD_FAILURE() << "build status " << static_cast<int>(status.GetCode());
      return nullptr;
    }
    if (!synthesizer->SetLabel(test::Phonemes(phonemes), nullptr) || !synthesizer->Open()) {
      ADD_FAILURE() << "not opened";
      return nullptr;
    }
    return synthesizer;
  }

  // Frame-major: the W CNN1 columns CNN2 received in each of the frames.
  std::vector<double> Cnn2Input(DnnSynthesizer& synthesizer, uint64_t frames) const {
    return test::FrameValues(synthesizer, "LAT", frames, layout_.width, 0, layout_.width);
  }

  uint64_t Width() const { return layout_.width; }

  bool loaded = false;

 private:
  // The steady networks with CNN2 echoing its input.
  class Networks : public test::SteadyNetworks {
   public:
    Networks(std::vector<float> cnn1Row, uint64_t cnn2Input, uint64_t cnn2Output, uint64_t echoAt,
             uint64_t echoCount)
        : SteadyNetworks(std::move(cnn1Row), {}),
          cnn2Input_(cnn2Input),
          cnn2Output_(cnn2Output),
          echoAt_(echoAt),
          echoCount_(echoCount) {}
    IDnnProcessor* CreateProcessor(int32_t type, int32_t language) override {
      if (type != DNN_MODEL_CNN2) return SteadyNetworks::CreateProcessor(type, language);
      return new InputEchoProcessor(std::vector<float>(cnn2Output_, 0.0F), kSegment, cnn2Input_, 0, echoCount_,
                                    echoAt_);
    }

   private:
    uint64_t cnn2Input_;
    uint64_t cnn2Output_;
    uint64_t echoAt_;
    uint64_t echoCount_;
  };

  static constexpr uint64_t kCnn1Input = 2;

  // Feature columns of the CNN1 part beyond W belong to the CNN2 output.
  uint64_t LatentBegin() const {
    return std::accumulate(layout_.widths.begin(), layout_.widths.end(), uint64_t{0}) - layout_.width +
           kSpectrumColumns + kAperiodicityColumns;
  }
  uint64_t Cnn2InputWidth() const { return layout_.width + kCnn1Input; }
  uint64_t Cnn2OutputWidth() const { return LatentBegin() + layout_.width; }
  std::vector<NetworkShape> Shapes() const {
    return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
            {DNN_MODEL_CNN1, 0, kCnn1Input, layout_.width, kSegment},
            {DNN_MODEL_CNN2, 0, Cnn2InputWidth(), Cnn2OutputWidth(), kSegment},
            {DNN_MODEL_DURNN, 0, 1, 4, 10}};
  }

  Cnn1Layout layout_;
  Networks networks_;
  test::HandBuiltVoice fixture_{{}};
};

// Every output frame of the utterance.
uint64_t SpeakFrames(DnnSynthesizer& synthesizer) { return test::Speak(synthesizer).size() / kFramePeriod; }

void ExpectFrames(const std::vector<double>& actual, const std::vector<std::vector<double>>& expected,
                  const std::string& what) {
  ASSERT_FALSE(expected.empty());
  const size_t width = expected.front().size();
  ASSERT_EQ(actual.size(), expected.size() * width) << what;
  for (size_t f = 0; f < expected.size(); ++f) {
    for (size_t k = 0; k < width; ++k) {
      // CNN2 is given floats.
      EXPECT_NEAR(actual[f * width + k], expected[f][k], 1e-5 * std::max(1.0, std::fabs(expected[f][k])))
          << what << ": frame " << f << " column " << k;
    }
  }
}

// The CNN1 row of the standard layout LF0 2, VIB 3, BAP0 1, MGC0 1 (W = 7):
// log F0 of 200 Hz and vibrato 30 at 6 Hz, both voiced, BAP0 -0.25, power 6.7.
const Cnn1Layout kVoicedLayout = {{"LF0", "VIB", "BAP0", "MGC0"}, {2, 3, 1, 1}, 7};
const std::vector<float> kVoicedRow = {static_cast<float>(kLn200), 1.0F, 30.0F, 6.0F, 1.0F, -0.25F, 6.7F};

TEST(DnnEditedNetworkInput, EachFeatureTakesItsSlotOfTheCnn1Width) {
  struct Case {
    const char* what;
    Cnn1Layout layout;
    std::vector<float> cnn1Row;
    std::vector<double> expected;  // every frame
  };
  const float lf0 = static_cast<float>(kLn200);
  const Case cases[] = {
      {"log F0 and vibrato with voicing: each slot ends in its flag",
       kVoicedLayout, kVoicedRow, {kLn200, 1.0, 30.0, 6.0, 1.0, -0.25, 6.7}},
      {"W 6, vibrato without voicing: its two values, nothing sliced from CNN1",
       {{"LF0", "VIB", "BAP0", "MGC0"}, {2, 2, 1, 1}, 6},
       {lf0, 1.0F, 30.0F, 6.0F, -0.25F, 6.7F},
       {kLn200, 1.0, 30.0, 6.0, -0.25, 6.7}},
      {"W 8: the next feature cut to 2 columns, sliced from place 6 of the CNN1 output",
       {{"LF0", "VIB", "BAP0", "MGC0", "EXTRA"}, {2, 2, 1, 1, 3}, 8},
       {lf0, 1.0F, 30.0F, 6.0F, -0.25F, 6.7F, 11.0F, 12.0F},
       {kLn200, 1.0, 30.0, 6.0, -0.25, 6.7, 11.0, 12.0}},
      {"log F0 without voicing: its value alone",
       {{"LF0", "VIB", "BAP0", "MGC0"}, {1, 3, 1, 1}, 6},
       {lf0, 30.0F, 6.0F, 1.0F, -0.25F, 6.7F},
       {kLn200, 30.0, 6.0, 1.0, -0.25, 6.7}},
      {"a raw CNN1 feature between the edited ones",
       {{"EXTRA", "LF0", "MGC0", "BAP0", "VIB"}, {1, 2, 1, 1, 3}, 8},
       {9.0F, lf0, 1.0F, 6.7F, -0.25F, 30.0F, 6.0F, 1.0F},
       {9.0, kLn200, 1.0, 6.7, -0.25, 30.0, 6.0, 1.0}},
  };
  for (const Case& c : cases) {
    EchoVoice voice(c.layout, c.cnn1Row, "edited");
    ASSERT_TRUE(voice.loaded) << c.what;
    std::unique_ptr<DnnSynthesizer> synthesizer = voice.Open(10);
    ASSERT_NE(synthesizer, nullptr) << c.what;
    // The pipeline speaks to its end.
    EXPECT_EQ(SpeakFrames(*synthesizer), 10 * kFramesPerPhoneme) << c.what;
    ExpectFrames(voice.Cnn2Input(*synthesizer, 10 * kFramesPerPhoneme),
                 std::vector<std::vector<double>>(10 * kFramesPerPhoneme, c.expected), c.what);
    synthesizer->Close();
  }
}

// The log F0 curve of the tests below: 300 Hz over frames 20-39, unvoiced
// over frames 40-49, the network's 200 Hz elsewhere.
std::vector<double> LogF0Curve() {
  std::vector<double> curve(50, kKeep);
  std::fill(curve.begin() + 20, curve.begin() + 40, kLn300);
  std::fill(curve.begin() + 40, curve.begin() + 50, kUnset);
  return curve;
}

TEST(DnnEditedNetworkInput, TheUsersLogF0CurveAndVolumeReachCnn2InExactlyTheirFrames) {
  EchoVoice voice(kVoicedLayout, kVoicedRow, "edited");
  ASSERT_TRUE(voice.loaded);
  constexpr uint64_t kFrames = 30 * kFramesPerPhoneme;
  std::unique_ptr<DnnSynthesizer> synthesizer = voice.Open(30);
  ASSERT_NE(synthesizer, nullptr);
  ASSERT_EQ(SpeakFrames(*synthesizer), kFrames);

  const std::vector<double> curve = LogF0Curve();
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kLogF0Curve, &curve));
  ASSERT_TRUE(synthesizer->SetGlobalParameter(kVolume, 0.5));
  EXPECT_EQ(SpeakFrames(*synthesizer), kFrames);

  std::vector<std::vector<double>> expected(kFrames, {kLn200, 1.0, 30.0, 6.0, 1.0, -0.25, 6.7 + 0.5});
  for (uint64_t f = 20; f < 40; ++f) expected[f][0] = kLn300;
  // The unvoiced run is bridged linearly from frame 39 to frame 50, flag 0.
  for (uint64_t f = 40; f < 50; ++f) {
    expected[f][0] = kLn300 + (kLn200 - kLn300) * static_cast<double>(f - 39) / 11.0;
    expected[f][1] = 0.0;
  }
  ExpectFrames(voice.Cnn2Input(*synthesizer, kFrames), expected, "edited");

  // Without the edits CNN2 is given the network's values again.
  ASSERT_TRUE(synthesizer->ResetAcousticParameters(kLogF0Curve));
  ASSERT_TRUE(synthesizer->SetGlobalParameter(kVolume, 0.0));
  ExpectFrames(voice.Cnn2Input(*synthesizer, kFrames),
               std::vector<std::vector<double>>(kFrames, {kLn200, 1.0, 30.0, 6.0, 1.0, -0.25, 6.7}), "reset");
  synthesizer->Close();
}

TEST(DnnEditedNetworkInput, AVoiceWithOriginalInputGivesCnn2TheRawCnn1Output) {
  EchoVoice voice(kVoicedLayout, kVoicedRow, "original");
  ASSERT_TRUE(voice.loaded);
  constexpr uint64_t kFrames = 30 * kFramesPerPhoneme;
  std::unique_ptr<DnnSynthesizer> synthesizer = voice.Open(30);
  ASSERT_NE(synthesizer, nullptr);
  const std::vector<double> curve = LogF0Curve();
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kLogF0Curve, &curve));
  ASSERT_TRUE(synthesizer->SetGlobalParameter(kVolume, 0.5));
  EXPECT_EQ(SpeakFrames(*synthesizer), kFrames);
  ExpectFrames(voice.Cnn2Input(*synthesizer, kFrames),
               std::vector<std::vector<double>>(kFrames, std::vector<double>(kVoicedRow.begin(), kVoicedRow.end())),
               "original");
  synthesizer->Close();
}

// Counts what is asked of it; it has no frames.
class OpenCounter : public test::FiniteSource {
 public:
  OpenCounter() : FiniteSource({0.0}, 0) {}
  bool Open() override {
    ++opened;
    return FiniteSource::Open();
  }
  void Close() override {
    ++closed;
    FiniteSource::Close();
  }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    ++read;
    return FiniteSource::Read(count, out);
  }
  int opened = 0;
  int closed = 0;
  int read = 0;
};

// Layouts no whole voice can have (the pitch and vibrato streams are cut
// from inside the CNN1 output), built over edited caches with gaps.
TEST(DnnEditedNetworkInput, SlotsNarrowerThanValuesAndFlagTakeTheFilledValues) {
  const double third = (kLn300 - kLn200) / 3.0;
  // Frames 1 and 2 are a gap in both streams.
  FrameTable lf0({{kLn200}, {kUnset}, {kUnset}, {kLn300}});
  FrameTable vib({{30.0, 6.0}, {kUnset, kUnset}, {kUnset, kUnset}, {60.0, 9.0}});
  FrameTable husky({{0.25}, {0.25}, {0.25}, {0.25}});
  FrameTable power({{6.7}, {6.7}, {6.7}, {6.7}});
  struct Case {
    const char* what;
    Cnn1Layout layout;
    std::vector<std::vector<double>> expected;
  };
  const Case cases[] = {
      {"vibrato cut to its amplitude at W 5",
       {{"MGC0", "BAP0", "LF0", "VIB"}, {1, 1, 2, 3}, 5},
       {{6.7, -0.25, kLn200, 1.0, 30.0},
        {6.7, -0.25, kLn200 + third, 0.0, 40.0},
        {6.7, -0.25, kLn200 + 2 * third, 0.0, 50.0},
        {6.7, -0.25, kLn300, 1.0, 60.0}}},
      {"log F0 cut to its value at W 6",
       {{"MGC0", "BAP0", "VIB", "LF0"}, {1, 1, 3, 2}, 6},
       {{6.7, -0.25, 30.0, 6.0, 1.0, kLn200},
        {6.7, -0.25, 40.0, 7.0, 0.0, kLn200 + third},
        {6.7, -0.25, 50.0, 8.0, 0.0, kLn200 + 2 * third},
        {6.7, -0.25, 60.0, 9.0, 1.0, kLn300}}},
      {"log F0 and vibrato without voicing columns",
       {{"LF0", "VIB", "MGC0"}, {1, 2, 1}, 4},
       {{kLn200, 30.0, 6.0, 6.7},
        {kLn200 + third, 40.0, 7.0, 6.7},
        {kLn200 + 2 * third, 50.0, 8.0, 6.7},
        {kLn300, 60.0, 9.0, 6.7}}},
  };
  for (const Case& c : cases) {
    std::vector<NetworkShape> networks = test::AcousticNetworks();
    networks[1].output = c.layout.width;  // CNN1
    test::HandBuiltVoice fixture(networks);
    ASSERT_TRUE(fixture.loaded);
    fixture.voice.acousticFeatures = c.layout.names;
    fixture.voice.acousticFeatureDimensions = c.layout.widths;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess()) << c.what;
    ASSERT_NE(synthesizer.CreateFullCache(&lf0, 1, 6, "LF0"), nullptr);
    ASSERT_NE(synthesizer.CreateFullCache(&vib, 2, 6, "VIB"), nullptr);
    ASSERT_NE(synthesizer.CreateFullCache(&husky, 1, 6, "HUSKY"), nullptr);
    ASSERT_NE(synthesizer.CreateFullCache(&power, 1, 6, "C0"), nullptr);
    // No feature is sliced from CNN1, so the network's stage is carried
    // with width 0: opened and closed with the input, never read.
    OpenCounter network;
    IRandomAccessParameter<double>* input = synthesizer.CreateEditedNetworkInput(&network);
    ASSERT_NE(input, nullptr) << c.what;
    ASSERT_TRUE(input->Open()) << c.what;
    EXPECT_EQ(network.opened, 1) << c.what;
    ExpectFrames(test::ReadFrames(*input, 4, c.layout.width), c.expected, c.what);
    EXPECT_EQ(network.read, 0) << c.what;
    input->Close();
    EXPECT_EQ(network.closed, 1) << c.what;
  }
}

TEST(DnnEditedNetworkInput, UnfeedableLayoutsAreRefusedAtBuild) {
  FrameTable lf0(std::vector<std::vector<double>>{{kLn200}});
  struct Case {
    const char* what;
    Cnn1Layout layout;
    bool lf0Cache;
    std::string message;
  };
  const Case cases[] = {
      {"log F0 wider than its value and voicing", {{"LF0"}, {3}, 3}, true,
       "ParameterSlicer::Set() Vector length is smaller than begin index + length."},
      {"no edited log F0", {{"LF0"}, {2}, 2}, false, "ParameterConcatenator::PushBackGenerator() Null pointer."},
      {"no edited vibrato", {{"LF0", "VIB"}, {2, 3}, 5}, true,
       "ParameterConcatenator::PushBackGenerator() Null pointer."},
      {"no huskiness", {{"BAP0"}, {1}, 1}, true, "ParameterConcatenator::PushBackGenerator() Null pointer."},
  };
  for (const Case& c : cases) {
    std::vector<NetworkShape> networks = test::AcousticNetworks();
    networks[1].output = c.layout.width;
    test::HandBuiltVoice fixture(networks);
    ASSERT_TRUE(fixture.loaded);
    fixture.voice.acousticFeatures = c.layout.names;
    fixture.voice.acousticFeatureDimensions = c.layout.widths;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess()) << c.what;
    if (c.lf0Cache) {
      ASSERT_NE(synthesizer.CreateFullCache(&lf0, 1, 6, "LF0"), nullptr);
    }
    test::FiniteSource network({0.0}, 1);
    try {
      synthesizer.CreateEditedNetworkInput(&network);
      ADD_FAILURE() << c.what << ": built";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace plloquen2
