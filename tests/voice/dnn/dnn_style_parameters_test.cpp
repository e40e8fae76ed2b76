// The style editor's operations on a built synthesizer: default style and
// emotion weights, per-phoneme rows of the duration model, per-frame style
// rows, whole-utterance reads and the spectrum, aperiodicity and voiced log
// F0 read-backs.
//
// The hand-made voice makes every weight visible in the generated log F0:
// its CNN1 copies the style code column of its input into the log F0 column,
// so log F0 = style weights . STYLE_CODE (5.0, 5.5), and the voice shifts log
// F0 per emotion code by LF0_SHIFT (0, 0.3, 0.6), so the emotion weights of
// a frame add their mix of those shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "foundation/status/exceptions.h"
#include "label/analyzed_label.h"
#include "synthesis/stages/parameter_overwriter.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

constexpr int kPhonemes = 60;
constexpr double kFramesPerSecond = 200.0;  // 48 kHz, 240 samples a frame
constexpr double kC0 = 7.0;

// Acoustic parameter types of the synthesizer.
constexpr int kFrameStyleRows = 1;
constexpr int kLogF0 = 5;
constexpr int kSpectrum = 9;
constexpr int kLogF0WithVoicing = 10;
constexpr int kAperiodicity = 12;
constexpr int kStateEndTimes = 2;

const double kStyleCodes[] = {5.0, 5.5};
const double kShifts[] = {0.0, 0.3, 0.6};

// Network input columns: style code, three emotion code columns, FFNN row.
constexpr uint64_t kCnn1Input = 5;
constexpr uint64_t kCnn1Segment = 240;

// CNN1: log F0 from the style code column, voicing 1, and c0 7 plus the
// second emotion code column, so that the codes the network is given show
// in its output.
class ConditioningEchoProcessor : public IDnnProcessor {
 public:
  bool Run(const float* input, float* output) override {
    for (uint64_t i = 0; i < kCnn1Segment; ++i) {
      const float* in = input + i * kCnn1Input;
      float* out = output + i * 3;
      out[0] = in[0];
      out[1] = 1.0F;
      out[2] = static_cast<float>(kC0) + in[2];
    }
    return true;
  }
};

class StyleNetworks : public test::SilentLoader {
 public:
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    switch (type) {
      case DNN_MODEL_DURNN:
        return new test::ConstantProcessor(std::vector<float>(2 * states + 2, 4.0F), 10);
      case DNN_MODEL_FFNN: return new test::ConstantProcessor({0.0F}, 10);
      case DNN_MODEL_CNN1: return new ConditioningEchoProcessor;
      case DNN_MODEL_CNN2: {
        std::vector<float> row(24 + 22, 0.0F);
        for (int i = 0; i < 24; ++i) row[i] = 0.01F * static_cast<float>(i + 1);
        std::fill(row.begin() + 24, row.begin() + 24 + 11, 1.0F);
        return new test::ConstantProcessor(row, 240);
      }
      default: return new test::SilentProcessor;
    }
  }
  uint64_t states = 1;
};

// Weights of the style codes and of the emotion codes.
double ExpectedLogF0(const std::vector<double>& styleCodeWeights, const std::vector<double>& emotionCodeWeights) {
  double value = 0.0;
  for (size_t i = 0; i < styleCodeWeights.size(); ++i) value += styleCodeWeights[i] * kStyleCodes[i];
  for (size_t i = 0; i < emotionCodeWeights.size(); ++i) value += emotionCodeWeights[i] * kShifts[i];
  return value;
}

std::vector<double> Rows(size_t count, const std::vector<double>& row) {
  std::vector<double> rows;
  for (size_t i = 0; i < count; ++i) rows.insert(rows.end(), row.begin(), row.end());
  return rows;
}

class DnnStyleParameters : public ::testing::Test {
 protected:
  void SetUp() override { Load(1); }
  void TearDown() override {
    if (synthesizer) synthesizer->Close();
  }

