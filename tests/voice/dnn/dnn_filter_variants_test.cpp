// The filter-vocoder end of a built synthesizer in its variants: the
// excitation network beside skipped phonemes, the aperiodicity paths (BAP0
// through the coefficient converter, the huskiness shift of the 22 bands),
// the compressor and noise gate on the power, the MLSA-filter-based
// excitation kind, the two-band filter type with a given excitation and the
// Pade order. The hand-made voice's networks give steady rows, so each
// stream read back has a closed-form value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "neural_vocoder_records.h"
#include "spectrum_filter_fixtures.h"
#include "support/pitch_measurement.h"
#include "support/test_support.h"
#include "synthesis/vocoder/neural_vocoder.h"
#include "runtime/onnx_model_encoder.h"

namespace plloquen2::test {
namespace {

constexpr uint64_t kRate = 48000;
constexpr uint64_t kPeriod = 240;
constexpr uint64_t kPerPhoneme = test::kSteadyFramesPerPhoneme;

// CNN2: a flat spectrum of 19 coefficients, then the given aperiodicity.
std::vector<float> FlatSpectrumWith(const std::vector<float>& aperiodicity) {
  std::vector<float> row(19, 0.0F);
  row.insert(row.end(), aperiodicity.begin(), aperiodicity.end());
  return row;
}

std::vector<float> HalfAperiodic() {
  std::vector<float> bands(22, 0.0F);
  std::fill(bands.begin(), bands.begin() + 11, 1.0F);
  return bands;
}

const std::map<std::string, std::string> kPlainLayout = {{"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                                         {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,19,22"}};

std::map<std::string, std::string> With(std::map<std::string, std::string> settings,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [key, value] : more) settings[key] = value;
  return settings;
}

// Labels "a-<name>+b" cut by the template "*-*+*".
AnalyzedLabel NamedPhonemes(const LabelAnalyzer& analyzer, const std::vector<std::string>& names) {
  AnalyzedLabel label;
  for (const std::string& name : names) {
    AnalyzedLabel::Entry entry;
    EXPECT_TRUE(analyzer.Analyze("a-" + name + "+b", entry.fields)) << name;
    label.Add(std::move(entry));
  }
  return label;
}

// An excitation network of segments of `length` frames with no left and
// one right margin frame, whose output frame is the next excitation frame:
// out[t] = samples[t + period]. Its frame-feature input is multiplied by
// zero and added, so it takes the shape the runtime requires and changes
// nothing.
std::unique_ptr<NeuralVocoder> NextFrameNetwork(uint64_t length) {
  const auto n = [](uint64_t v) { return static_cast<int64_t>(v); };
  std::vector<float> kernel(kPeriod + 1, 0.0F);
  kernel[kPeriod] = 1.0F;
  const uint64_t core = (length - 1) * kPeriod;
  OnnxModelDescription model;
  model.graphName = "next_frame";
  model.inputs = {{"samples", {1, 1, n(length * kPeriod)}}, {"frames", {1, 1, n(length)}}};
  model.outputs = {{"excitation", {1, 1, n(core)}}};
  model.initializers = {{"kernel", {1, 1, n(kPeriod + 1)}, kernel},
                        {"spread", {n(length), n(core)}, std::vector<float>(length * core, 0.0F)}};
  model.nodes = {{"Conv", {"samples", "kernel"}, {"shifted"}},
                 {"MatMul", {"frames", "spread"}, {"nothing"}},
                 {"Add", {"shifted", "nothing"}, {"excitation"}}};
  return MakeVocoderRecord({"2", "LAT", "1", 1, 1, kRate, kPeriod}, {length, 0, 1}, EncodeOnnxModel(model));
}

double FrameEnergy(const std::vector<double>& samples, uint64_t frame) {
  double energy = 0.0;
  for (uint64_t t = frame * kPeriod; t < (frame + 1) * kPeriod; ++t) energy += samples[t] * samples[t];
  return energy;
}

TEST(DnnFilterVariants, TheExcitationNetworkSeesSilenceInSkippedPhonemesWithOrWithoutInputPrefetch) {
  // The network's output frame is the next excitation frame, and the
  // spectrum is flat (a pure gain): the last frame before a skipped pause
  // must be silent, because the pause's excitation is silence, whether or
  // not the network's input is prefetched.
  const std::vector<std::string> names = {"a", "a", "pau", "a", "a", "pau", "pau", "a", "a"};
  const std::vector<uint64_t> beforePause = {2 * kPerPhoneme - 1, 5 * kPerPhoneme - 1};
  std::vector<double> outputs[2];
  const double prefetch[] = {0.0, 0.05};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("input prefetching time " + std::to_string(prefetch[i]));
    std::unique_ptr<NeuralVocoder> record = NextFrameNetwork(8);
    ASSERT_NE(record, nullptr);
    SteadyVoice voice(kPlainLayout, {static_cast<float>(std::log(130.0)), 1.0F}, FlatSpectrumWith(HalfAperiodic()));
    ASSERT_TRUE(voice.loaded);
    voice.fixture.analyzer.SetTemplate("*-*+*");
    SynthesisConfiguration configuration;
    configuration.generationSkippingPatterns = "*-pau+*";
    configuration.prenetInputPrefetchingTime = prefetch[i];
    auto synthesizer =
        OpenSteady(voice, configuration, NamedPhonemes(voice.fixture.analyzer, names), record.get());
    ASSERT_NE(synthesizer, nullptr);
    outputs[i] = Speak(*synthesizer, 5);
    ASSERT_EQ(outputs[i].size(), names.size() * kPerPhoneme * kPeriod);
    for (uint64_t frame = 0; frame < names.size() * kPerPhoneme; ++frame) {
      const bool paused = names[frame / kPerPhoneme] == "pau";
      const bool silent =
          paused || std::find(beforePause.begin(), beforePause.end(), frame) != beforePause.end();
      if (silent) {
        EXPECT_EQ(FrameEnergy(outputs[i], frame), 0.0) << "frame " << frame;
      } else if (frame + 1 < names.size() * kPerPhoneme) {
        EXPECT_GT(FrameEnergy(outputs[i], frame), 0.0) << "frame " << frame;
      }
    }
    synthesizer->Close();
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

// The 22 bands the coefficient converter makes of an aperiodicity row c:
// band b at f_b Hz (on a 48 kHz scale) is the logistic function of the
// cosine series of c on the 0.55-warped axis; bands 11 to 21 are the
// largest of them times the band weights.
std::vector<double> ConvertedBands(const std::vector<double>& c) {
  const double frequencies[11] = {1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 12000, 16000, 24000};
  const double weights[11] = {0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.2, 0.2, 0.2, 0.2, 0.2};
  std::vector<double> bands(22, 0.0);
  double largest = 0.0;
  for (int b = 0; b < 11; ++b) {
    double v = 0.0;
    for (size_t j = 0; j < c.size(); ++j) {
      const double x = static_cast<double>(j) * frequencies[b] * std::acos(-1.0) / 24000.0;
      v += c[j] * std::cos(x + 2.0 * std::atan(0.55 * std::sin(x) / (1.0 - 0.55 * std::cos(x))));
    }
    bands[b] = std::clamp(1.0 / (1.0 + std::exp(-v)), 0.000001, 0.999999);
    largest = std::max(largest, bands[b]);
  }
  for (int b = 0; b < 11; ++b) bands[11 + b] = largest * weights[b];
  return bands;
}

void ExpectEveryFrame(const std::vector<std::vector<double>>& frames, uint64_t count,
                      const std::vector<double>& expected, double tolerance) {
  ASSERT_EQ(frames.size(), count);
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      ASSERT_NEAR(frames[i][k], expected[k], tolerance) << "frame " << i << " value " << k;
    }
  }
}

