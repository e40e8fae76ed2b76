// The tone branch of the pitch stream through the whole synthesizer: a voice
// whose network gives a flat log F0 of ln 200, a label whose phonemes carry
// a tone ("A4" = ln 440, "C5") in a field of their own, and the pitch-tune
// control (global value or frame curve) mapped through the voice's per-emotion
// TUNE / MIN_TUNE / MAX_TUNE and the default style weights. The expected log
// F0 follows in closed form: with a flat pitch the steadiness term is
// -0.2 ln 0.0001, so a tune weight w pulls by s = min(1, 1.842 w) towards
// the note, and a pitch reproducibility r then keeps (x - note) r + note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dnn_steady_voice_fixtures.h"
#include "support/pitch_measurement.h"

namespace plloquen2 {
namespace {

constexpr int kPhonemes = 40;
// "A4" on phonemes 10 to 29, "C5" on the first two and the last two, so
// that the controller's context window meets both ends of the utterance.
constexpr int kFirstNoted = 10;
constexpr int kEndNoted = 30;
constexpr int kEdgeNoted = 2;
constexpr int kLogF0 = 5;
constexpr int kPitchTune = 14;
constexpr int kOriginalPitchTune = 21;

const double kGenerated = static_cast<double>(static_cast<float>(std::log(200.0)));
const double kNote = std::log(440.0);
const double kEdgeNote = std::log(440.0) + 3.0 * std::log(2.0) / 12.0;

// Label fields "<phoneme>/T:<tone>".
AnalyzedLabel NotedLabel() {
  AnalyzedLabel label;
  for (int i = 0; i < kPhonemes; ++i) {
    AnalyzedLabel::Entry entry;
    entry.fields.Reset(2);
    entry.fields.Set(0, "a");
    if (i >= kFirstNoted && i < kEndNoted) entry.fields.Set(1, "A4");
    if (i < kEdgeNoted || i >= kPhonemes - kEdgeNoted) entry.fields.Set(1, "C5");
    label.Add(entry);
  }
  return label;
}

// The log F0 that a tune weight w and a reproducibility r give in a noted
// phoneme over the flat generated pitch.
double Tuned(double w, double r, double note = kNote) {
  double x = kGenerated;
  if (w == 1.0) {
    x = note;
  } else if (w != 0.0) {
    const double s = std::min(1.0, -0.2 * std::log(0.0001) * w);
    x = (1.0 - s) * kGenerated + s * note;
  }
  return (x - note) * r + note;
}

// The log F0 of frame f's note, 0 for none.
double NoteOf(const std::vector<uint64_t>& starts, uint64_t f) {
  if (f >= starts[kFirstNoted] && f < starts[kEndNoted]) return kNote;
  if (f < starts[kEdgeNoted] || f >= starts[kPhonemes - kEdgeNoted]) return kEdgeNote;
  return 0.0;
}

struct ToneCase {
  const char* what;
  std::map<std::string, std::string> settings;
  std::vector<double> styleWeights;  // empty: the default
  double pitchTune;                  // the global pitch-tune value
  double weight;                     // the tune weight it must give
  double reproducibility;
  bool voicingColumn = true;  // LF0 is log F0 and voicing, else log F0 alone
};

class DnnPitchTone : public ::testing::Test {
 protected:
  static std::map<std::string, std::string> Voice(std::map<std::string, std::string> extra) {
    std::map<std::string, std::string> settings = {{"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                                   {"ACOUSTIC_FEATURE_DIMENSIONS", "2,1,24,22"},
                                                   {"EMOTION_CODE", "1,0;0,1"}};
    for (const auto& [key, value] : extra) settings[key] = value;
    return settings;
  }
  static std::vector<float> Row(bool voicingColumn = true) {
    if (!voicingColumn) return {static_cast<float>(std::log(200.0)), 7.0F};
    return {static_cast<float>(std::log(200.0)), 1.0F, 7.0F};
  }

  std::unique_ptr<DnnSynthesizer> Build(test::SteadyVoice& voice, bool tone, bool curves = false) {
    voice.Analyzer().SetTemplate("*/T:*");
    SynthesisConfiguration configuration;
    if (tone) configuration.toneExtractor = LabelContextExtractor(voice.Analyzer(), "/T:", "");
    configuration.forcedFrameParameters = curves;
    StatusCode status;
    std::unique_ptr<DnnSynthesizer> synthesizer = voice.Build(configuration, label_, status);
    EXPECT_NE(synthesizer, nullptr) << status.GetCode();
    return synthesizer;
  }

  // Checks the log F0 of every frame: tuned inside the noted phonemes, the
  // generated value elsewhere.
  void ExpectLogF0(DnnSynthesizer& synthesizer, double w, double r, const std::string& what) {
    const std::vector<uint64_t> starts = test::PhonemeStarts(synthesizer);
    ASSERT_EQ(starts.size(), static_cast<size_t>(kPhonemes + 1)) << what;
    const std::vector<double> lf0 = test::ReadStream(synthesizer, kLogF0);
    ASSERT_EQ(lf0.size(), starts.back()) << what;
    for (uint64_t f = 0; f < lf0.size(); ++f) {
      const double note = NoteOf(starts, f);
      ASSERT_NEAR(lf0[f], note != 0.0 ? Tuned(w, r, note) : kGenerated, 1e-9) << what << ", frame " << f;
    }
  }

  AnalyzedLabel label_ = NotedLabel();
};

TEST_F(DnnPitchTone, ThePitchTuneIsMappedPerEmotionAndPullsNotedPhonemesTowardsTheirTone) {
  const std::map<std::string, std::string> oneEmotion = {{"EMOTION_CODE", "1,0"},
                                                         {"TUNE", "0.2"},
                                                         {"MIN_TUNE", "-0.5"},
                                                         {"MAX_TUNE", "1.0"}};
  const std::map<std::string, std::string> twoEmotions = {{"TUNE", "0.1,0.3"},
                                                          {"MIN_TUNE", "-1,-0.4"},
                                                          {"MAX_TUNE", "0.5,1"}};
  auto with = [](std::map<std::string, std::string> base, const char* key, const char* value) {
    base[key] = value;
    return base;
  };
  const ToneCase cases[] = {
      {"tune 0 gives TUNE", oneEmotion, {}, 0.0, 0.2, 1.0},
      {"tune -1 gives MIN_TUNE", oneEmotion, {}, -1.0, -0.5, 1.0},
      {"tune 0.5 lies halfway to MAX_TUNE", oneEmotion, {}, 0.5, 0.6, 1.0},
      {"tune 1 gives MAX_TUNE 1: the note itself", oneEmotion, {}, 1.0, 1.0, 1.0},
      // Rows 0.1 + 0.5 (0.1 + 1) = -0.45 and 0.3 + 0.5 (0.3 + 0.4) = -0.05,
      // mixed 3 : 1.
      {"two emotions mixed by the style weights", twoEmotions, {3.0, 1.0}, -0.5, 0.75 * -0.45 + 0.25 * -0.05, 1.0},
      // Rows 0.1 + 0.5 (0.5 - 0.1) = 0.3 and 0.3 + 0.5 (1 - 0.3) = 0.65.
      {"the other side of both rows", twoEmotions, {1.0, 3.0}, 0.5, 0.25 * 0.3 + 0.75 * 0.65, 1.0},
      {"pitch reproducibility 0.5", with(oneEmotion, "PITCH_REPRODUCIBILITY", "0.5"), {}, 0.0, 0.2, 0.5},
      {"pitch reproducibility 0 sets the note", with(oneEmotion, "PITCH_REPRODUCIBILITY", "0"), {}, -1.0, -0.5,
       0.0},
      {"log F0 without a voicing column", with(oneEmotion, "ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"), {}, 0.0, 0.2,
       1.0, false},
  };
  for (const ToneCase& c : cases) {
    test::SteadyVoice voice(Voice(c.settings), Row(c.voicingColumn), 2);
    ASSERT_TRUE(voice.loaded) << c.what;
    std::unique_ptr<DnnSynthesizer> synthesizer = Build(voice, true);
    ASSERT_NE(synthesizer, nullptr) << c.what;
    if (!c.styleWeights.empty()) {
      ASSERT_TRUE(synthesizer->SetDefaultStyleWeights(c.styleWeights)) << c.what;
    }
    ASSERT_TRUE(synthesizer->SetGlobalParameter(kPitchTune, c.pitchTune)) << c.what;
    EXPECT_EQ(synthesizer->GetGlobalParameter(kPitchTune), c.pitchTune) << c.what;
    // The pitch-tune stream holds the user's value, before the mapping.
    const std::vector<double> tune = test::ReadStream(*synthesizer, kPitchTune);
    ASSERT_FALSE(tune.empty()) << c.what;
    for (double v : tune) ASSERT_EQ(v, c.pitchTune) << c.what;
    ExpectLogF0(*synthesizer, c.weight, c.reproducibility, c.what);
    synthesizer->Close();
  }
}

TEST_F(DnnPitchTone, ThePitchTuneReachesTheWaveform) {
  test::SteadyVoice voice(Voice({{"EMOTION_CODE", "1,0"}, {"TUNE", "0"}, {"MIN_TUNE", "-1"}, {"MAX_TUNE", "1"}}),
                          Row(), 2);
  ASSERT_TRUE(voice.loaded);
  std::unique_ptr<DnnSynthesizer> synthesizer = Build(voice, true);
  ASSERT_NE(synthesizer, nullptr);
  const std::vector<double> plain = test::Speak(*synthesizer);
  ASSERT_TRUE(synthesizer->SetGlobalParameter(kPitchTune, 1.0));
  const std::vector<double> tuned = test::Speak(*synthesizer);
  ASSERT_EQ(tuned.size(), plain.size());
  const std::vector<uint64_t> starts = test::PhonemeStarts(*synthesizer);
  const uint64_t middle = (starts[kFirstNoted] + starts[kEndNoted]) / 2 * test::kSteadyFramePeriod;
  const uint64_t outside = (starts[kEndNoted] + starts[kPhonemes]) / 2 * test::kSteadyFramePeriod;
  EXPECT_NEAR(test::MeasureF0(plain, middle, 1920, test::kSteadyRate), 200.0, 4.0);
  EXPECT_NEAR(test::MeasureF0(tuned, middle, 1920, test::kSteadyRate), 440.0, 9.0);
  EXPECT_NEAR(test::MeasureF0(tuned, outside, 1920, test::kSteadyRate), 200.0, 4.0);
  synthesizer->Close();
}

TEST_F(DnnPitchTone, APitchTuneCurveOverridesTheGlobalValueInItsFrames) {
  test::SteadyVoice voice(Voice({{"EMOTION_CODE", "1,0"}, {"TUNE", "0"}, {"MIN_TUNE", "-1"}, {"MAX_TUNE", "1"}}),
                          Row(), 2);
  ASSERT_TRUE(voice.loaded);
  std::unique_ptr<DnnSynthesizer> synthesizer = Build(voice, true, true);
  ASSERT_NE(synthesizer, nullptr);
  const std::vector<uint64_t> starts = test::PhonemeStarts(*synthesizer);
  ASSERT_TRUE(synthesizer->SetGlobalParameter(kPitchTune, 0.25));
  // The curve gives weight 1 over the first half of the noted phonemes and
  // keeps the global value elsewhere; values beyond [-1, 1] are held at the
  // limit.
  const uint64_t half = (starts[kFirstNoted] + starts[kEndNoted]) / 2;
  std::vector<double> curve(half, kKeepValue);
  for (uint64_t f = starts[kFirstNoted]; f < half; ++f) curve[f] = f % 2 == 0 ? 1.0 : 3.0;
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kPitchTune, &curve));