  // Loads the voice with states states a phoneme and builds it.
  void Load(uint64_t states) {
    if (synthesizer) synthesizer->Close();
    synthesizer.reset();
    states_ = states;
    networks_.states = states;
    fixture_ = std::make_unique<test::HandBuiltVoice>(Shapes(states));
    ASSERT_TRUE(fixture_->LoadSettings({{"NUM_STATES", std::to_string(states)},
                                       {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                       {"STYLE_CONTEXT_DIMENSIONS", "1"},
                                       {"STYLE_CODE", "5.0;5.5"},
                                       {"EMOTION_CONTEXT_DIMENSIONS", "3"},
                                       {"EMOTION_CODE", "1,0,0;0,1,0;0,0,1"},
                                       {"LF0_SHIFT", "0,0.3,0.6"},
                                       {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                       {"ACOUSTIC_FEATURE_DIMENSIONS", "2,1,24,22"}},
                                       Shapes(states), &networks_));
    Build(false);
  }

  // Builds the synthesizer anew and opens it on a label of kPhonemes.
  void Build(bool stretchAfterGeneration, double speed = 1.0) {
    if (synthesizer) synthesizer->Close();
    synthesizer.reset();
    phonemeEnds.clear();
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    configuration.stretchAfterGeneration = stretchAfterGeneration;
    StatusCode status;
    synthesizer = MakeDnnSynthesizer(fixture_->voice, fixture_->analyzer, configuration, status);
    ASSERT_NE(synthesizer, nullptr) << status.GetCode();
    if (speed != 1.0) synthesizer->SetSpeedRatio(speed);
    ASSERT_TRUE(synthesizer->SetLabel(test::Phonemes(kPhonemes), nullptr));
    ASSERT_TRUE(synthesizer->Open());
    std::vector<double> ends;
    ASSERT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, ends));
    ASSERT_EQ(ends.size(), kPhonemes * states_);
    for (size_t i = states_ - 1; i < ends.size(); i += states_) {
      phonemeEnds.push_back(static_cast<uint64_t>(std::llround(ends[i] * kFramesPerSecond)));
    }
    frames = phonemeEnds.back();
    ASSERT_GE(static_cast<double>(frames) * speed, 200.0);
  }

  // The duration network gives two values a state and two more.
  static std::vector<test::NetworkShape> Shapes(uint64_t states) {
    return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
            {DNN_MODEL_CNN1, 0, kCnn1Input, 3, kCnn1Segment},
            {DNN_MODEL_CNN2, 0, 3 + kCnn1Input, 46, 240},
            {DNN_MODEL_DURNN, 0, 1, 2 * states + 2, 10}};
  }

  // The generated log F0 of the whole utterance.
  std::vector<double> LogF0() {
    std::vector<double> values;
    EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, values, 0.0, 0.0, true));
    EXPECT_EQ(values.size(), frames);
    return values;
  }

  void ExpectPhonemeRowsWeightTheirPhonemes();

  // First frame of a phoneme.
  uint64_t PhonemeBegin(size_t phoneme) const { return phoneme == 0 ? 0 : phonemeEnds[phoneme - 1]; }

  std::unique_ptr<DnnSynthesizer> synthesizer;
  std::vector<uint64_t> phonemeEnds;
  uint64_t frames = 0;

 private:
  uint64_t states_ = 1;
  StyleNetworks networks_;
  std::unique_ptr<test::HandBuiltVoice> fixture_;
};

// Float precision of the networks' rows.
constexpr double kTolerance = 1e-5;

