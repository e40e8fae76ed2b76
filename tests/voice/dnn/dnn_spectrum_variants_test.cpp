// The mel-cepstrum stream of a built synthesizer in its variants: the four
// spectral feature forms, the emotion-weighted multiply and shift rows, the
// first-harmonic suppression and the spectrum changer. The hand-made voice's
// networks give one steady row, so every frame of "MGC" has a closed-form
// value (or, for the spectrum changer, a numpy reference); each variant is
// also voiced to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "spectrum_filter_fixtures.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

constexpr double kC0 = 2.0;                                   // the CNN1 power coefficient
const std::vector<double> kCoefficients = {0.5, -0.25, 0.125};  // then zeros
constexpr uint64_t kCoefficientWidth = 24;
constexpr int kPhonemes = 10;
constexpr uint64_t kFrames = kPhonemes * test::kSteadyFramesPerPhoneme;

std::vector<float> Cnn2Row() {
  std::vector<float> row(kCoefficientWidth + 22, 0.0F);
  for (size_t i = 0; i < kCoefficients.size(); ++i) row[i] = static_cast<float>(kCoefficients[i]);
  std::fill(row.begin() + kCoefficientWidth, row.end(), 0.3F);
  return row;
}

std::vector<double> PlainFrame() {
  std::vector<double> frame(1 + kCoefficientWidth, 0.0);
  frame[0] = kC0;
  std::copy(kCoefficients.begin(), kCoefficients.end(), frame.begin() + 1);
  return frame;
}

void ExpectFrames(const std::vector<std::vector<double>>& frames, const std::vector<double>& expected,
                  double tolerance) {
  ASSERT_EQ(frames.size(), kFrames);
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      ASSERT_NEAR(frames[i][k], expected[k], tolerance) << "frame " << i << " value " << k;
    }
  }
}

// The waveform to the end: every frame there, finite and not silent.
void ExpectVoiced(DnnSynthesizer& synthesizer) {
  const std::vector<double> samples = Speak(synthesizer);
  ASSERT_EQ(samples.size(), kFrames * 240);
  double energy = 0.0;
  for (double v : samples) {
    ASSERT_TRUE(std::isfinite(v));
    energy += v * v;
  }
  EXPECT_GT(energy, 0.0);
}

TEST(DnnSpectrumVariants, EachSpectralFormGivesItsWidthAndThePowerOfC0) {
  // The power coefficient sits in CNN1 (after the log F0), the coefficient
  // part in CNN2. Plain forms put "C0" in front of the coefficients; the
  // power-normalised ones add it to their first value.
  std::vector<double> normalised(kCoefficients.begin(), kCoefficients.end());
  normalised.resize(kCoefficientWidth, 0.0);
  normalised[0] += kC0;
  struct Case {
    const char* features;
    const char* dimensions;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"LF0,MGC0,MGC1,BAP", "1,1,24,22", PlainFrame()},
      {"LF0,PMGC0,PMGC1,BAP", "1,1,24,22", normalised},
      {"LF0,MGC,BAP", "1,25,22", PlainFrame()},
      {"LF0,PMGC,BAP", "1,25,22", normalised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.features);
    SteadyVoice voice({{"ACOUSTIC_FEATURES", c.features}, {"ACOUSTIC_FEATURE_DIMENSIONS", c.dimensions}},
                      {static_cast<float>(std::log(200.0)), static_cast<float>(kC0)}, Cnn2Row());
    ASSERT_TRUE(voice.loaded);
    auto synthesizer = OpenSteady(voice, SynthesisConfiguration(), Phonemes(kPhonemes));
    ASSERT_NE(synthesizer, nullptr);
    EXPECT_EQ(synthesizer->GetStreamDimension("MGC"), c.expected.size());
    ExpectFrames(ReadNamed(*synthesizer, "MGC", kFrames, c.expected.size()), c.expected, 1e-7);
    ExpectVoiced(*synthesizer);
  }
}

