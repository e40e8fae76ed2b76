// The import's curve arithmetic against the generator's numpy model, on the
// pitch curve and timing of a sentence the test voice synthesised, and on
// hand-made curves for the edge cases.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/import/import_fixture.h"
#include "import/rdx_import_curves.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

using namespace RdxImporterImpl;
using plloquen2::test::PythonExecutable;
using plloquen2::test::RunCommand;
using plloquen2::test::ShellQuote;

// Checks the import's curve functions frame by frame, taking the expected pitch from a Python
// model run as a child process. Both sides get the same curve, phoneme durations and pitch per
// phoneme: one goes through end frames and spans to the edited curve, the other through a JSON
// request and reply. A frame without a value is NaN in C++ and null in JSON, and the comparison
// treats it apart from numbers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Lies below the -1e10 limit in referencePitch, so the model receives it as null.
constexpr double kUnset = -2e10;

// JSON has no NaN or infinity, so such values are written as null. The 17 decimals keep rounding
// in the text far below the 1e-12 tolerance of the comparison.
juce::String jsonList(const std::vector<double>& values) {
  juce::String text = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    text << (i ? "," : "") << (std::isfinite(values[i]) ? juce::String(values[i], 17) : juce::String("null"));
  }
  return text + "]";
}

// make_rdx.py's pitch model of the stored curve.
std::vector<double> referencePitch(const std::vector<double>& curve, const std::vector<double>& durations,
                                   const std::vector<double>& pitches) {
  std::vector<double> unsetAsNull = pitches;
  // Only unset values turn into null: -2e10 does, while the clearing value -6e9 is above the limit
  // and reaches the model as a number.
  for (double& p : unsetAsNull)
    if (p < -1e10) p = kNaN;
  const juce::File request = juce::File::createTempFile(".json");
  request.replaceWithText("{\"curve\": " + jsonList(curve) + ", \"ends\": " + jsonList(durations) +
                          ", \"pitch\": " + jsonList(unsetAsNull) + "}");
  const auto result = RunCommand(ShellQuote(PythonExecutable()) + " " + ShellQuote(PLLOQUEN2_RDX_GENERATOR) +
                                 " pitch " + ShellQuote(request.getFullPathName().toStdString()));
  request.deleteFile();
  // An ASSERT cannot be used in a function that returns a value. After a failure the code goes on,
  // and output that is no JSON array gives an empty list.
  EXPECT_EQ(result.exitCode, 0) << "numpy model failed (python3-numpy from scripts/setup.sh)";
  std::vector<double> frames;
  const juce::var parsed = juce::JSON::parse(juce::String(result.output));
  if (const auto* array = parsed.getArray()) {
    for (const juce::var& v : *array) frames.push_back(v.isVoid() ? kNaN : static_cast<double>(v));
  }
  return frames;
}

std::vector<double> importedPitch(const std::vector<double>& curve, const std::vector<double>& durations,
                                  const std::vector<double>& pitches) {
  // Spans are made only for phonemes that have both an end frame and a pitch: three phonemes with
  // five pitches give three spans, with two pitches two.
  const std::vector<int64_t> ends = phonemeEndFrames(durations);
  return editedPitch(curve, phonemeSpans(ends, std::min(ends.size(), pitches.size())), pitches);
}

// NaN compares unequal to everything, itself included, so an expected NaN needs its own check. The
// size assertion comes first because the loop indexes both lists.
void expectSameFrames(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "frame " << i << " is " << actual[i];
    } else {
      EXPECT_NEAR(actual[i], expected[i], 1e-12) << "frame " << i;
    }
  }
}

using ImportCurvesTest = ImportFixture;