TEST_F(DnnStyleParameters, DefaultWeightsAreStoredNormalisedAndWeightTheGeneratedLogF0) {
  // The build's defaults: the first style and the first emotion.
  EXPECT_EQ(synthesizer->GetDefaultStyleWeights(), (std::vector<double>{1.0, 0.0, 0.0}));
  EXPECT_EQ(synthesizer->GetDefaultEmotionWeights(), (std::vector<double>{1.0, 0.0}));
  for (double value : LogF0()) ASSERT_NEAR(value, 5.0, kTolerance);

  // The default style weights hold one weight per emotion code, the default
  // emotion weights one per style code.
  struct Case {
    bool style;
    std::vector<double> given;
    bool accepted;
    std::vector<double> stored;
  };
  const double third = 1.0 / 3.0;
  const Case cases[] = {
      {true, {0.0, 0.0}, true, {third, third, third}},
      {true, {2.0, 0.0}, true, {1.0, 0.0, 0.0}},
      {true, {0.0, 1.0, 3.0}, true, {0.0, 0.25, 0.75}},
      {true, {1.0, 1.0, 1.0, 1.0}, false, {0.0, 0.25, 0.75}},
      {true, {1.0, std::nan(""), 0.0}, false, {0.0, 0.25, 0.75}},
      {true, {HUGE_VAL}, false, {0.0, 0.25, 0.75}},
      {false, {1.0, 3.0}, true, {0.25, 0.75}},
      {false, {0.0}, true, {0.5, 0.5}},
      {false, {2.0}, true, {1.0, 0.0}},
      {false, {1.0, 0.0, 0.0}, false, {1.0, 0.0}},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.style ? "style" : "emotion") + " weights of " +
                             ::testing::PrintToString(c.given);
    const bool accepted = c.style ? synthesizer->SetDefaultStyleWeights(c.given)
                                  : synthesizer->SetDefaultEmotionWeights(c.given);
    EXPECT_EQ(accepted, c.accepted) << what;
    const std::vector<double>& stored =
        c.style ? synthesizer->GetDefaultStyleWeights() : synthesizer->GetDefaultEmotionWeights();
    ASSERT_EQ(stored.size(), c.stored.size()) << what;
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_NEAR(stored[i], c.stored[i], 1e-12) << what;
    // The change reaches every frame of the generated log F0 (the caches
    // that depended on the old weights were dropped).
    const double expected =
        ExpectedLogF0(synthesizer->GetDefaultEmotionWeights(), synthesizer->GetDefaultStyleWeights());
    const std::vector<double> logF0 = LogF0();
    ASSERT_EQ(logF0.size(), frames) << what;
    EXPECT_NEAR(logF0.front(), expected, kTolerance) << what;
    EXPECT_NEAR(logF0.back(), expected, kTolerance) << what;
  }
}

// Rows are per phoneme, also for a voice of several states a phoneme.
TEST_F(DnnStyleParameters, PhonemeRowsOfTheDurationModelWeightTheirPhonemesOnly) {
  for (uint64_t states : {1u, 3u}) {
    SCOPED_TRACE(::testing::Message() << states << " states a phoneme");
    Load(states);
    ExpectPhonemeRowsWeightTheirPhonemes();
  }
}

void DnnStyleParameters::ExpectPhonemeRowsWeightTheirPhonemes() {
  constexpr size_t kPhoneme = 7;
  // Rows for phonemes 0 to 7: only phoneme 7 is given, the second emotion.
  std::vector<double> rows = Rows(kPhoneme, {kKeepValue, kKeepValue, kKeepValue});
  rows.insert(rows.end(), {0.0, 1.0, 0.0});
  ASSERT_TRUE(synthesizer->SetDurationModelParameters(1, &rows));

  std::vector<double> read;
  ASSERT_TRUE(synthesizer->GetDurationModelParameters(1, read));
  ASSERT_EQ(read.size(), static_cast<size_t>(kPhonemes) * 3);
  for (size_t p = 0; p < static_cast<size_t>(kPhonemes); ++p) {
    const std::vector<double> expected = p == kPhoneme ? std::vector<double>{0.0, 1.0, 0.0}
                                                        : std::vector<double>{1.0, 0.0, 0.0};
    EXPECT_EQ(std::vector<double>(read.begin() + 3 * p, read.begin() + 3 * p + 3), expected) << "phoneme " << p;
  }
  const std::vector<double> logF0 = LogF0();
  for (uint64_t f = 0; f < frames; ++f) {
    const bool inside = f >= PhonemeBegin(kPhoneme) && f < phonemeEnds[kPhoneme];
    ASSERT_NEAR(logF0[f], inside ? 5.3 : 5.0, kTolerance) << "frame " << f;
  }

  // A row given in part is refused and changes nothing.
  const std::vector<double> partial = {0.0, 1.0, kKeepValue};
  EXPECT_FALSE(synthesizer->SetDurationModelParameters(1, &partial));
  const std::vector<double> noNumber = {0.0, std::nan(""), 1.0};
  EXPECT_FALSE(synthesizer->SetDurationModelParameters(1, &noNumber));
  EXPECT_FALSE(synthesizer->SetDurationModelParameters(0, &rows));
  EXPECT_EQ(LogF0(), logF0);
  // The reset gives every phoneme the default weights again.
  ASSERT_TRUE(synthesizer->ResetDurationModelParameters(1));
  for (double value : LogF0()) ASSERT_NEAR(value, 5.0, kTolerance);
}