  auto expected = [&](uint64_t f) {
    const bool curved = f >= starts[kFirstNoted] && f < half;
    const double note = NoteOf(starts, f);
    return curved ? kNote : (note != 0.0 ? Tuned(0.25, 1.0, note) : kGenerated);
  };
  // A stretch from the middle first, across the end of the curve and of the
  // noted phonemes.
  const uint64_t from = half - 5;
  const uint64_t to = starts[kEndNoted] + 5;
  const double framesPerSecond = test::kSteadyRate / static_cast<double>(test::kSteadyFramePeriod);
  std::vector<double> stretch;
  ASSERT_TRUE(synthesizer->GetAcousticParameters(kLogF0, stretch, static_cast<double>(from) / framesPerSecond,
                                                 static_cast<double>(to) / framesPerSecond, true));
  ASSERT_EQ(stretch.size(), to - from);
  for (uint64_t f = from; f < to; ++f) ASSERT_NEAR(stretch[f - from], expected(f), 1e-9) << "frame " << f;

  const std::vector<double> tune = test::ReadStream(*synthesizer, kPitchTune);
  const std::vector<double> original = test::ReadStream(*synthesizer, kOriginalPitchTune);
  const std::vector<double> lf0 = test::ReadStream(*synthesizer, kLogF0);
  ASSERT_EQ(tune.size(), starts.back());
  ASSERT_EQ(original.size(), starts.back());
  ASSERT_EQ(lf0.size(), starts.back());
  for (uint64_t f = 0; f < lf0.size(); ++f) {
    const bool curved = f >= starts[kFirstNoted] && f < half;
    ASSERT_EQ(original[f], 0.25) << "frame " << f;
    ASSERT_EQ(tune[f], curved ? 1.0 : 0.25) << "frame " << f;
    ASSERT_NEAR(lf0[f], expected(f), 1e-9) << "frame " << f;
  }
  // Resetting the curve gives the global value back.
  ASSERT_TRUE(synthesizer->ResetAcousticParameters(kPitchTune));
  ExpectLogF0(*synthesizer, 0.25, 1.0, "after the reset");

