// The readers of a sentence's synthesis data: texts, global parameters,
// durations, timing and edited curves per frame (checked against a numpy
// model of the same rules), and whether the analysis was edited.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "data/value_lists.h"
#include "project_fixture.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

using plloquen2::test::PythonExecutable;
using plloquen2::test::RunCommand;
using plloquen2::test::ShellQuote;

// Writes sentence data straight into the fixture's tree, without undo, and reads it back through
// Utterance handles that sentence() builds anew on each call. State timing comes from the fake
// processor, so tests of phoneme timing and curves set both the analysed data and stateEnds before
// they read. Curves are checked against a numpy script: referenceCurve hands it the same timing,
// points and shift, and expectSameFrames compares the results frame by frame. The last test leaves
// the tree aside and drives the analyser's cache directly.
class UtteranceReadersTest : public ::testing::Test {
 protected:
  Utterance sentence(int index = 1) { return Utterance(project.node(project.sentences[index])); }
  juce::ValueTree& tree(int index = 1) { return project.sentences[index]; }

  // Creates the node if it is missing and otherwise overwrites it, so a test can call this
  // repeatedly to swap the stored markup.
  void setAnalysed(const juce::String& markup, int index = 1) {
    juce::ValueTree data = tree(index).getOrCreateChildWithName(ids::SynthesisData, nullptr);
    data.setProperty(ids::data, markup, nullptr);
  }
  void setList(const juce::Identifier& child, const juce::String& values, int index = 1) {
    tree(index).getOrCreateChildWithName(child, nullptr).setProperty(ids::values, values, nullptr);
  }
  // Single numbers live under ids::value and lists under ids::values, so the two helpers are not
  // interchangeable.
  void setParameter(const juce::Identifier& child, const juce::var& value, int index = 1) {
    tree(index).getOrCreateChildWithName(child, nullptr).setProperty(ids::value, value, nullptr);
  }

  SmallProject project;
};

TEST_F(UtteranceReadersTest, TextsAndEmptiness) {
  // The fixture's sentence 1 starts with neither text nor data, sentence 0 has text only, and
  // sentence 2 is given data only. Just the first counts as empty, so either part is enough.
  EXPECT_TRUE(sentence(1).isEmpty());
  EXPECT_FALSE(sentence(0).isEmpty()) << "text without analysed data";
  setAnalysed("<plml/>", 2);
  EXPECT_FALSE(sentence(2).isEmpty()) << "analysed data without text";
  EXPECT_EQ(sentence(2).getAnalysedData(), "<plml/>");
  EXPECT_EQ(sentence(0).getText(), "a");
  // A handle without a node has to answer as an empty sentence does, and so does an invalid tree.
  EXPECT_TRUE(Utterance().isEmpty());
  EXPECT_TRUE(LoquenDataImpl::UtteranceImplBase::isTreeEmpty(juce::ValueTree()));
}

TEST_F(UtteranceReadersTest, GlobalParametersAndTheirDefaults) {
  // Without a stored value the speed ratio (0) and the pitch scale (6) read 1, and the shifts read
  // 0. Unknown ids such as 7 and -1 also give 0.
  const struct {
    int id;
    double fallback;
  } defaults[] = {{0, 1.0}, {1, 0.0}, {2, 0.0}, {3, 0.0}, {4, 0.0}, {5, 0.0}, {6, 1.0}, {7, 0.0}, {-1, 0.0}};
  for (const auto& d : defaults) EXPECT_EQ(sentence().getGlobalParameter(d.id), d.fallback) << d.id;
  tree().getOrCreateChildWithName(ids::SpeedRatio, nullptr);
  EXPECT_EQ(sentence().getGlobalParameter(0), 1.0) << "a child without value";
  setParameter(ids::SpeedRatio, "0.800000");
  setParameter(ids::LogF0Shift, "-0.250000");
  // A number here and text in the other lines: both stored forms must read alike.
  setParameter(ids::C0Shift, 0.5);
  setParameter(ids::AlphaShift, "0.010000");
  setParameter(ids::HuskyShift, "0.300000");
  setParameter(ids::LogF0Scale, "1.500000");
  const double expected[] = {0.8, -0.25, 0.5, 0.01, 0.3, 0.0, 1.5};
  for (int id = 0; id <= 6; ++id) EXPECT_DOUBLE_EQ(sentence().getGlobalParameter(id), expected[id]) << id;
}