TEST_F(DnnStyleParameters, FrameStyleRowsWeightTheirFramesAndReadBack) {
  constexpr uint64_t kFirst = 30;
  constexpr uint64_t kCount = 25;
  std::vector<double> rows = Rows(kFirst, {kKeepValue, kKeepValue, kKeepValue});
  const std::vector<double> given = Rows(kCount, {0.0, 1.0, 3.0});
  rows.insert(rows.end(), given.begin(), given.end());
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kFrameStyleRows, &rows));

  // The weights of frames 0.1 s to 0.3 s (frames 20 to 59), normalised.
  std::vector<double> weights;
  ASSERT_TRUE(synthesizer->GetAcousticParameters(kFrameStyleRows, weights, 0.1, 0.3, false));
  ASSERT_EQ(weights.size(), 40u * 3);
  for (uint64_t f = 20; f < 60; ++f) {
    const bool inside = f >= kFirst && f < kFirst + kCount;
    const std::vector<double> expected = inside ? std::vector<double>{0.0, 0.25, 0.75}
                                                : std::vector<double>{1.0, 0.0, 0.0};
    const size_t at = static_cast<size_t>(f - 20) * 3;
    EXPECT_EQ(std::vector<double>(weights.begin() + at, weights.begin() + at + 3), expected) << "frame " << f;
  }
  const std::vector<double> logF0 = LogF0();
  for (uint64_t f = 0; f < frames; ++f) {
    const bool inside = f >= kFirst && f < kFirst + kCount;
    ASSERT_NEAR(logF0[f], inside ? 5.0 + 0.25 * 0.3 + 0.75 * 0.6 : 5.0, kTolerance) << "frame " << f;
  }
  const std::vector<double> partial = {0.0, kKeepValue, 1.0};
  EXPECT_FALSE(synthesizer->SetAcousticParameters(kFrameStyleRows, &partial));
  const std::vector<double> infinite = {0.0, HUGE_VAL, 1.0};
  EXPECT_FALSE(synthesizer->SetAcousticParameters(kFrameStyleRows, &infinite));
  EXPECT_EQ(LogF0(), logF0);
  ASSERT_TRUE(synthesizer->ResetAcousticParameters(kFrameStyleRows));
  for (double value : LogF0()) ASSERT_NEAR(value, 5.0, kTolerance);
}