  // The next utterance keeps the global value but not the curve.
  ASSERT_TRUE(synthesizer->SetAcousticParameters(kPitchTune, &curve));
  synthesizer->Close();
  label_.GetEntry(kPhonemes - 1).fields.Set(0, "b");
  ASSERT_TRUE(synthesizer->SetLabel(label_, nullptr));
  ASSERT_TRUE(synthesizer->Open());
  EXPECT_EQ(synthesizer->GetGlobalParameter(kPitchTune), 0.25);
  ExpectLogF0(*synthesizer, 0.25, 1.0, "the next utterance");
  synthesizer->Close();
}

TEST_F(DnnPitchTone, OnAMovingPitchThePullFollowsTheLocalSteadiness) {
  // Log F0 ln 200 + 0.05 sin(2 pi i / 37) in frame i of every network segment.
  const test::FrameValue moving = [](uint64_t i) {
    const double phase = 2.0 * 3.141592653589793 * static_cast<double>(i) / 37.0;
    return static_cast<float>(std::log(200.0) + 0.05 * std::sin(phase));
  };
  test::SteadyVoice voice(Voice({{"EMOTION_CODE", "1,0"}, {"TUNE", "0"}, {"MIN_TUNE", "-1"}, {"MAX_TUNE", "1"}}),
                          Row(), 2, moving);
  ASSERT_TRUE(voice.loaded);
  std::unique_ptr<DnnSynthesizer> plain = Build(voice, false);
  ASSERT_NE(plain, nullptr);
  const std::vector<double> x = test::ReadStream(*plain, kLogF0);
  const std::vector<uint64_t> starts = test::PhonemeStarts(*plain);
  plain->Close();
  ASSERT_EQ(x.size(), starts.back());
  ASSERT_NE(x[0], x[5]);

  std::unique_ptr<DnnSynthesizer> tuned = Build(voice, true);
  ASSERT_NE(tuned, nullptr);
  for (const double w : {0.0, 0.25, 1.0}) {
    ASSERT_TRUE(tuned->SetGlobalParameter(kPitchTune, w));
    const std::vector<double> lf0 = test::ReadStream(*tuned, kLogF0);
    ASSERT_EQ(lf0.size(), x.size());
    const int64_t n = static_cast<int64_t>(x.size());
    for (int64_t f = 0; f < n; ++f) {
      const double note = NoteOf(starts, static_cast<uint64_t>(f));
      double expected = x[f];
      if (note != 0.0 && w == 1.0) {
        expected = note;
      } else if (note != 0.0 && w != 0.0) {
        // The spread of the generated pitch 20 frames either side.
        const int64_t begin = std::max<int64_t>(0, f - 20);
        const int64_t end = std::min<int64_t>(n, f + 20);
        double mean = 0.0;
        for (int64_t j = begin; j < end; ++j) mean += x[j];
        mean /= static_cast<double>(end - begin);
        double variance = 0.0;
        for (int64_t j = begin; j < end; ++j) variance += (x[j] - mean) * (x[j] - mean);
        variance = std::clamp(variance / static_cast<double>(end - begin), 0.0001, 1.0);
        const double pull = std::min(1.0, -0.2 * std::log(variance) * w);
        expected = (1.0 - pull) * x[f] + pull * note;
      }
      ASSERT_NEAR(lf0[f], expected, 1e-9) << "weight " << w << ", frame " << f;
    }
  }
  tuned->Close();
}

TEST_F(DnnPitchTone, WithoutToneDelimitersThereIsNoPitchTune) {
  test::SteadyVoice voice(Voice({{"EMOTION_CODE", "1,0"}, {"TUNE", "0.5"}, {"PITCH_REPRODUCIBILITY", "0"}}), Row(),
                          2);
  ASSERT_TRUE(voice.loaded);
  std::unique_ptr<DnnSynthesizer> synthesizer = Build(voice, false);
  ASSERT_NE(synthesizer, nullptr);
  EXPECT_FALSE(synthesizer->SetGlobalParameter(kPitchTune, 1.0));
  std::vector<double> values;
  EXPECT_FALSE(synthesizer->GetAcousticParameters(kPitchTune, values, 0.0, 0.0, true));
  ExpectLogF0(*synthesizer, 0.0, 1.0, "no tone");
  synthesizer->Close();
}

}  // namespace
}  // namespace plloquen2
