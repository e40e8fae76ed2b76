/*
 * Checks how an edited curve is frozen from the base curve, changed and reset, and that each of
 * these is one named undo step. The base curve comes from a fake processor whose answer a test can
 * replace at any time, while the edited curve is stored with the sentence and read back from it.
 * Freezing depends on comparing the two, resetting only on whether an edited curve exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/project_fixture.h"
#include "data/speech_track.h"
#include "panels/utterance_editor/curves/curve_edit_store.h"

namespace loquen::UtteranceEditorImpl {
namespace {

// Marks a frame without a value. NaN is unequal even to itself, so the tests look for gaps with
// std::isnan.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
constexpr int kPitch = toInt(CurveKind::kPitch);
constexpr int kVolume = toInt(CurveKind::kVolume);

// A sentence of four phonemes of 5,000,000 ticks (148 frames; the edited
// curve reads back that long) whose base pitch curve is canned through the
// fake's timing answer.
class CurveEditStore : public ::testing::Test {
 protected:
  CurveEditStore() {
    project.processor.analyzers["ja_JP"] = &analyzer;
    // Twenty state ends, 1,000,000 ticks apart, make five states for each of the four phonemes.
    // The sentence ends at 20,000,000 ticks, which holds 148 whole frames of 135,000.
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
    // The pitch answer is read from the member at each call, so setBase takes effect without
    // setting the function again.
    project.processor.timingOf = [this](const juce::ValueTree&, CurveKind kind) {
      if (kind == CurveKind::kTiming) return project.processor.stateEnds;
      if (kind == CurveKind::kPitch) return basePitchTicks;
      return std::vector<int64_t>();
    };
    sentence().setText("ai", std::optional<int64_t>(0), nullptr, false, false);
    // Setting the text may leave steps behind; clearing them lets a test take canUndo as a sign of
    // its own edits.
    undo().clearUndoHistory();
  }
  juce::UndoManager& undo() { return project.processor.getUndoManager(); }
  Utterance sentence() { return project.processor.getPluginData().getTrack(0).asSpeechTrack().getUtterance(0); }
  CurveUndoTarget target() { return {&undo(), nullptr}; }
  // Base values in seconds of the fake's ticks: 5.0 and 6.0.
  void setBase(std::vector<double> values) {
    basePitchTicks.clear();
    // 27,000,000 ticks are one second, so 5.0 becomes 135,000,000 and converts back without a
    // rounding error, which the exact comparisons need.
    for (double v : values) basePitchTicks.push_back(static_cast<int64_t>(v * 27'000'000));
  }

  test::SmallProject project;
  test::FakeTextAnalyzer analyzer;
  std::vector<int64_t> basePitchTicks;
};

TEST_F(CurveEditStore, FreezeIsOfferedOnlyWhileTheCurvesDiffer) {
  std::vector<double> flat(148, 5.0);
  setBase(flat);
  EXPECT_TRUE(canFreezeCurve(sentence(), kPitch)) << "no edited curve yet";
  EXPECT_FALSE(canResetCurve(sentence(), kPitch));
  ASSERT_TRUE(freezeCurve(sentence(), kPitch, target()));
  EXPECT_EQ(undo().getUndoDescription(), "Freeze Pitch");
  const FrameCurve frozen = readEditedCurve(sentence(), kPitch);
  ASSERT_EQ(frozen.size(), 148u);
  EXPECT_EQ(frozen[70], 5.0);
  EXPECT_FALSE(canFreezeCurve(sentence(), kPitch)) << "equal frame by frame";
  EXPECT_TRUE(canResetCurve(sentence(), kPitch));
  flat.push_back(5.0);
  setBase(flat);
  EXPECT_TRUE(canFreezeCurve(sentence(), kPitch)) << "the lengths differ";
  // Back to 148 values first, so that the changed frame is the only difference.
  flat.pop_back();
  flat[70] = 6.0;
  setBase(flat);
  EXPECT_TRUE(canFreezeCurve(sentence(), kPitch)) << "one frame differs";
  setBase({});
  EXPECT_FALSE(canFreezeCurve(sentence(), kPitch)) << "no base curve";
  EXPECT_FALSE(freezeCurve(sentence(), kPitch, target()));
}

TEST_F(CurveEditStore, ResetRemovesTheEditedCurveAsOneStep) {
  EXPECT_FALSE(resetCurve(sentence(), kVolume, target())) << "nothing to reset";
  EXPECT_FALSE(undo().canUndo()) << "and no step recorded";
  storeChangedCurve(sentence(), kVolume, {kGap, 1.5, 2.25}, target());
  EXPECT_EQ(undo().getUndoDescription(), "Change Volume");
  const FrameCurve stored = readEditedCurve(sentence(), kVolume);
  // Three values go in and 148 come back: the rest of the sentence is filled with gaps.
  ASSERT_EQ(stored.size(), 148u);
  EXPECT_TRUE(std::isnan(stored[0]));
  EXPECT_TRUE(std::isnan(stored[3])) << "a gap after the last value";
  ASSERT_TRUE(resetCurve(sentence(), kVolume, target()));
  EXPECT_EQ(undo().getUndoDescription(), "Reset Volume");
  EXPECT_TRUE(readEditedCurve(sentence(), kVolume).empty());
  undo().undo();
  EXPECT_EQ(readEditedCurve(sentence(), kVolume).size(), 148u);
}

TEST_F(CurveEditStore, StoresRunTheirActionsInsideTheStep) {
  int within = 0, after = 0;
  // The first callback runs before the curve is written and the second after it, both within the
  // same transaction, so the action count grows from one to the other.
  storeChangedCurve(
      sentence(), kPitch, {5.0}, target(), [&] { within = undo().getNumActionsInCurrentTransaction(); },
      [&] { after = undo().getNumActionsInCurrentTransaction(); });
  EXPECT_GT(after, within) << "the store lands between the two";
  EXPECT_EQ(undo().getUndoDescription(), "Change Pitch");
  // A sentence whose node is gone stores nothing and reads empty curves.
  EXPECT_TRUE(readEditedCurve(Utterance(), kPitch).empty());
  EXPECT_FALSE(freezeCurve(Utterance(), kPitch, target()));
  storeChangedCurve(Utterance(), kPitch, {1.0}, target());
  // The count is unchanged, so the calls on an empty sentence neither added an action nor began a
  // new transaction, which would read as 0.
  EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), after);
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