TEST(DnnFilterVariants, BapZeroIsTheNegatedHuskinessAndTheExcitationKindDecidesTheAperiodicityWidth) {
  // CNN1 gives log F0, BAP0 -0.4 and the power; CNN2 the spectrum and five
  // aperiodicity coefficients (a mostly periodic excitation). Two emotions
  // weighted 0.25 / 0.75 with HUSKY_SHIFT 0.2 / 0.6 and a global huskiness
  // of 0.1: huskiness is 0.4 + 0.5 + 0.1, and the aperiodicity row
  // [-1.0, coefficients].
  const std::vector<float> coefficients = {-6.0F, 0.5F, 0.25F, -0.125F, 0.0625F};
  std::vector<double> row = {-1.0};
  row.insert(row.end(), coefficients.begin(), coefficients.end());
  struct Case {
    const char* what;
    const char* excitation;
    int32_t configured;  // SYNTHESIZER_EXCITATION_TYPE
    std::vector<double> bap;
  };
  const Case cases[] = {
      {"mixed: 22 bands through the converter", "mixed", SynthesisConfiguration::EXCITATION_MIXED,
       ConvertedBands(row)},
      {"mixed voice, simple excitation configured", "mixed", SynthesisConfiguration::EXCITATION_SIMPLE,
       ConvertedBands(row)},
      {"MLSA-filter-based: the row itself, whatever the configuration says", "mlsa_filter_based",
       SynthesisConfiguration::EXCITATION_SIMPLE, row},
  };
  std::vector<std::vector<double>> waveforms;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> cnn2(19, 0.0F);
    cnn2.insert(cnn2.end(), coefficients.begin(), coefficients.end());
    SteadyVoice voice({{"ACOUSTIC_FEATURES", "LF0,BAP0,MGC0,MGC1,BAP"},
                       {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,1,19,5"},
                       {"EMOTION_CONTEXT_DIMENSIONS", "2"},
                       {"EMOTION_CODE", "1,0;0,1"},
                       {"ALPHA", "0.42,0.42"},
                       {"HUSKY_SHIFT", "0.2,0.6"},
                       {"EXCITATION_TYPE", c.excitation}},
                      {static_cast<float>(std::log(200.0)), -0.4F, 1.0F}, cnn2);
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.excitationType = c.configured;
    constexpr int kPhonemes = 12;
    constexpr uint64_t kFrames = kPhonemes * kPerPhoneme;
    auto synthesizer = OpenSteady(voice, configuration, Phonemes(kPhonemes), nullptr, [](DnnSynthesizer& s) {
      ASSERT_TRUE(s.SetDefaultStyleWeights({0.25, 0.75}));
      ASSERT_TRUE(s.SetGlobalParameter(13, 0.1));
    });
    ASSERT_NE(synthesizer, nullptr);
    ExpectEveryFrame(ReadNamed(*synthesizer, "HUSKY", kFrames, 1), kFrames, {1.0}, 1e-7);
    EXPECT_EQ(synthesizer->GetBapDimension(), c.bap.size());
    ExpectEveryFrame(ReadNamed(*synthesizer, "BAP", kFrames, c.bap.size()), kFrames, c.bap, 1e-7);
    waveforms.push_back(Speak(*synthesizer));
    ASSERT_EQ(waveforms.back().size(), kFrames * kPeriod);
    EXPECT_NEAR(test::MeasureF0(waveforms.back(), kFrames * kPeriod / 3, 4800, kRate), 200.0, 4.0);
  }
  // The configured kind reached the excitation of the mixed voice.
  ASSERT_EQ(waveforms.size(), 3u);
  EXPECT_NE(waveforms[0], waveforms[1]);
}