TEST_F(UtteranceReadersTest, EditedAndOriginalDurationsMakeTheLength) {
  // The highest key sets the size: key 3 makes four entries, and the two without an item stay
  // unset. 0.1 s is 2,700,000 ticks, while -1 is a mark and is not scaled to ticks.
  setList(ids::PhonemeDuration, "0:0.1,3:-1");
  EXPECT_EQ(sentence().getEditedPhonemeDurations(),
            (std::vector<int64_t>{2'700'000, kUnsetTicks, kUnsetTicks, -1}));
  // Fractional keys round up to the next index; negative and missing
  // values leave the entry alone; a value that is no number reads 0.
  setList(ids::PhonemeDuration, "0.2:0.1,1:-0.5,1:,2:x");
  // Key 0.2 lands on entry 1, so entry 0 stays unset, and neither of the later items for key 1
  // replaces the 0.1 s.
  EXPECT_EQ(sentence().getEditedPhonemeDurations(), (std::vector<int64_t>{kUnsetTicks, 2'700'000, 0}));

  // This list has no keys: the place between the commas is the phoneme, so the empty third place
  // has to keep its entry or 0.300 would move to phoneme 2.
  setList(ids::PhonemeOriginalDuration, "0.100,0.200,,0.300");
  EXPECT_EQ(sentence().getOriginalPhonemeDurations(),
            (std::vector<int64_t>{2'700'000, 5'400'000, kUnsetTicks, 8'100'000}));
  // Phoneme 0 edited to 0.5 s, phoneme 1 marked -1 (takes the original),
  // phoneme 2 unset (counts nothing), entries past the originals add
  // nothing.
  setList(ids::PhonemeDuration, "0:0.5,1:-1,7:9");
  // Phoneme 3 has no edit and takes its original 0.3 s, and key 7 lies past the four originals.
  // The sum is 27,000,000 ticks, one second.
  EXPECT_EQ(sentence().getDuration(), 13'500'000 + 5'400'000 + 8'100'000);
  // Lengths once read follow every later edit of either list.
  setList(ids::PhonemeDuration, "0:0.1");
  EXPECT_EQ(sentence().getDuration(), 2'700'000 + 5'400'000 + 8'100'000);
  // Cutting the originals to one entry drops the rest of the sum, so a length kept from the
  // earlier read would show up here.
  setList(ids::PhonemeOriginalDuration, "0.100");
  EXPECT_EQ(sentence().getDuration(), 2'700'000);
  setList(ids::PhonemeOriginalDuration, "0.100,0.200,,0.300");
  setList(ids::PhonemeDuration, "0:0.5,1:-1,7:9");
  EXPECT_EQ(sentence().getDuration(), 13'500'000 + 5'400'000 + 8'100'000);
  tree().removeChild(tree().getChildWithName(ids::PhonemeOriginalDuration), nullptr);
  EXPECT_EQ(sentence().getDuration(), 0) << "edited durations alone give no length";
  const std::vector<double> seconds = [&] {
    // The trailing comma makes a second, unset entry.
    setList(ids::PhonemeOriginalDuration, "0.1,");
    return sentence().getPhonemeDurationValues(CurveKind::kPhonemeDurations);
  }();
  ASSERT_EQ(seconds.size(), 2u);
  EXPECT_DOUBLE_EQ(seconds[0], 0.1);
  // This reader divides the unset mark like any other value, whereas getPhonemeTimingSeconds turns
  // it into NaN.
  EXPECT_EQ(seconds[1], static_cast<double>(kUnsetTicks) / kTicksPerSecond);
}

