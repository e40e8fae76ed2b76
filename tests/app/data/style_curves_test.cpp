// The waypoint list of a sentence and its two style curves, checked
// against a numpy model that integrates the interpolation exactly, and the
// conversion of times into waypoint positions.

#include <gtest/gtest.h>

#include <cmath>

#include "data/style_waypoint.h"
#include "data/utterance.h"
#include "support/test_support.h"
#include "voice_fixture.h"

namespace loquen::test {
namespace {

using plloquen2::test::PythonExecutable;
using plloquen2::test::RunCommand;
using plloquen2::test::ShellQuote;

class StyleCurvesTest : public ::testing::Test {
 protected:
  // Two styles make each curve row two weights wide. The waypoint the small project puts at
  // position 0 is removed, because it would act as an extra knot in the curves the tests work out.
  void SetUp() override {
    giveVoiceStyles(project, juce::StringArray("A", "B"));
    sentenceTree().getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, "<plml/>", nullptr);
    sentenceTree().removeChild(sentenceTree().getChildWithName(ids::FrameStyle), nullptr);
  }
  juce::ValueTree& sentenceTree() { return project.sentences[0]; }
  Utterance sentence() { return Utterance(project.node(sentenceTree())); }
  // Waypoints are appended in call order, and the tests add them by rising position. The position
  // is a var because a project may hold it as a number or as text.
  void addWaypoint(const juce::var& pos, const char* value) {
    juce::ValueTree waypoint(ids::Value);
    waypoint.setProperty(ids::pos, pos, nullptr);
    waypoint.setProperty(ids::value, value, nullptr);
    sentenceTree().getOrCreateChildWithName(ids::FrameStyle, nullptr).appendChild(waypoint, nullptr);
  }

  SmallProject project;
};

// The numpy model's cells for knots on an axis.
std::vector<std::vector<double>> reference(const std::vector<std::pair<double, std::vector<double>>>& knots,
                                           const std::vector<double>& edges, double end) {
  // The request is an object with the knots, the cell edges and the end of the axis. Numbers are
  // written with 17 decimals so that rounding in the text stays far below the tolerances of the
  // tests.
  juce::String json = "{\"knots\": [";
  for (size_t k = 0; k < knots.size(); ++k) {
    json << (k ? "," : "") << "[" << juce::String(knots[k].first, 17) << ", [";
    for (size_t s = 0; s < knots[k].second.size(); ++s) json << (s ? "," : "") << juce::String(knots[k].second[s], 17);
    json << "]]";
  }
  json << "], \"edges\": [";
  for (size_t j = 0; j < edges.size(); ++j) json << (j ? "," : "") << juce::String(edges[j], 17);
  json << "], \"end\": " << juce::String(end, 17) << "}";
  const juce::File request = juce::File::createTempFile(".json");
  request.replaceWithText(json);
  const juce::File script = juce::File(plloquen2::test::SourceDir().string()).getChildFile("tests/app/data/style_curve_reference.py");
  const auto result = RunCommand(ShellQuote(PythonExecutable()) + " " +
                                 ShellQuote(script.getFullPathName().toStdString()) + " " +
                                 ShellQuote(request.getFullPathName().toStdString()));
  request.deleteFile();
  // A failed run does not stop here: its output normally yields no rows, and the size check in
  // expectNear then fails as well.
  EXPECT_EQ(result.exitCode, 0) << "numpy model failed (python3-numpy from scripts/setup.sh)";
  std::vector<std::vector<double>> cells;
  const juce::var parsed = juce::JSON::parse(juce::String(result.output));
  if (const auto* rows = parsed.getArray()) {
    for (const juce::var& row : *rows) {
      std::vector<double> cell;
      for (const juce::var& v : *row.getArray()) cell.push_back(static_cast<double>(v));
      cells.push_back(cell);
    }
  }
  return cells;
}

// Sizes are asserted before the elements are indexed. ASSERT_EQ needs a function returning void
// and leaves just this helper, so the calling test goes on after a mismatch.
void expectNear(const std::vector<std::vector<double>>& actual, const std::vector<std::vector<double>>& expected,
                double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t j = 0; j < actual.size(); ++j) {
    ASSERT_EQ(actual[j].size(), expected[j].size()) << j;
    for (size_t s = 0; s < actual[j].size(); ++s) EXPECT_NEAR(actual[j][s], expected[j][s], tolerance) << j << "/" << s;
  }
}