TEST(DnnFilterVariants, TheHuskinessShiftsTheMiddleBandsOfA22BandAperiodicity) {
  // BAP 0.3 in every band; the huskiness is taken off bands
  // [BAP_SHIFT_BEGIN_INDEX, BAP_SHIFT_END_INDEX).
  struct Case {
    const char* what;
    std::map<std::string, std::string> range;
    double huskiness;
    uint64_t begin;
    uint64_t end;
  };
  const Case cases[] = {
      {"default bands 2 to 10", {}, 0.1, 2, 11},
      {"bands 0 to 4, huskiness -0.2", {{"BAP_SHIFT_BEGIN_INDEX", "0"}, {"BAP_SHIFT_END_INDEX", "5"}}, -0.2, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteadyVoice voice(With(kPlainLayout, c.range), {static_cast<float>(std::log(200.0)), 1.0F},
                      FlatSpectrumWith(std::vector<float>(22, 0.3F)));
    ASSERT_TRUE(voice.loaded);
    constexpr uint64_t kFrames = 10 * kPerPhoneme;
    const double huskiness = c.huskiness;
    auto synthesizer = OpenSteady(voice, SynthesisConfiguration(), Phonemes(10), nullptr,
                                  [huskiness](DnnSynthesizer& s) { ASSERT_TRUE(s.SetGlobalParameter(13, huskiness)); });
    ASSERT_NE(synthesizer, nullptr);
    std::vector<double> expected(22, static_cast<float>(0.3));
    for (uint64_t b = c.begin; b < c.end; ++b) expected[b] -= c.huskiness;
    ExpectEveryFrame(ReadNamed(*synthesizer, "BAP", kFrames, 22), kFrames, expected, 1e-7);
    EXPECT_EQ(Speak(*synthesizer).size(), kFrames * kPeriod);
  }
  // An empty band range is refused: no aperiodicity, so no excitation.
  SteadyVoice refused(With(kPlainLayout, {{"BAP_SHIFT_BEGIN_INDEX", "5"}, {"BAP_SHIFT_END_INDEX", "5"}}),
                      {static_cast<float>(std::log(200.0)), 1.0F}, FlatSpectrumWith(std::vector<float>(22, 0.3F)));
  ASSERT_TRUE(refused.loaded);
  StatusCode status;
  EXPECT_EQ(MakeDnnSynthesizer(refused.fixture.voice, refused.fixture.analyzer, SynthesisConfiguration(), status),
            nullptr);
  EXPECT_EQ(status.GetCode(), 2);
}

// Shifted bands stay inside [0, 1] (0.3 - 0.5 would read -0.2, and
// 0.3 + 0.9 would read 1.2), which is all an aperiodicity can be.
TEST(DnnFilterVariants, TheHuskinessShiftKeepsTheBandsInsideZeroToOne) {
  const std::pair<double, double> cases[] = {{0.5, 0.0}, {-0.9, 1.0}};  // huskiness, shifted bands
  for (const auto& [huskiness, shifted] : cases) {
    SCOPED_TRACE("huskiness " + std::to_string(huskiness));
    SteadyVoice voice(kPlainLayout, {static_cast<float>(std::log(200.0)), 1.0F},
                      FlatSpectrumWith(std::vector<float>(22, 0.3F)));
    ASSERT_TRUE(voice.loaded);
    constexpr uint64_t kFrames = 10 * kPerPhoneme;
    const double h = huskiness;
    auto synthesizer = OpenSteady(voice, SynthesisConfiguration(), Phonemes(10), nullptr,
                                  [h](DnnSynthesizer& s) { ASSERT_TRUE(s.SetGlobalParameter(13, h)); });
    ASSERT_NE(synthesizer, nullptr);
    std::vector<double> expected(22, static_cast<float>(0.3));
    for (uint64_t b = 2; b < 11; ++b) expected[b] = shifted;
    ExpectEveryFrame(ReadNamed(*synthesizer, "BAP", kFrames, 22), kFrames, expected, 1e-7);
  }
}

TEST(DnnFilterVariants, ThePowerIsCompressedAndGatedInSilencesAndQuietPauses) {
  // CNN1 power 4.0. The compressor (threshold 2, rate 0.5) makes it 3.0;
  // the gate (threshold 3.5) pulls "sil" and the quiet "pau" towards -3
  // with 20-frame ramps: a gated frame d frames after the last speech frame
  // and e frames before the next has the gain max(0, 1 - d / 20, 1 - e / 20).
  const std::vector<std::string> names = {"a", "a", "a", "sil", "sil", "sil", "sil", "sil", "sil", "sil", "sil",
                                          "sil", "sil", "sil", "sil", "a", "a", "pau", "pau", "a", "a"};
  struct Case {
    const char* what;
    std::map<std::string, std::string> settings;
    bool gated;
  };
  const Case cases[] = {
      {"compressor only", {{"COMPRESSOR_THRESHOLD", "2"}, {"COMPRESSOR_RATE", "0.5"}}, false},
      {"compressor and gate",
       {{"COMPRESSOR_THRESHOLD", "2"}, {"COMPRESSOR_RATE", "0.5"}, {"NOISE_GATE_TYPE", "c0_threshold"},
        {"NOISE_GATE_C0_THRESHOLD", "3.5"}},
       true},
  };
  const uint64_t frames = names.size() * kPerPhoneme;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteadyVoice voice(With(kPlainLayout, c.settings), {static_cast<float>(std::log(200.0)), 4.0F},
                      FlatSpectrumWith(HalfAperiodic()));
    ASSERT_TRUE(voice.loaded);
    voice.fixture.analyzer.SetTemplate("*-*+*");
    auto synthesizer = OpenSteady(voice, SynthesisConfiguration(), NamedPhonemes(voice.fixture.analyzer, names));
    ASSERT_NE(synthesizer, nullptr);
    const std::vector<std::vector<double>> power = ReadNamed(*synthesizer, "C0", frames, 1);
    ASSERT_EQ(power.size(), frames);
    for (uint64_t f = 0; f < frames; ++f) {
      double gain = 1.0;
      if (c.gated && names[f / kPerPhoneme] != "a") {
        uint64_t last = f;
        while (names[last / kPerPhoneme] != "a") --last;
        uint64_t next = f;
        while (names[next / kPerPhoneme] != "a") ++next;
        gain = std::max({0.0, 1.0 - static_cast<double>(f - last) / 20.0, 1.0 - static_cast<double>(next - f) / 20.0});
      }
      EXPECT_NEAR(power[f][0], gain * 3.0 - (1.0 - gain) * 3.0, 1e-9) << "frame " << f;
    }
    EXPECT_EQ(Speak(*synthesizer).size(), frames * kPeriod);
  }
}