TEST_F(UtteranceReadersTest, PhonemeTimingFromTheStateTiming) {
  setAnalysed("<plml/>");
  // Five states make a phoneme, so twelve ends give two phonemes, 50 - 0 and 100 - 50, and the
  // last two states are ignored.
  project.processor.stateEnds = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  EXPECT_EQ(sentence().getPhonemeTiming(CurveKind::kPhonemeDurations), (std::vector<int64_t>{50, 50}));
  project.processor.stateEnds.resize(10);
  EXPECT_EQ(sentence().getPhonemeTiming(CurveKind::kPhonemeDurations), (std::vector<int64_t>{50, 50}));
  // Only each fifth end counts for a phoneme: 27,000,000 at index 4 gives 1 s, and the unset mark
  // at index 9 makes the second length unknown.
  project.processor.stateEnds = {0, 0, 0, 0, 27'000'000, 0, 0, 0, 0, kUnsetTicks};
  const std::vector<double> seconds = sentence().getPhonemeTimingSeconds(CurveKind::kPhonemeDurations);
  ASSERT_EQ(seconds.size(), 2u);
  EXPECT_DOUBLE_EQ(seconds[0], 1.0);
  EXPECT_TRUE(std::isnan(seconds[1]));
  // For this type the ends of the states come back as they are, not grouped into phonemes.
  EXPECT_EQ(sentence().getPhonemeTiming(CurveKind::kTiming), project.processor.stateEnds);
  // The same node without a processor has nowhere to get its timing from and must give an empty
  // list.
  EXPECT_TRUE(Utterance(DataNode::fromTree(nullptr, tree(), ids::Utterance, nullptr)).getPhonemeTiming(CurveKind::kPhonemeDurations).empty());
  EXPECT_TRUE(sentence(2).getPhonemeTiming(CurveKind::kPhonemeDurations).empty()) << "no analysed data";
}

TEST_F(UtteranceReadersTest, SynthesizedValuesAndPhonemeCountComeFromTheProcessor) {
  setAnalysed("<plml/>");
  project.processor.synthesisValues[CurveKind::kPitch] = {5.0, 5.1};
  project.processor.frameCount = 12;
  // The type decides the source: for the pitch curve this reader returns the processor's
  // synthesised values, not the duration lists of the tree.
  EXPECT_EQ(sentence().getPhonemeDurationValues(CurveKind::kPitch), (std::vector<double>{5.0, 5.1}));
  EXPECT_EQ(sentence().getNumPhonemes(), 12);
  EXPECT_EQ(Utterance(DataNode::fromTree(nullptr, tree(), ids::Utterance, nullptr)).getNumPhonemes(), 0);
}

// Runs the numpy model on the state timing, the list's points and a shift.
std::vector<double> referenceCurve(const std::vector<int64_t>& stateEnds, const juce::String& list, double shift) {
  juce::String json = "{\"state_ends\": [";
  for (size_t i = 0; i < stateEnds.size(); ++i) json << (i ? "," : "") << juce::String(stateEnds[i]);
  json << "], \"points\": [";
  // Uses the application's own list parser, so the model checks how points become frames and not
  // how the list text is read.
  const auto points = parseTimeValueList(list);
  for (size_t i = 0; i < points.size(); ++i) {
    // JSON has no NaN, so a gap travels as null. The 17 decimals keep the rounding of the text far
    // below the 1e-12 allowed in the comparison.
    json << (i ? "," : "") << "[" << points[i].first << ","
         << (std::isnan(points[i].second) ? juce::String("null") : juce::String(points[i].second, 17)) << "]";
  }
  json << "], \"shift\": " << juce::String(shift, 17) << "}";
  const juce::File request = juce::File::createTempFile(".json");
  request.replaceWithText(json);
  const juce::File script = juce::File(plloquen2::test::SourceDir().string()).getChildFile("tests/app/data/edited_curve_reference.py");
  const auto result = RunCommand(ShellQuote(PythonExecutable()) + " " + ShellQuote(script.getFullPathName().toStdString()) +
                                 " " + ShellQuote(request.getFullPathName().toStdString()));
  // Deleted before the exit code is checked, so the request file goes away when the script fails
  // too.
  request.deleteFile();
  // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_EQ(result.exitCode, 0) << "numpy model failed (python3-numpy from scripts/setup.sh)";
  std::vector<double> frames;
  const juce::var parsed = juce::JSON::parse(juce::String(result.output));
  // Output that is no array leaves the list empty, and the size check in expectSameFrames then
  // fails.
  if (const auto* array = parsed.getArray()) {
    // A null from the script arrives as a void var and turns back into NaN, the mark for a frame
    // without a value.
    for (const juce::var& v : *array) frames.push_back(v.isVoid() ? std::nan("") : static_cast<double>(v));
  }
  return frames;
}