TEST_F(ImportCurvesTest, ThePitchOfASynthesisedSentenceEqualsTheNumpyModel) {
  if (PythonExecutable().empty()) GTEST_SKIP() << "no python3 with numpy; run scripts/setup.sh";
  const juce::ScopedLock held(processor.getProjectLock());
  const Utterance sentence = track.appendNewUtterance(nullptr);
  sentence.setText(u8("今日は晴れです。"), nullptr, false, false);
  const std::vector<double> curve = sentence.getPhonemeDurationValues(CurveKind::kPitch);
  const std::vector<double> durations = sentence.getPhonemeTimingSeconds(CurveKind::kPhonemeDurations);
  // At least seven phonemes leave four pitches in the list shortened by three below, so it still
  // holds the clearing value at index 1 and the unset one at index 3.
  ASSERT_GT(durations.size(), 6u);
  ASSERT_FALSE(curve.empty());
  // Every phoneme a pitch of its own, some unset, one that clears.
  std::vector<double> pitches;
  // Gives -0.03, -0.02, -0.01, unset, 0.01 and so on.
  for (size_t k = 0; k < durations.size(); ++k) pitches.push_back(k % 4 == 3 ? kUnset : 0.01 * static_cast<double>(k) - 0.03);
  pitches[1] = -6e9;
  // Covers as many pitches as phonemes, three too few and two too many; resize fills the extra
  // ones with 0.02.
  for (const size_t count : {pitches.size(), pitches.size() - 3, pitches.size() + 2}) {
    std::vector<double> list = pitches;
    list.resize(count, 0.02);
    SCOPED_TRACE(count);
    expectSameFrames(importedPitch(curve, durations, list), referencePitch(curve, durations, list));
  }
}

TEST(ImportCurves, EdgeCasesOfThePitchAndVolumeCurves) {
  if (PythonExecutable().empty()) GTEST_SKIP() << "no python3 with numpy; run scripts/setup.sh";
  // 0.1 s phonemes (20 frames), the second unvoiced, the third half voiced.
  std::vector<double> curve(60, 5.0);
  // Frames 20 to 39 hold -1e10 and 40 to 49 NaN, so both forms of a frame without pitch are
  // covered; 50 to 59 stay voiced.
  for (size_t f = 20; f < 40; ++f) curve[f] = -1e10;
  for (size_t f = 40; f < 50; ++f) curve[f] = kNaN;
  const std::vector<double> durations{0.1, 0.1, 0.1};
  const struct {
    const char* what;
    std::vector<double> pitches;
  } rows[] = {
      {"all set", {0.1, 0.2, 0.3}},
      {"unvoiced stretch takes the value", {kUnset, 0.2, kUnset}},
      {"below -5e9 clears voiced frames", {-6e9, -6e9, -6e9}},
      {"one phoneme", {0.5}},
      {"more values than phonemes", {0.1, 0.2, 0.3, 0.4, 0.5}},
      {"short phonemes", {0.1, 0.1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    expectSameFrames(importedPitch(curve, durations, row.pitches), referencePitch(curve, durations, row.pitches));
  }
  // A curve shorter than the phonemes, and durations that are not times.
  expectSameFrames(importedPitch(std::vector<double>(7, 1.0), durations, {0.1, 0.2, 0.3}),
                   referencePitch(std::vector<double>(7, 1.0), durations, {0.1, 0.2, 0.3}));
  // The list of ends stops at the first duration that is not a number, so the valid third one is
  // dropped too.
  EXPECT_EQ(phonemeEndFrames({0.1, kNaN, 0.1}), (std::vector<int64_t>{20}));
  // Durations are summed before rounding: at 200 frames a second the ends are 2.5 and 5, giving 3
  // and 5. Rounding each duration first would give 3 and 6.
  EXPECT_EQ(phonemeEndFrames({0.0125, 0.0125}), (std::vector<int64_t>{3, 5}));

  // Volumes add per frame over their phoneme; unset ones clear it.
  const std::vector<double> volume =
      editedVolume(std::vector<double>(70, 1.0), phonemeSpans(phonemeEndFrames(durations), 3), {0.5, kUnset, -0.25});
  // The first and last frame of each span are checked to catch a boundary off by one: 1.0 + 0.5
  // over frames 0 to 19, cleared over 20 to 39, 1.0 - 0.25 over 40 to 59.
  EXPECT_DOUBLE_EQ(volume[0], 1.5);
  EXPECT_DOUBLE_EQ(volume[19], 1.5);
  EXPECT_TRUE(std::isnan(volume[20]));
  EXPECT_TRUE(std::isnan(volume[39]));
  EXPECT_DOUBLE_EQ(volume[40], 0.75);
  EXPECT_DOUBLE_EQ(volume[59], 0.75);
  // Frame 60 lies past the last phoneme, so the curve keeps its value there.
  EXPECT_DOUBLE_EQ(volume[60], 1.0);
}

}  // namespace
}  // namespace loquen::test