TEST_F(StyleCurvesTest, TwoWaypointsOverFourPhonemes) {
  addWaypoint("1.000", "1.000,0.000");
  addWaypoint("3.000", "0.000,2.000");
  const auto curve = sentence().getStyleCurve(4);
  // Each row is the mean of the interpolated weights over one phoneme, not a value at a point. The
  // second waypoint normalises to 0,1. From 1 to 3 the first weight falls from 1 to 0, so phoneme
  // 1 runs from 1 to 0.5 with mean 0.75, and phoneme 2 from 0.5 to 0 with mean 0.25. Before the
  // first waypoint and after the last the weights are held.
  const std::vector<std::vector<double>> expected = {{1.0, 0.0}, {0.75, 0.25}, {0.25, 0.75}, {0.0, 1.0}};
  expectNear(curve, expected, 1e-12);
  // Through the parameter reader: rows one after the other.
  project.processor.frameCount = 4;
  // Four phonemes of two styles give eight values.
  EXPECT_EQ(sentence().getParameterValues(CurveKind::kStyleWeightsPerPhoneme),
            (std::vector<double>{1.0, 0.0, 0.75, 0.25, 0.25, 0.75, 0.0, 1.0}));
}

TEST_F(StyleCurvesTest, PerPhonemeCurveEqualsTheNumpyModel) {
  if (PythonExecutable().empty()) GTEST_SKIP() << "no python3 with numpy; run scripts/setup.sh";
  addWaypoint(0, "0.500,0.500");
  addWaypoint("2.300", "0.900,0.100");
  addWaypoint("2.700", "0.000,1.000");
  addWaypoint("6.150", "3.000,1.000");
  const auto curve = sentence().getStyleCurve(9);
  // The model gets normalised knots, so 3,1 is passed as 0.75,0.25. Two knots, 2.3 and 2.7, lie
  // inside the same phoneme, which a curve sampled at one point per phoneme would get wrong. After
  // 6.15 the last weights hold up to 9.
  expectNear(curve,
             reference({{0.0, {0.5, 0.5}}, {2.3, {0.9, 0.1}}, {2.7, {0.0, 1.0}}, {6.15, {0.75, 0.25}}},
                       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9.0),
             1e-9);
}