// A float32 file of the values.
void WriteFloats(const std::filesystem::path& path, const std::vector<double>& values) {
  std::string bytes(values.size() * sizeof(float), '\0');
  for (size_t i = 0; i < values.size(); ++i) {
    const float f = static_cast<float>(values[i]);
    std::memcpy(bytes.data() + i * sizeof(float), &f, sizeof(float));
  }
  test::WriteFileBytes(path, bytes);
}

std::vector<double> ReadFloats(const std::filesystem::path& path) {
  const std::string bytes = test::ReadFileBytes(path);
  std::vector<double> values(bytes.size() / sizeof(float));
  for (size_t i = 0; i < values.size(); ++i) {
    float f;
    std::memcpy(&f, bytes.data() + i * sizeof(float), sizeof(float));
    values[i] = f;
  }
  return values;
}

TEST(DnnFilterVariants, AGivenExcitationIsFilteredLikeSptksMlsaFilterWithTheVoicesPadeOrder) {
  // A given excitation (a deterministic noise with a pulse every 200
  // samples) is filtered frame by frame through the synthesizer; the
  // reference is SPTK's mlsadf over the same steady mel-cepstrum (c0 from
  // the power stream, then the CNN2 coefficients) with alpha 0.42. The
  // two-band type with a given excitation is served by the plain filter, so
  // a 44.1 kHz voice builds.
  PLLOQUEN2_REQUIRE_TOOL("sptk");
  const std::vector<float> spectrum = {2.0F, -1.0F, 0.5F, 0.3F, -0.2F};
  struct Case {
    const char* what;
    std::map<std::string, std::string> settings;
    int32_t mlsaType;
    double prefetchSeconds;
    int pade;  // the reference's
  };
  const Case cases[] = {
      {"standard filter, default Pade order", {}, SynthesisConfiguration::MLSA_STANDARD, 0.0, 5},
      {"PADE_ORDER 4, spectrum prefetched", {{"PADE_ORDER", "4"}}, SynthesisConfiguration::MLSA_STANDARD, 0.01, 4},
      {"two-band type at 44.1 kHz", {{"SAMPLING_FREQUENCY", "44100"}}, SynthesisConfiguration::MLSA_TWOBAND, 0.0, 5},
      // Its coefficient part starts with a normalised power of 0, so the
      // spectrum is the same one, one value narrower in the network.
      {"power-normalised spectrum, prefetched",
       {{"ACOUSTIC_FEATURES", "LF0,PMGC0,PMGC1,BAP"}, {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,20,22"}},
       SynthesisConfiguration::MLSA_STANDARD, 0.01, 5},
  };
  constexpr int kPhonemes = 6;
  constexpr uint64_t kFrames = kPhonemes * kPerPhoneme;
  std::vector<double> excitation(kFrames * kPeriod);
  uint32_t seed = 12345;
  for (size_t t = 0; t < excitation.size(); ++t) {
    seed = seed * 1664525u + 1013904223u;
    excitation[t] = static_cast<float>((static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.2 +
                                       (t % 200 == 0 ? 1.0 : 0.0));
  }
  std::vector<double> melCepstrum(20, 0.0);
  melCepstrum[0] = 1.0;
  std::copy(spectrum.begin(), spectrum.end(), melCepstrum.begin() + 1);
  test::TempDir temp;
  std::vector<double> melCepstra;
  // mlsadf interpolates towards the next frame: one more closes the last.
  for (uint64_t f = 0; f <= kFrames; ++f) melCepstra.insert(melCepstra.end(), melCepstrum.begin(), melCepstrum.end());
  WriteFloats(temp / "mcep", melCepstra);
  WriteFloats(temp / "excitation", excitation);
  std::vector<double> references[2];
  for (int pade : {4, 5}) {
    const test::CommandResult run = test::RunCommand(
        "sptk mlsadf -m 19 -a 0.42 -p 240 -P " + std::to_string(pade) + " " +
        test::ShellQuote((temp / "mcep").string()) + " " + test::ShellQuote((temp / "excitation").string()) + " > " +
        test::ShellQuote((temp / ("out" + std::to_string(pade))).string()));
    ASSERT_EQ(run.exitCode, 0);
    references[pade - 4] = ReadFloats(temp / ("out" + std::to_string(pade)));
    ASSERT_EQ(references[pade - 4].size(), excitation.size());
  }
  double peak = 0.0;
  double orders = 0.0;  // how far the two Pade orders lie apart
  for (size_t t = 0; t < excitation.size(); ++t) {
    peak = std::max(peak, std::abs(references[1][t]));
    orders = std::max(orders, std::abs(references[1][t] - references[0][t]));
  }
  const double tolerance = 1e-6 * peak;
  ASSERT_GT(orders, 20 * tolerance);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool normalised = c.settings.count("ACOUSTIC_FEATURES") != 0;
    std::vector<float> cnn2(normalised ? 20 : 19, 0.0F);
    std::copy(spectrum.begin(), spectrum.end(), cnn2.begin() + (normalised ? 1 : 0));
    cnn2.insert(cnn2.end(), 22, 0.0F);
    SteadyVoice voice(With(kPlainLayout, c.settings), {static_cast<float>(std::log(200.0)), 1.0F}, cnn2);
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.useGivenExcitation = true;
    configuration.mlsaType = c.mlsaType;
    configuration.excitationPrefetchingTime = c.prefetchSeconds;
    auto synthesizer = OpenSteady(voice, configuration, Phonemes(kPhonemes));
    ASSERT_NE(synthesizer, nullptr);
    ASSERT_TRUE(synthesizer->IsGivenExcitationUsed());
    std::vector<double> samples = excitation;
    for (uint64_t f = 0; f < kFrames; ++f) {
      // Each frame in two parts, as a caller's buffers may cut it.
      ASSERT_EQ(synthesizer->Read(f, 0, 100, samples.data() + f * kPeriod), 100u) << "frame " << f;
      ASSERT_EQ(synthesizer->Read(f, 100, kPeriod - 100, samples.data() + f * kPeriod + 100), kPeriod - 100)
          << "frame " << f;
    }
    const std::vector<double>& reference = references[c.pade - 4];
    long mismatch = -1;
    for (size_t t = 0; t < samples.size() && mismatch < 0; ++t) {
      if (std::abs(samples[t] - reference[t]) > tolerance) mismatch = static_cast<long>(t);
    }
    EXPECT_EQ(mismatch, -1) << (mismatch < 0 ? 0.0 : samples[mismatch]) << " against "
                            << (mismatch < 0 ? 0.0 : reference[mismatch]);
  }
}

// With a given excitation the spectrum read back against SPTK's mlsacheck
// (the scaling modification, FFT length 256, threshold 6.0, the voice's
// alpha) over the same steady mel-cepstrum.
void ExpectCheckedLikeMlsacheck(const std::vector<float>& spectrum) {
  test::TempDir temp;
  std::vector<double> melCepstrum(20, 0.0);
  melCepstrum[0] = 1.0;
  std::copy(spectrum.begin(), spectrum.end(), melCepstrum.begin() + 1);
  WriteFloats(temp / "mcep", melCepstrum);
  const test::CommandResult run = test::RunCommand("sptk mlsacheck -m 19 -a 0.42 -l 256 -c 3 -r 0 -P 5 -R 6.0 " +
                                                   test::ShellQuote((temp / "mcep").string()) + " 2>/dev/null > " +
                                                   test::ShellQuote((temp / "checked").string()));
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<double> expected = ReadFloats(temp / "checked");
  ASSERT_EQ(expected.size(), melCepstrum.size());

  std::vector<float> cnn2(19, 0.0F);
  std::copy(spectrum.begin(), spectrum.end(), cnn2.begin());
  cnn2.insert(cnn2.end(), 22, 0.0F);
  SteadyVoice voice(kPlainLayout, {static_cast<float>(std::log(200.0)), 1.0F}, cnn2);
  ASSERT_TRUE(voice.loaded);
  SynthesisConfiguration configuration;
  configuration.useGivenExcitation = true;
  auto synthesizer = OpenSteady(voice, configuration, Phonemes(4));
  ASSERT_NE(synthesizer, nullptr);
  ExpectEveryFrame(ReadNamed(*synthesizer, "MGC", 4 * kPerPhoneme, 20), 4 * kPerPhoneme, expected, 1e-5);
}

TEST(DnnFilterVariants, WithAGivenExcitationAStableSpectrumPassesTheStabilityCheckUnchanged) {
  PLLOQUEN2_REQUIRE_TOOL("sptk");
  ExpectCheckedLikeMlsacheck({0.4F, -0.3F, 0.2F, 0.1F, -0.05F});
}

// The basic filter is the cepstrum less the filter gain sum c(m) (-alpha)^m,
// and the scaling keeps that gain (c(0) 1.0 becomes 0.379 here, as with
// mlsacheck), so a corrected filter is no louder.
TEST(DnnFilterVariants, WithAGivenExcitationAnUnstableSpectrumIsScaledLikeSptksMlsacheck) {
  PLLOQUEN2_REQUIRE_TOOL("sptk");
  ExpectCheckedLikeMlsacheck({4.0F, -3.0F, 2.0F, 1.0F, -0.5F});
}

}  // namespace
}  // namespace plloquen2::test