TEST(DnnSpectrumVariants, MultiplyAndShiftRowsAreMixedByTheStyleWeightsFromTheFirstCoefficient) {
  // Two emotions weighted 0.25 and 0.75. Rows cover coefficients 1 and 2;
  // the power and coefficient 3 are left alone.
  struct Case {
    const char* what;
    std::map<std::string, std::string> rows;
    double first;   // coefficient 1 expected
    double second;  // coefficient 2 expected
  };
  const double multiplied1 = 0.5 * (0.25 * 2.0 + 0.75 * 4.0);
  const double multiplied2 = -0.25 * (0.25 * 1.0 + 0.75 * 0.5);
  const Case cases[] = {
      {"multiply rows", {{"MGC_MULTIPLY", "2,1;4,0.5"}}, multiplied1, multiplied2},
      {"shift rows", {{"MGC_SHIFT", "0.1,0;0.5,-0.2"}}, 0.5 + 0.4, -0.25 - 0.15},
      {"multiply, then shift", {{"MGC_MULTIPLY", "2,1;4,0.5"}, {"MGC_SHIFT", "0.1,0;0.5,-0.2"}},
       multiplied1 + 0.4, multiplied2 - 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> settings = {{"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                                   {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"},
                                                   {"EMOTION_CONTEXT_DIMENSIONS", "2"},
                                                   {"EMOTION_CODE", "1,0;0,1"},
                                                   {"ALPHA", "0.42,0.42"}};
    settings.insert(c.rows.begin(), c.rows.end());
    SteadyVoice voice(settings, {static_cast<float>(std::log(200.0)), static_cast<float>(kC0)}, Cnn2Row());
    ASSERT_TRUE(voice.loaded);
    auto synthesizer = OpenSteady(voice, SynthesisConfiguration(), Phonemes(kPhonemes), nullptr,
                                  [](DnnSynthesizer& s) { ASSERT_TRUE(s.SetDefaultStyleWeights({0.25, 0.75})); });
    ASSERT_NE(synthesizer, nullptr);
    std::vector<double> expected = PlainFrame();
    expected[1] = c.first;
    expected[2] = c.second;
    ExpectFrames(ReadNamed(*synthesizer, "MGC", kFrames, expected.size()), expected, 1e-7);
    ExpectVoiced(*synthesizer);
  }
}

TEST(DnnSpectrumVariants, FirstHarmonicSuppressionLowersTheEnvelopeAtF0ByTheExcessOverTheThreshold) {
  // The envelope at F0 and at 2 F0 is the cosine series of the cepstrum at
  // the warped frequencies theta1 and theta2 of w = pi F0 / 24000 and 2w
  // (alpha 0 leaves them unwarped). Coefficient 1 alone sets their
  // difference H1 - H2 in dB.
  constexpr double kDb = 8.685889638065035;
  const double pi = std::numbers::pi;
  auto warp = [](double w, double alpha) {
    return w + 2.0 * std::atan(alpha * std::sin(w) / (1.0 - alpha * std::cos(w)));
  };
  struct Case {
    const char* what;
    double factor;
    double differenceDb;
    double amount;  // (1 - factor) times the share of the excess over the margin
    double alpha;
    double f0;
    int reach;  // coefficients changed: those below pi / theta1 + 1
  };
  const Case cases[] = {
      {"20 dB: below the 25 dB threshold", 0.0, 20.0, 0.0, 0.0, 11000.0, 3},
      {"30 dB: a third of the 15 dB margin", 0.0, 30.0, 1.0 / 3.0, 0.0, 11000.0, 3},
      {"52 dB: past the margin", 0.0, 52.0, 1.0, 0.0, 11000.0, 3},
      {"52 dB with factor 0.5", 0.5, 52.0, 0.5, 0.0, 11000.0, 3},
      {"factor 1: no suppression", 1.0, 52.0, 0.0, 0.0, 11000.0, 3},
      {"30 dB on the axis warped by alpha 0.42, F0 4 kHz", 0.0, 30.0, 1.0 / 3.0, 0.42, 4000.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The F0 the networks really give (a float log F0).
    const float logF0 = static_cast<float>(std::log(c.f0));
    const double w = pi * std::exp(static_cast<double>(logF0)) / 24000.0;
    const double theta1 = warp(w, c.alpha);
    const double theta2 = warp(2.0 * w, c.alpha);
    const float c1 = static_cast<float>(c.differenceDb / kDb / (std::cos(theta1) - std::cos(theta2)));
    std::vector<float> row(kCoefficientWidth + 22, 0.0F);
    row[0] = c1;
    std::fill(row.begin() + kCoefficientWidth, row.end(), 0.3F);
    std::ostringstream factor, alpha;
    factor << c.factor;
    alpha << c.alpha;
    SteadyVoice voice({{"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                       {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"},
                       {"ALPHA", alpha.str()},
                       {"FIRST_HARMONIC_SUPPRESSION_FACTOR", factor.str()}},
                      {logF0, static_cast<float>(kC0)}, row);
    ASSERT_TRUE(voice.loaded);
    auto synthesizer = OpenSteady(voice, SynthesisConfiguration(), Phonemes(kPhonemes));
    ASSERT_NE(synthesizer, nullptr);

    const double h1 = kC0 + c1 * std::cos(theta1);
    std::vector<double> expected(1 + kCoefficientWidth, 0.0);
    expected[0] = kC0;
    expected[1] = c1;
    // m = -2 a H1 theta1 / pi on each changed coefficient k times
    // cos(k theta1), half of it on the power.
    const double m = -2.0 * c.amount * h1 * theta1 / pi;
    ASSERT_EQ(static_cast<int>(std::floor(pi / theta1)) + 1, c.reach);
    for (int k = 0; k < c.reach; ++k) expected[k] += m * (k == 0 ? 0.5 : std::cos(k * theta1));
    ExpectFrames(ReadNamed(*synthesizer, "MGC", kFrames, expected.size()), expected, 1e-6);
    ExpectVoiced(*synthesizer);
  }
}

// The spectrum changer's map computed by numpy from its definition: the
// cepstrum to 2048 log-amplitude bins on the 0.55-warped axis, flattened
// above 500 Hz by the averaging rate and averaged in the bands of the
// steps, and back.
const char* const kSpectrumChangerReference = R"(
import sys, numpy as np
fs, steps, log_steps, rate = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3] == "1", float(sys.argv[4])
c = np.array([float(v) for v in sys.argv[5].split(",")])
D, N = len(c), 2048
def warped_bin(f):
    w = 2 * np.pi * f / fs
    t = np.arctan(0.6975 * np.sin(w) / (1.3025 * np.cos(w) - 1.1))
    if t < 0: t += np.pi
    return int(t * N / np.pi + 0.5)
j = np.arange(N)
s = c[0] + 2 * (np.cos(2 * np.pi * np.outer(j, np.arange(1, D)) / 4096) @ c[1:])
x = min(max(rate, 0.0), 1.0)
if x != 1:
    e = warped_bin(500.0)
    s[e:] = x * s[e:] + (1 - x) * s[e:].mean()
if steps != 0:
    edges = [warped_bin(100.0)]
    for i in range(1, steps):
        f = 100 + (np.exp(np.log(fs / 2 - 100) * i / steps) if log_steps else i * (fs / 2 - 100) / steps)
        edges.append(max(warped_bin(f), edges[-1] + 1))
    edges.append(N)
    for a, b in zip(edges[:-1], edges[1:]):
        s[a:b] = s[a:b].mean()
k = np.arange(D)
out = (s[0] + 2 * (np.cos(2 * np.pi * np.outer(k, np.arange(1, N)) / 4096) @ s[1:])) / 4096
print(",".join(repr(float(v)) for v in out))
)";