void expectSameFrames(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
  // Fatal, because the loop below indexes both lists by the size of the first.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) {
    // NaN equals nothing, itself included, so frames without a value need a test of their own. The
    // reverse case, a NaN where a number is expected, fails in EXPECT_NEAR.
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << what << " frame " << i << " is " << actual[i];
    } else {
      EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " frame " << i;
    }
  }
}

TEST_F(UtteranceReadersTest, EditedCurvesEqualTheNumpyModelAtEveryFrame) {
  if (PythonExecutable().empty()) GTEST_SKIP() << "no python3 with numpy; run scripts/setup.sh";
  setAnalysed("<plml/>");
  // Four phonemes of unequal states, 0.53 s.
  project.processor.stateEnds = {400'000,   900'000,   1'300'000, 1'350'000, 2'000'000, 2'700'000, 3'000'000,
                                 3'100'000, 4'500'000, 5'400'000, 6'000'000, 6'100'000, 7'000'000, 8'000'000,
                                 9'000'000, 9'500'000, 10'000'000, 11'000'000, 13'000'000, 14'310'000};
  // Reading adds the shift to each stored point, so these two values must match the shift column
  // of the table. Alpha and huskiness have none set and use 0.
  setParameter(ids::LogF0Shift, "0.050000");
  setParameter(ids::C0Shift, "-0.100000");
  const struct {
    const char* what;
    const juce::Identifier* child;
    CurveKind type;
    double shift;
    const char* list;
  } cases[] = {
      {"gap with half-frame holds", &ids::FrameLogF0, CurveKind::kPitch, 0.05,
       "0.500:0.1000,1.200:0.3000,1.800:,2.600:-0.2000,3.400:0.0000"},
      {"a point inside the first state", &ids::FrameC0, CurveKind::kVolume, -0.1, "0.100:1.0000,2.000:2.0000"},
      {"points past the timing and a leading gap", &ids::FrameAlpha, CurveKind::kAlpha, 0.0,
       "1.000:,1.500:0.5000,9.000:1.0000"},
      {"one point", &ids::FrameHusky, CurveKind::kHuskiness, 0.0, "2.300:0.7000"},
  };
  for (const auto& c : cases) {
    setList(*c.child, c.list);
    const std::vector<double> frames = sentence().getParameterValues(c.type);
    // The timing ends at 14,310,000 ticks, which is 106 frames of 135,000.
    EXPECT_EQ(frames.size(), 106u) << c.what;
    expectSameFrames(frames, referenceCurve(project.processor.stateEnds, c.list, c.shift), c.what);
  }
}