// The emotion code columns of the network input are the frame's weights: a
// frame style row changes what CNN1 is given in its frames (seen in c0), in
// both pipeline kinds; generated on the unstretched timing at 1.5 times the
// speed (a timing longer than the output), the networks read each output frame's weights at the same place of
// its state, so the row still lands on its own output frames.
TEST_F(DnnStyleParameters, FrameStyleRowsReachTheNetworkInput) {
  constexpr uint64_t kFirst = 100;
  constexpr uint64_t kCount = 40;
  const std::pair<bool, double> variants[] = {{false, 1.0}, {true, 1.0}, {true, 1.5}};
  for (const auto& [stretchAfterGeneration, speed] : variants) {
    Build(stretchAfterGeneration, speed);
    const std::string kind = std::string(stretchAfterGeneration ? "stretch after generation" : "stretch in generation") +
                             " at speed " + std::to_string(speed);
    auto c0 = [&] {
      std::vector<double> values;
      EXPECT_TRUE(synthesizer->GetAcousticParameters(4, values, 0.0, 0.0, true)) << kind;
      EXPECT_EQ(values.size(), frames) << kind;
      return values;
    };
    for (double value : c0()) ASSERT_NEAR(value, kC0, kTolerance) << kind;
    std::vector<double> rows = Rows(kFirst, {kKeepValue, kKeepValue, kKeepValue});
    const std::vector<double> given = Rows(kCount, {1.0, 3.0, 0.0});
    rows.insert(rows.end(), given.begin(), given.end());
    ASSERT_TRUE(synthesizer->SetAcousticParameters(kFrameStyleRows, &rows));
    const std::vector<double> changed = c0();
    ASSERT_EQ(changed.size(), frames);
    for (uint64_t f = 0; f < frames; ++f) {
      const bool inside = f >= kFirst && f < kFirst + kCount;
      // A stretched output frame just past either end of the rows may
      // interpolate between a generated frame inside and one outside.
      const bool edge = speed != 1.0 && (f + 1 == kFirst || f == kFirst + kCount);
      if (edge) {
        ASSERT_GE(changed[f], kC0 - kTolerance) << kind << ", frame " << f;
        ASSERT_LE(changed[f], kC0 + 0.75 + kTolerance) << kind << ", frame " << f;
        continue;
      }
      ASSERT_NEAR(changed[f], inside ? kC0 + 0.75 : kC0, kTolerance) << kind << ", frame " << f;
    }
  }
}

TEST_F(DnnStyleParameters, FullReadsGenerateTheRangeBoundedByTheUtterance) {
  // Nothing is generated yet: a read that does not generate finds nothing
  // and is no failure.
  std::vector<double> values;
  EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, values, 0.5, 1.0, false));
  EXPECT_TRUE(values.empty());

  struct Case {
    double begin;
    double end;
    uint64_t first;
    uint64_t count;
  };
  const double last = static_cast<double>(frames) / kFramesPerSecond;
  const Case cases[] = {
      {0.5, 1.0, 100, 100},                  // frames 100 to 199
      {0.0, 0.0, 0, frames},                 // no end: up to the utterance's end
      {0.5, last + 3.0, 100, frames - 100},  // an end past the utterance
      {last + 1.0, last + 2.0, 0, 0},        // a range past the utterance: nothing
      {0.5, 0.5, 0, 0},                      // an empty range
      {0.5, 1e300, 100, frames - 100},       // an end past any frame: no end
      {1e300, 0.0, 0, 0},                    // a begin past any frame: nothing
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, values, c.begin, c.end, true)) << c.begin;
    EXPECT_EQ(values.size(), c.count) << c.begin << " to " << c.end;
    for (double value : values) ASSERT_NEAR(value, 5.0, kTolerance);
  }
  // Generated once, the frames are read without generating.
  EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, values, 0.5, 1.0, false));
  EXPECT_EQ(values.size(), 100u);
  std::vector<double> none;
  EXPECT_FALSE(synthesizer->GetAcousticParameters(2, none, 0.0, 1.0, true));

  // A range far past the utterance (two billion frames) gives the frames
  // there are, without room for the rest.
  std::vector<double> spectrum;
  EXPECT_TRUE(synthesizer->GetAcousticParameters(kSpectrum, spectrum, 0.0, 1e7, false));
  EXPECT_EQ(spectrum.size(), frames * 25);
  EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, values, 0.0, 1e7, false));
  EXPECT_EQ(values.size(), frames);
  std::vector<double> rows;
  EXPECT_FALSE(synthesizer->GetAcousticParameters(kFrameStyleRows, rows, 0.0, 1e7, false));
  EXPECT_EQ(rows.size(), frames * 3);
}