TEST(DnnSpectrumVariants, TheSpectrumChangerMatchesItsMapComputedByNumpy) {
  PLLOQUEN2_REQUIRE_TOOL(test::PythonExecutable());
  test::TempDir temp;
  const std::filesystem::path script = temp / "spectrum_changer.py";
  test::WriteFileBytes(script, kSpectrumChangerReference);
  struct Case {
    const char* what;
    uint32_t steps;
    bool logarithmic;
    double rate;
  };
  const Case cases[] = {
      {"averaging rate 0.99 alone", 0, true, 0.99},
      {"complete flattening", 0, true, 0.0},
      {"ten logarithmic bands", 10, true, 1.0},
      {"four linear bands after half flattening", 4, false, 0.5},
  };
  const std::vector<double> input = PlainFrame();
  std::string frame;
  for (double v : input) frame += (frame.empty() ? "" : ",") + std::to_string(v);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::CommandResult run = test::RunCommand(
        test::ShellQuote(test::PythonExecutable()) + " " + test::ShellQuote(script.string()) + " 48000 " +
        std::to_string(c.steps) + " " + (c.logarithmic ? "1" : "0") + " " + std::to_string(c.rate) + " " + frame);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& output = run.output;
    std::vector<double> expected;
    std::stringstream values(output);
    for (std::string item; std::getline(values, item, ',');) expected.push_back(std::stod(item));
    ASSERT_EQ(expected.size(), input.size());

    SteadyVoice voice({{"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"}, {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"}},
                      {static_cast<float>(std::log(200.0)), static_cast<float>(kC0)}, Cnn2Row());
    ASSERT_TRUE(voice.loaded);
    SynthesisConfiguration configuration;
    configuration.spectrumChangerNumSteps = c.steps;
    configuration.spectrumChangerLogScaleStepFlag = c.logarithmic;
    configuration.spectrumChangerAveragingRate = c.rate;
    auto synthesizer = OpenSteady(voice, configuration, Phonemes(kPhonemes));
    ASSERT_NE(synthesizer, nullptr);
    ExpectFrames(ReadNamed(*synthesizer, "MGC", kFrames, input.size()), expected, 1e-6);
    ExpectVoiced(*synthesizer);
  }
}

}  // namespace
}  // namespace plloquen2::test
