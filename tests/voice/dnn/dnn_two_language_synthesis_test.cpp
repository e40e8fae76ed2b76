// A voice of two languages through the whole build and synthesis: the label
// switches language between runs of phonemes (some phonemes carry no
// language and take their neighbour's, one a language the voice lacks and
// takes its lowest id's), and every per-language value must follow the
// phoneme it belongs to. The CNN1 network passes the speaker code through
// as log F0 and the sum of the style and emotion codes as the power
// coefficient, so the code selectors show on the streams; the voice's
// per-language log F0 shift, pitch tune, alpha and volume show on the
// streams and on the waveform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "dnn_synthesizer_readers.h"
#include "label/analyzed_label.h"
#include "support/pitch_measurement.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kFramePeriod = 240;
constexpr double kRate = 48000.0;
constexpr uint64_t kPhonemeFrames = 8;
constexpr int kAlpha = 3;

// Per phoneme: its own language (0 = none given).
const std::vector<int32_t> kLabelLanguages = [] {
  std::vector<int32_t> languages;
  auto run = [&](int32_t language, int n) { languages.insert(languages.end(), n, language); };
  run(0, 1);   // nothing before it: the next phoneme's language
  run(1, 9);
  run(2, 5);
  run(0, 1);   // inside an English run: the earlier phoneme's
  run(2, 4);
  run(1, 10);
  run(2, 10);
  run(6, 1);   // a language the voice does not speak: its lowest id's
  return languages;
}();

// The language each phoneme is spoken in.
int32_t SpokenLanguage(size_t phoneme) {
  if (kLabelLanguages[phoneme] == 6) return 1;
  if (kLabelLanguages[phoneme] != 0) return kLabelLanguages[phoneme];
  for (size_t i = phoneme; i-- > 0;) {
    if (kLabelLanguages[i] != 0) return kLabelLanguages[i];
  }
  for (size_t i = phoneme + 1; i < kLabelLanguages.size(); ++i) {
    if (kLabelLanguages[i] != 0) return kLabelLanguages[i];
  }
  return 0;
}

// Phonemes from here on carry the tone "A4" in their label.
constexpr size_t kFirstToned = 20;

// What each language's settings give a frame.
struct LanguageValues {
  double speakerLogF0;  // SPEAKER_CODE, passed through as log F0
  double lf0Shift;      // LF0_SHIFT, 0 for none
  double styleC0;       // STYLE_CODE, added to c0
  double emotionC0;     // EMOTION_CODE, added to c0
  double tune;          // TUNE: the weight of the tone at pitch tune 0
  double alpha;         // ALPHA (MIN/MAX 0.05 below and above)
  double volume;        // VOLUME, 1 for none
};
const std::map<int32_t, LanguageValues> kValues = {
    {1, {std::log(200.0), 0.0, 0.5, 7.0, 0.0, 0.42, 1.0}},
    {2, {std::log(250.0), std::log(1.2), -0.25, 6.0, 1.0, 0.31, 0.5}},
};

// A tune weight of 1 sets the tone's log F0, 0 leaves the generated one.
double LogF0Of(size_t phoneme) {
  const LanguageValues& v = kValues.at(SpokenLanguage(phoneme));
  if (phoneme >= kFirstToned && v.tune == 1.0) return std::log(440.0);
  return v.speakerLogF0 + v.lf0Shift;
}

// Per frame: the fixed row, some input columns added to some of its columns.
class PassingProcessor : public IDnnProcessor {
 public:
  PassingProcessor(std::vector<float> row, uint64_t segment, uint64_t inputWidth,
                   std::vector<std::pair<uint64_t, uint64_t>> copies)
      : row_(std::move(row)), segment_(segment), inputWidth_(inputWidth), copies_(std::move(copies)) {}
  bool Run(const float* input, float* output) override {
    for (uint64_t i = 0; i < segment_; ++i) {
      float* target = output + i * row_.size();
      std::copy(row_.begin(), row_.end(), target);
      for (const auto& [from, to] : copies_) target[to] += input[i * inputWidth_ + from];
    }
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
  uint64_t inputWidth_;
  std::vector<std::pair<uint64_t, uint64_t>> copies_;
};

class Networks : public test::SilentLoader {
 public:
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    const float n = static_cast<float>(kPhonemeFrames);
    switch (type) {
      case DNN_MODEL_DURNN: return new PassingProcessor({n, 0.0F, n, 0.0F}, 10, 1, {});
      case DNN_MODEL_UNIQUE_CTXNN:
      case DNN_MODEL_COMMON_CTXNN:
      case DNN_MODEL_FFNN: return new PassingProcessor({0.0F}, 1, 1, {});
      // Input [style code | emotion code | speaker code | FFNN]; output
      // [LF0 | C0].
      case DNN_MODEL_CNN1: return new PassingProcessor({0.0F, 0.0F}, 240, 4, {{2, 0}, {0, 1}, {1, 1}});
      case DNN_MODEL_CNN2: {
        return new PassingProcessor(test::VoicedSpectrumRow(24), 240, 6, {});
      }
      default: return new test::SilentProcessor;
    }
  }
};