TEST_F(DnnStyleParameters, SpectrumAperiodicityAndVoicedLogF0ReadBackFrameByFrame) {
  std::vector<double> spectrum(25, 0.0);
  spectrum[0] = kC0;
  for (int i = 1; i < 25; ++i) spectrum[i] = 0.01 * i;
  std::vector<double> aperiodicity(22, 0.0);
  std::fill(aperiodicity.begin(), aperiodicity.begin() + 11, 1.0);
  struct Case {
    int type;
    std::vector<double> frame;
  };
  const Case cases[] = {
      {kSpectrum, spectrum},
      {kAperiodicity, aperiodicity},
      {kLogF0WithVoicing, {5.0, 1.0}},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    ASSERT_TRUE(synthesizer->GetAcousticParameters(c.type, values, 0.5, 1.0, true)) << c.type;
    const size_t width = c.frame.size();
    ASSERT_EQ(values.size(), 100 * width) << c.type;
    for (size_t f = 0; f < 100; ++f) {
      for (size_t i = 0; i < width; ++i) {
        ASSERT_NEAR(values[f * width + i], c.frame[i], kTolerance)
            << "type " << c.type << " frame " << f << " value " << i;
      }
    }
  }
}

// The streams before the user's curves (facade types 8302, 8303) keep the
// generated values while the edited streams carry the curves.
TEST_F(DnnStyleParameters, OriginalStreamsKeepTheValuesUnderTheUserCurves) {
  struct Case {
    int edited;
    int original;
    double generated;
    double curve;
  };
  const Case cases[] = {
      {kLogF0, 17, 5.0, 5.8},
      {4, 16, kC0, 3.0},
  };
  for (const Case& c : cases) {
    const std::vector<double> curve(50, c.curve);
    ASSERT_TRUE(synthesizer->SetAcousticParameters(c.edited, &curve)) << c.edited;
    std::vector<double> edited;
    std::vector<double> original;
    ASSERT_TRUE(synthesizer->GetAcousticParameters(c.edited, edited, 0.0, 0.0, true)) << c.edited;
    ASSERT_TRUE(synthesizer->GetAcousticParameters(c.original, original, 0.0, 0.0, true)) << c.original;
    ASSERT_EQ(edited.size(), frames);
    ASSERT_EQ(original.size(), frames);
    for (uint64_t f = 0; f < frames; ++f) {
      ASSERT_NEAR(edited[f], f < 50 ? c.curve : c.generated, kTolerance) << "type " << c.edited << " frame " << f;
      ASSERT_NEAR(original[f], c.generated, kTolerance) << "type " << c.original << " frame " << f;
    }
  }
}

// The editor hands the label over again after every edit: an unchanged label
// keeps the weight rows and the generated frames, another one drops them.
TEST_F(DnnStyleParameters, AnUnchangedLabelKeepsTheRowsAnotherDropsThem) {
  const std::vector<double> phonemeRows = {0.0, 0.0, 1.0};
  const std::vector<double> frameRows = Rows(2, {0.0, 1.0, 0.0});
  ASSERT_TRUE(synthesizer->SetDurationModelParameters(1, &phonemeRows));
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kFrameStyleRows, &frameRows));
  const std::vector<double> edited = LogF0();
  ASSERT_NEAR(edited[0], 5.3, kTolerance);  // the frame row
  ASSERT_NEAR(edited[2], 5.6, kTolerance);  // the phoneme row
  ASSERT_NEAR(edited[phonemeEnds[0]], 5.0, kTolerance);

  AnalyzedLabel same;
  for (int i = 0; i < kPhonemes; ++i) same.Add(AnalyzedLabel::Entry());
  bool changed = true;
  ASSERT_TRUE(synthesizer->SetLabel(same, &changed));
  EXPECT_FALSE(changed);
  std::vector<double> kept;
  const double end = static_cast<double>(frames) / kFramesPerSecond;
  EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, kept, 0.0, end, false));
  EXPECT_EQ(kept, edited);  // still cached
  std::vector<double> rows;
  ASSERT_TRUE(synthesizer->GetDurationModelParameters(1, rows));
  EXPECT_EQ(std::vector<double>(rows.begin(), rows.begin() + 3), phonemeRows);

  AnalyzedLabel other = same;
  other.GetEntry(3).pitch = 100.0;
  ASSERT_TRUE(synthesizer->SetLabel(other, &changed));
  EXPECT_TRUE(changed);
  ASSERT_TRUE(synthesizer->Open());
  ASSERT_TRUE(synthesizer->GetDurationModelParameters(1, rows));
  EXPECT_EQ(std::vector<double>(rows.begin(), rows.begin() + 3), (std::vector<double>{1.0, 0.0, 0.0}));
  // The first phoneme, far from the raised one, has the default weights.
  const std::vector<double> logF0 = LogF0();
  for (uint64_t f = 0; f < phonemeEnds[0]; ++f) EXPECT_NEAR(logF0[f], 5.0, kTolerance) << "frame " << f;
}