TEST_F(StyleCurvesTest, PerFrameCurveEqualsTheNumpyModelOverALongSegment) {
  if (PythonExecutable().empty()) GTEST_SKIP() << "no python3 with numpy; run scripts/setup.sh";
  // Two phonemes: a short one, then one of 200 s; a waypoint inside the
  // first frame and one 190 s later.
  std::vector<int64_t> stateEnds;
  for (int s = 1; s <= 5; ++s) stateEnds.push_back(60'000 * s);
  // The factor is int64_t because 1,080,000,000 times 2 already exceeds a 32-bit int. The last
  // state end is 5,400,300,000 ticks.
  for (int s = 1; s <= 5; ++s) stateEnds.push_back(300'000 + int64_t{1'080'000'000} * s);
  project.processor.stateEnds = stateEnds;
  addWaypoint("0.100", "1.000,0.000");
  addWaypoint("1.950", "0.000,1.000");
  const auto curve = sentence().getStyleCurveForTiming(stateEnds);
  const double end = static_cast<double>(stateEnds.back());
  // Position 0.1 is half of the first of five states: 30,000 of 60,000 ticks. Position 1.95 lies
  // 95% into the second phoneme, at about 5,130,300,000 ticks.
  const double first = static_cast<double>(StyleWaypoint::positionToTime(0.1, stateEnds));
  const double second = static_cast<double>(StyleWaypoint::positionToTime(1.95, stateEnds));
  EXPECT_EQ(first, 30'000.0) << "inside the first frame";
  std::vector<double> edges;
  // The edges run one past the last frame start, so there is one more edge than frames. The last
  // state end is no multiple of the frame length, and the final frame reaches beyond it; the model
  // is told the true end separately.
  for (int64_t start = 0;; start += kFrameTicks) {
    edges.push_back(static_cast<double>(start));
    if (start >= stateEnds.back()) break;
  }
  // This has to hold before the samples are taken, as they index the curve directly and count back
  // from its end.
  ASSERT_EQ(curve.size(), edges.size() - 1);
  // The numpy model over a sample of frames (the first, around the
  // waypoints and the last).
  const std::vector<size_t> sampled = {0, 1, 2, 20'000, 38'000, 38'001, curve.size() - 2, curve.size() - 1};
  // Each sample starts Python anew, so eight frames are compared with the model, while the check
  // of the sums below covers the whole curve.
  for (size_t j : sampled) {
    const auto expected = reference({{first, {1.0, 0.0}}, {second, {0.0, 1.0}}}, {edges[j], edges[j + 1]}, end);
    expectNear({curve[j]}, expected, 1e-9);
  }
  for (const auto& frame : curve) EXPECT_NEAR(frame[0] + frame[1], 1.0, 1e-9);
}

TEST_F(StyleCurvesTest, FrameCountFollowsTheLastStateEnd) {
  addWaypoint(0, "1,1");
  // A frame is 135,000 ticks, and a partly filled one counts: one tick more gives a second frame.
  // An end of 0 and an empty list both give no frames.
  EXPECT_EQ(sentence().getStyleCurveForTiming({135'000}).size(), 1u);
  EXPECT_EQ(sentence().getStyleCurveForTiming({135'001}).size(), 2u);
  EXPECT_TRUE(sentence().getStyleCurveForTiming({0}).empty());
  EXPECT_TRUE(sentence().getStyleCurveForTiming({}).empty());
  // One waypoint: its normalised vector everywhere.
  for (const auto& frame : sentence().getStyleCurveForTiming({135'001})) {
    EXPECT_EQ(frame, (std::vector<double>{0.5, 0.5}));
  }
  project.processor.stateEnds = {135'001};
  // Two frames of two styles, flattened row by row, make four values.
  EXPECT_EQ(sentence().getParameterValues(CurveKind::kStyleWeightsPerFrame),
            (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
  // No styles, no waypoints: empty.
  project.processor.setSpeakers({});
  EXPECT_TRUE(sentence().getStyleCurve(3).empty());
  // The styles are put back first, so that the next empty result comes from the missing waypoints
  // alone.
  giveVoiceStyles(project, juce::StringArray("A", "B"));
  sentenceTree().removeChild(sentenceTree().getChildWithName(ids::FrameStyle), nullptr);
  EXPECT_TRUE(sentence().getStyleCurve(3).empty());
}

TEST_F(StyleCurvesTest, WaypointWithAnotherWeightCountReadsTheVoicesCount) {
  addWaypoint(0, "1.000");  // one weight for two styles: the second reads 0
  addWaypoint("1.000", "0.000,1.000,5.000");  // extra weights are ignored after normalising
  const auto curve = sentence().getStyleCurve(2);
  ASSERT_EQ(curve.size(), 2u);
  // The first waypoint reads as 1,0. The second is divided by its full sum of 6 before the third
  // weight is dropped, giving 0 and 1/6. Phoneme 0 is the mean of the two: 0.5 and 1/12. Rows
  // therefore need not add up to 1 when the weight counts differ.
  EXPECT_NEAR(curve[0][0], 0.5, 1e-12);
  EXPECT_NEAR(curve[0][1], 1.0 / 12.0, 1e-12);
}

TEST_F(StyleCurvesTest, WaypointListAndStyleNames) {
  addWaypoint(0, "1,0");
  addWaypoint("2.000", "0,1");
  EXPECT_EQ(sentence().getNumStyleWaypoints(), 2);
  // Indexes outside the list give a null handle.
  EXPECT_TRUE(sentence().getStyleWaypoint(-1).isNull());
  EXPECT_TRUE(sentence().getStyleWaypoint(2).isNull());
  const StyleWaypoint second = sentence().getStyleWaypoint(1);
  EXPECT_EQ(sentence().indexOfStyleWaypoint(second), 1);
  // SetUp took this waypoint out of the sentence, so it is not found.
  EXPECT_EQ(sentence().indexOfStyleWaypoint(project.node(project.waypoint)), -1);
  EXPECT_EQ(sentence().getStyleNames(), juce::StringArray("A", "B"));
  EXPECT_EQ(sentence().getNumStyles(), 2);
  project.processor.defaultStyleWeights = {0.5, 0.5};
  // The two default weights set the expected count. The parsed values are returned as typed,
  // without normalising.
  EXPECT_EQ(sentence().parseStyleText("1\t2"), (std::vector<double>{1.0, 2.0}));
  juce::ValueTree loose(ids::Utterance);
  EXPECT_TRUE(Utterance(project.node(loose)).getStyleNames().isEmpty());
}

TEST_F(StyleCurvesTest, TimesBecomeWaypointPositions) {
  // Ten state ends stand for two phonemes of five states each.
  for (int s = 1; s <= 10; ++s) project.processor.stateEnds.push_back(100 * s);
  // Positions here are whole thousandths of a phoneme. Time 150 is one and a half states, or 0.3
  // of the first phoneme, and gives 300. Times past the last state end stop at 2000, and negative
  // ones at 0.
  const struct {
    int64_t time;
    int32_t position;
  } cases[] = {{0, 0}, {100, 200}, {50, 100}, {1000, 2000}, {5000, 2000}, {-5, 0}, {150, 300}};
  for (const auto& c : cases) EXPECT_EQ(sentence().timeToStylePosition(c.time), c.position) << c.time;
  project.processor.stateEnds.clear();
  // Without any timing the position is 0.
  EXPECT_EQ(sentence().timeToStylePosition(500), 0);
}

}  // namespace
}  // namespace loquen::test