TEST_F(UtteranceReadersTest, EditedCurveEdges) {
  setAnalysed("<plml/>");
  // A single point at x: its value exactly at the frames with
  // x - 67,500 <= c < x + 67,500, NaN elsewhere.
  project.processor.stateEnds = {200'000, 400'000, 600'000, 800'000, 1'000'000};
  setList(ids::FrameLogF0, "0.500:2.0000");  // state 2 of phoneme 0 begins: t = 400,000 + 0.5 state
  const int64_t x = 500'000;
  const std::vector<double> frames = sentence().getParameterValues(CurveKind::kPitch);
  // Frame centres lie at 67,500 + 135,000 j. For j = 6 that is 877,500, and the next, 1,012,500,
  // is past the end at 1,000,000, so there are seven.
  ASSERT_EQ(frames.size(), 7u);
  for (size_t j = 0; j < frames.size(); ++j) {
    const int64_t c = kHalfFrameTicks + kFrameTicks * static_cast<int64_t>(j);
    // The range is one frame wide and half open, so it holds exactly one centre here: 432,500 to
    // 567,500 contains 472,500, which is frame 3. With both ends closed, a point midway between
    // two centres would claim both frames.
    if (c >= x - kHalfFrameTicks && c < x + kHalfFrameTicks) {
      EXPECT_EQ(frames[j], 2.0) << j;
    } else {
      EXPECT_TRUE(std::isnan(frames[j])) << j;
    }
  }
  // A sentence shorter than 67,501 ticks has no frames.
  project.processor.stateEnds = {67'500};
  EXPECT_TRUE(sentence().getParameterValues(CurveKind::kPitch).empty());
  project.processor.stateEnds = {67'501};
  // The first centre is at 67,500 and has to lie before the end, so one more tick makes the
  // difference between no frame and one.
  EXPECT_EQ(sentence().getParameterValues(CurveKind::kPitch).size(), 1u);
  // No curve, an empty list, no timing, another type.
  EXPECT_TRUE(sentence().getParameterValues(CurveKind::kAlpha).empty());
  // A node whose list is empty must read like a missing node, not as a curve full of NaN.
  setList(ids::FrameAlpha, "");
  EXPECT_TRUE(sentence().getParameterValues(CurveKind::kAlpha).empty());
  // The pitch list is still stored here, so the empty result comes from the missing timing alone.
  project.processor.stateEnds.clear();
  EXPECT_TRUE(sentence().getParameterValues(CurveKind::kPitch).empty());
  EXPECT_TRUE(sentence().getParameterValues(CurveKind::kTiming).empty());
}

TEST_F(UtteranceReadersTest, EditedCurvesAndWaypointsMarkTheSentenceEdited) {
  EXPECT_FALSE(sentence(0).hasEditedCurves()) << "one waypoint";
  // One style point is the normal state of a sentence, so only a second one counts as an edit,
  // even a bare one without position or weights.
  juce::ValueTree second(ids::Value);
  tree(0).getChildWithName(ids::FrameStyle).appendChild(second, nullptr);
  EXPECT_TRUE(sentence(0).hasEditedCurves());
  EXPECT_EQ(sentence(0).getNumStyleWaypoints(), 2);
  for (const juce::Identifier* child :
       {&ids::FrameC0, &ids::FrameLogF0, &ids::FrameAlpha, &ids::FrameHusky, &ids::PhonemeDuration}) {
    // The tree has a single child without any values, so its mere presence decides. Code that
    // clears a curve therefore has to remove the node.
    juce::ValueTree plain(ids::Utterance);
    plain.appendChild(juce::ValueTree(*child), nullptr);
    EXPECT_TRUE(Utterance(project.node(plain)).hasEditedCurves()) << child->toString();
  }
  EXPECT_FALSE(Utterance(project.node(juce::ValueTree(ids::Utterance))).hasEditedCurves());
}

TEST_F(UtteranceReadersTest, AnalysisCountsAsEditedOnlyWhenItDiffersFromAFreshOne) {
  FakeTextAnalyzer analyzer;
  analyzer.markupOf = [](const juce::String&, const juce::String&) {
    return juce::String("<plml><acoustic_phrase a=\"1\" b=\"2\"><word phoneme=\"a\" pos=\"n\">a</word>"
                        "</acoustic_phrase></plml>");
  };
  tree().setProperty(ids::text, "a", nullptr);
  // Without an analyser there is nothing to compare with, and the answer is then "not edited".
  EXPECT_FALSE(sentence().hasEditedAnalysis()) << "no analyser for the track";
  project.processor.analyzers["ja_JP"] = &analyzer;
  // The second row swaps attributes and adds byte indexes, and neither counts as a difference. The
  // third changes a phoneme, which does. The last cannot be parsed while the fresh markup can, so
  // it counts as edited.
  const struct {
    const char* stored;
    bool edited;
  } cases[] = {
      {"<plml><acoustic_phrase a=\"1\" b=\"2\"><word phoneme=\"a\" pos=\"n\">a</word></acoustic_phrase></plml>",
       false},
      {"<plml><acoustic_phrase b=\"2\" a=\"1\"><word pos=\"n\" begin_byte_index=\"0\" end_byte_index=\"1\" "
       "phoneme=\"a\">a</word></acoustic_phrase></plml>",
       false},
      {"<plml><acoustic_phrase a=\"1\" b=\"2\"><word phoneme=\"i\" pos=\"n\">a</word></acoustic_phrase></plml>",
       true},
      {"<plml><broken", true},
  };
  for (const auto& c : cases) {
    // Only the stored markup changes between the rows. The text stays "a", so the comparison side
    // is the same analysis each time.
    setAnalysed(c.stored);
    EXPECT_EQ(sentence().hasEditedAnalysis(), c.edited) << c.stored;
  }
  // The fresh analyses came from the analyser's cache after the first.
  EXPECT_EQ(analyzer.calls.size(), 1u);
  // Both unreadable: not edited; a fresh analysis that yields nothing: edited.
  analyzer.markupOf = [](const juce::String&, const juce::String&) { return juce::String("<x><y"); };
  // A new text is needed, as the analysis of "a" is remembered and the changed markupOf would not
  // be asked. The stored markup is still the broken one from the last row.
  tree().setProperty(ids::text, "b", nullptr);
  EXPECT_FALSE(sentence().hasEditedAnalysis());
  analyzer.markupOf = [](const juce::String&, const juce::String&) { return juce::String(); };
  tree().setProperty(ids::text, "c", nullptr);
  EXPECT_TRUE(sentence().hasEditedAnalysis());
  // An empty text ends the question early: the broken markup is still stored, yet the sentence
  // does not count as edited.
  tree().setProperty(ids::text, "", nullptr);
  EXPECT_FALSE(sentence().hasEditedAnalysis()) << "no text";
}

TEST(TextAnalyzerCacheTest, RemembersNonEmptyResultsUpToItsLimit) {
  FakeTextAnalyzer analyzer;
  EXPECT_EQ(analyzer.analyze("x", {}), FakeTextAnalyzer::defaultMarkup("x"));
  EXPECT_EQ(analyzer.analyze("x", {}), FakeTextAnalyzer::defaultMarkup("x"));
  EXPECT_EQ(analyzer.calls.size(), 1u);
  // With an earlier markup the engine is always asked, and nothing is
  // stored.
  analyzer.analyze("x", "<plml/>");
  analyzer.analyze("x", "<plml/>");
  // One call for the first "x" and one for each of the two with a markup, although "x" was already
  // in the cache.
  EXPECT_EQ(analyzer.calls.size(), 3u);
  EXPECT_EQ(analyzer.calls.back().second, "<plml/>");
  // Empty results are retried.
  EXPECT_EQ(analyzer.analyze("", {}), "");
  EXPECT_EQ(analyzer.analyze("", {}), "");
  // Two more calls for the same empty text, since a result of nothing is not remembered and may
  // succeed later.
  EXPECT_EQ(analyzer.calls.size(), 5u);
  // Full at 4,095: emptied before the next insertion.
  for (int i = 0; analyzer.getCacheSize() < TextAnalyzer::kCacheLimit; ++i) analyzer.analyze("t" + juce::String(i), {});
  // The loop stops on the cache size and not on i, because "x" from the start already takes one
  // place.
  EXPECT_EQ(analyzer.getCacheSize(), 4095u);
  analyzer.analyze("one more", {});
  // Reaching the limit drops all entries at once, so only the new one is left.
  EXPECT_EQ(analyzer.getCacheSize(), 1u);
  const size_t calls = analyzer.calls.size();
  analyzer.analyze("x", {});
  EXPECT_EQ(analyzer.calls.size(), calls + 1) << "x was dropped with the rest";
}

}  // namespace
}  // namespace loquen::test