// Times and durations in seconds become frames, pitch in cents a natural-log
// ratio; what is not given stays not given. A label handed over (TakeLabel)
// is converted the same and its entries are taken, not copied; an equal
// label handed over again is left to its owner.
TEST_F(DnnStyleParameters, TheLabelIsTakenInFramesAndLogRatios) {
  for (const bool handOver : {false, true}) {
    SCOPED_TRACE(handOver ? "TakeLabel" : "SetLabel");
  struct Case {
    double begin, end, duration, pitch;
    double frameBegin, frameEnd, frames, logRatio;
  };
  const Case cases[] = {
      {0.5, 1.0, 0.1, 1200.0, 100.0, 200.0, 20.0, std::log(2.0)},
      {0.0, -1.0, -5.0, 0.0, 0.0, -1.0, AnalyzedLabel::kUnsetDuration, 0.0},
      {-2.0, 0.0, AnalyzedLabel::kUnsetDuration, -600.0, -2.0, 0.0, AnalyzedLabel::kUnsetDuration, -std::log(2.0) / 2},
  };
  AnalyzedLabel label;
  for (const Case& c : cases) {
    AnalyzedLabel::Entry entry;
    entry.time.begin = c.begin;
    entry.time.end = c.end;
    entry.duration = c.duration;
    entry.pitch = c.pitch;
    label.Add(entry);
  }
  label.GetEntry(1).fields.Reset(2);
  label.GetEntry(1).fields.Set(1, "sil");
  const AnalyzedLabel given = label;
  bool changed = false;
  if (handOver) {
    ASSERT_TRUE(synthesizer->TakeLabel(label, &changed));
    EXPECT_EQ(label.GetSize(), 0u);
  } else {
    ASSERT_TRUE(synthesizer->SetLabel(label, &changed));
  }
  EXPECT_TRUE(changed);
  const auto* taken = dynamic_cast<const ILabelWithTime*>(synthesizer->GetLabel());
  ASSERT_NE(taken, nullptr);
  ASSERT_EQ(taken->GetSize(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(taken->GetBeginTime(i), cases[i].frameBegin, 1e-9) << i;
    EXPECT_NEAR(taken->GetEndTime(i), cases[i].frameEnd, 1e-9) << i;
    EXPECT_NEAR(taken->GetDuration(i), cases[i].frames, 1e-9) << i;
    EXPECT_NEAR(taken->GetPitch(i), cases[i].logRatio, 1e-12) << i;
    EXPECT_TRUE(taken->GetFields(i) == given.GetFields(i)) << i;
  }
  AnalyzedLabel again = given;
  ASSERT_TRUE(synthesizer->TakeLabel(again, &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(again.GetSize(), std::size(cases));
  // Another label (the fields differ) replaces it.
  again.GetEntry(1).fields.Set(1, "pau");
  ASSERT_TRUE(synthesizer->SetLabel(again, &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(synthesizer->GetLabel()->GetFields(1).Get(1), "pau");
  }
}

// A seek from the end is refused before anything changes: the position and
// the generated frames stay.
TEST_F(DnnStyleParameters, ASeekFromTheEndIsRefusedBeforeAnythingChanges) {
  GeneratedParameters<double> block(50, 240);
  ASSERT_EQ(synthesizer->Read(50, block), 50u);
  try {
    synthesizer->Seek(0, FROM_END);
    FAIL() << "no exception";
  } catch (const SynthesizerException& e) {
    EXPECT_STREQ(e.what(), "Cannot seek from end. (Only FROM_BEGIN and FROM_CURRENT are allowed)");
  }
  EXPECT_EQ(synthesizer->GetPosition(), 50u);
  std::vector<double> cached;
  EXPECT_TRUE(synthesizer->GetAcousticParameters(kLogF0, cached, 0.0, 0.25, false));
  EXPECT_EQ(cached.size(), 50u);
}

// State end times that are no frame (not a number, or past any 64-bit frame)
// are refused like unset ones, and nothing is stored.
TEST_F(DnnStyleParameters, StateEndTimesThatAreNoFrameAreRefused) {
  std::vector<double> ends;
  ASSERT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, ends));
  for (double bad : {std::nan(""), 1e300, HUGE_VAL}) {
    std::vector<double> changed = ends;
    changed[5] = bad;
    EXPECT_FALSE(synthesizer->SetTimingParameters(kStateEndTimes, &changed)) << bad;
    std::vector<double> read;
    ASSERT_TRUE(synthesizer->GetTimingParameters(kStateEndTimes, read));
    EXPECT_EQ(read, ends) << bad;
  }
}

// Values that are no number (or infinite) are refused by every setter and
// change nothing: they would pass the limits and reach the waveform.
TEST_F(DnnStyleParameters, ValuesThatAreNoNumberAreRefused) {
  const std::vector<double> plain = LogF0();
  const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
  for (double value : bad) {
    EXPECT_FALSE(synthesizer->SetGlobalParameter(kLogF0, value)) << value;
    EXPECT_EQ(synthesizer->GetGlobalParameter(kLogF0), 0.0) << value;
    EXPECT_FALSE(synthesizer->SetVocoderParameter(kLogF0, value)) << value;
    EXPECT_EQ(synthesizer->GetVocoderParameter(kLogF0), 0.0) << value;
    const std::vector<double> curve = {5.5, value, 5.5};
    EXPECT_FALSE(synthesizer->SetAcousticParameters(kLogF0, &curve)) << value;
    EXPECT_EQ(LogF0(), plain) << value;
  }
}

// After a Close the synthesizer holds no label: there is no timing, and the
// reads give no frames instead of asking the timing for them.
TEST_F(DnnStyleParameters, ReadsWithoutALabelGiveNoFrames) {
  std::vector<double> values;
  ASSERT_TRUE(synthesizer->GetAcousticParameters(kLogF0, values, 0.0, 1.0, true));
  ASSERT_EQ(values.size(), 200u);
  synthesizer->Close();
  for (int type : {kFrameStyleRows, kLogF0, kSpectrum, kLogF0WithVoicing, kAperiodicity}) {
    for (bool full : {false, true}) {
      values.assign(3, 1.0);
      bool answered = false;
      EXPECT_NO_THROW(answered = synthesizer->GetAcousticParameters(type, values, 0.0, 1.0, full))
          << "type " << type << (full ? ", full" : "");
      EXPECT_TRUE(answered) << "type " << type << (full ? ", full" : "");
      EXPECT_TRUE(values.empty()) << "type " << type;
    }
  }
  EXPECT_FALSE(synthesizer->GetAcousticParameters(2, values, 0.0, 1.0, true));
  EXPECT_FALSE(synthesizer->GetAcousticParameters(22, values, 0.0, 1.0, true));
  EXPECT_TRUE(synthesizer->GetDurationModelParameters(1, values));
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace plloquen2