std::vector<test::NetworkShape> Shapes() {
  return {{DNN_MODEL_FFNN, 0, 2, 1, 1},           {DNN_MODEL_CNN1, 0, 4, 2, 240},
          {DNN_MODEL_CNN2, 0, 6, 46, 240},         {DNN_MODEL_DURNN, 0, 1, 4, 10},
          {DNN_MODEL_UNIQUE_CTXNN, 1, 1, 1, 1},    {DNN_MODEL_UNIQUE_CTXNN, 2, 1, 1, 1},
          {DNN_MODEL_COMMON_CTXNN, 0, 1, 1, 1}};
}

std::string Text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

class TwoLanguageVoice {
 public:
  // withVolume false leaves VOLUME out: the reference for the volume.
  TwoLanguageVoice(bool withVolume, bool stretchAfterGeneration, double speed) {
    std::map<std::string, std::string> settings = {{"LANGUAGE", "ja_JP,en_US"},
                                                   {"NUM_STATES", "1"},
                                                   {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                                   {"STYLE_CONTEXT_DIMENSIONS", "1"},
                                                   {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                                   {"SPEAKER_CONTEXT_DIMENSIONS", "1"},
                                                   {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                                   {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"}};
    for (const auto& [language, values] : kValues) {
      const std::string prefix = language == 1 ? "ja_JP_" : "en_US_";
      settings[prefix + "SPEAKER_CODE"] = Text(values.speakerLogF0);
      settings[prefix + "STYLE_CODE"] = Text(values.styleC0);
      settings[prefix + "EMOTION_CODE"] = Text(values.emotionC0);
      settings[prefix + "ALPHA"] = Text(values.alpha);
      if (values.lf0Shift != 0.0) settings[prefix + "LF0_SHIFT"] = Text(values.lf0Shift);
      settings[prefix + "TUNE"] = Text(values.tune);
      if (withVolume && values.volume != 1.0) settings[prefix + "VOLUME"] = Text(values.volume);
    }
    // A question block and an empty network set for each language and the
    // common context network.
    loaded = fixture_.LoadSettings(settings, Shapes(), &networks_, 3);
    if (!loaded) return;
    // Label fields "<phoneme>/T:<tone>".
    fixture_.analyzer.SetTemplate("*/T:*");
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    configuration.toneExtractor = LabelContextExtractor(fixture_.analyzer, "/T:", "");
    configuration.stretchAfterGeneration = stretchAfterGeneration;
    synthesizer = MakeDnnSynthesizer(fixture_.voice, fixture_.analyzer, configuration, status);
    if (!synthesizer) return;
    synthesizer->SetSpeedRatio(speed);
    for (size_t i = 0; i < kLabelLanguages.size(); ++i) {
      AnalyzedLabel::Entry entry;
      entry.language = kLabelLanguages[i];
      entry.fields.Reset(2);
      entry.fields.Set(0, "a");
      if (i >= kFirstToned) entry.fields.Set(1, "A4");
      label_.Add(entry);
    }
    opened = synthesizer->SetLabel(label_, nullptr) && synthesizer->Open();
  }
  ~TwoLanguageVoice() {
    if (synthesizer) synthesizer->Close();
  }

  uint64_t Frames() { return test::TimingFrames(*synthesizer, kRate, kFramePeriod); }
  std::vector<double> Stream(const std::string& name) { return test::FrameValues(*synthesizer, name, Frames(), 1); }
  std::vector<double> Speak() { return test::Speak(*synthesizer); }

  bool loaded = false;
  bool opened = false;
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> synthesizer;

 private:
  Networks networks_;
  test::HandBuiltVoice fixture_{{}};
  AnalyzedLabel label_;
};

struct Variant {
  bool stretchAfterGeneration;
  double speed;
};

class DnnTwoLanguageSynthesis : public ::testing::TestWithParam<Variant> {};

TEST_P(DnnTwoLanguageSynthesis, EveryPhonemeTakesItsOwnLanguagesCodesShiftsAlphaAndVolume) {
  const Variant variant = GetParam();
  TwoLanguageVoice voice(true, variant.stretchAfterGeneration, variant.speed);
  ASSERT_TRUE(voice.loaded);
  ASSERT_NE(voice.synthesizer, nullptr) << voice.status.GetCode();
  ASSERT_TRUE(voice.opened);
  const uint64_t phonemeFrames = static_cast<uint64_t>(static_cast<double>(kPhonemeFrames) / variant.speed);
  const uint64_t frames = voice.Frames();
  ASSERT_EQ(frames, kLabelLanguages.size() * phonemeFrames);
  auto LanguageOfFrame = [&](uint64_t frame) { return SpokenLanguage(frame / phonemeFrames); };

  // The streams, frame by frame: codes (through CNN1), the log F0 shift, the
  // pitch tune (toned phonemes of the language whose TUNE is 1 sing A4, those
  // of the other stay) and alpha, with no user alpha and with the user's full
  // alpha (MAX = a + 0.05).
  const std::vector<double> lf0 = voice.Stream("LF0");
  const std::vector<double> c0 = voice.Stream("C0");
  const std::vector<double> alpha = voice.Stream("SHIFTED_ALPHA");
  ASSERT_TRUE(voice.synthesizer->SetGlobalParameter(kAlpha, 1.0));
  const std::vector<double> raisedAlpha = voice.Stream("SHIFTED_ALPHA");
  ASSERT_TRUE(voice.synthesizer->SetGlobalParameter(kAlpha, 0.0));
  const uint64_t natural = kLabelLanguages.size() * kPhonemeFrames;
  for (uint64_t f = 0; f < frames; ++f) {
    const int32_t language = LanguageOfFrame(f);
    const LanguageValues& v = kValues.at(language);
    ASSERT_NEAR(alpha[f], v.alpha, 1e-12) << "frame " << f;
    // A stream stretched after generation is interpolated between the two
    // natural frames around its place; where they belong to different
    // languages it is a mix of both.
    const double place = static_cast<double>(f) * (variant.stretchAfterGeneration ? variant.speed : 1.0);
    const uint64_t before = static_cast<uint64_t>(place);
    const bool mixed = place > static_cast<double>(before) && before + 1 < natural &&
                       SpokenLanguage((before + 1) / kPhonemeFrames) != SpokenLanguage(before / kPhonemeFrames);
    if (mixed) continue;
    ASSERT_NEAR(lf0[f], LogF0Of(f / phonemeFrames), 1e-5) << "frame " << f;
    ASSERT_NEAR(c0[f], v.styleC0 + v.emotionC0, 1e-5) << "frame " << f;
    ASSERT_NEAR(raisedAlpha[f], v.alpha + 0.05, 1e-12) << "frame " << f;
  }

  // The waveform: F0 inside each run of one language, measured outside the
  // engine (windows of 8 ms well inside the runs).
  const std::vector<double> samples = voice.Speak();
  ASSERT_EQ(samples.size(), frames * kFramePeriod);
  for (const uint64_t phoneme : {4u, 12u, 26u, 35u}) {
    const double expected = std::exp(LogF0Of(phoneme));
    const size_t begin = phoneme * phonemeFrames * kFramePeriod;
    EXPECT_NEAR(test::MeasureF0(samples, begin, 1920, kRate), expected, expected * 0.02) << "phoneme " << phoneme;
  }

  // The volume: the same voice without VOLUME gives the reference; every
  // frame is that reference times its own language's volume.
  TwoLanguageVoice reference(false, variant.stretchAfterGeneration, variant.speed);
  ASSERT_NE(reference.synthesizer, nullptr);
  ASSERT_TRUE(reference.opened);
  const std::vector<double> plain = reference.Speak();
  ASSERT_EQ(plain.size(), samples.size());
  double peak = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double volume = kValues.at(LanguageOfFrame(i / kFramePeriod)).volume;
    ASSERT_NEAR(samples[i], plain[i] * volume, 1e-9 * (1.0 + std::fabs(plain[i]))) << "sample " << i;
    peak = std::max(peak, std::fabs(plain[i]));
  }
  EXPECT_GT(peak, 0.01) << "the reference is silent";
}

// Generated on the output timing, and generated on the natural timing then
// stretched to half and to twice the speed (at twice the speed the natural
// timing the networks run on is twice as long as the output timing their
// emotion weights follow).
INSTANTIATE_TEST_SUITE_P(PipelineTypes, DnnTwoLanguageSynthesis,
                         ::testing::Values(Variant{false, 1.0}, Variant{true, 0.5}, Variant{true, 2.0}));

}  // namespace
}  // namespace plloquen2
