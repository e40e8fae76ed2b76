// Edits through the undo manager: every operation is one named step that
// undo and redo take back and forth exactly, the step's selection action,
// and the stored forms the edits write.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/audio_track.h"
#include "common/tick_time.h"
#include "data/plugin_data.h"
#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "data/style_waypoint.h"
#include "data/utterance.h"
#include "project_fixture.h"
#include "voice_fixture.h"

namespace loquen::test {
namespace {

using LoquenProcessorImpl::ScopedUndoTransaction;

// Runs edits on a small in-memory project and checks the stored tree, the undo history and the
// selection afterwards. UndoableEditsTest owns the project and the fake analyser; its helpers
// build their handles afresh from the tree on each call. Calls that pass a null undo manager are
// setup and stay out of the history. FakeSelectionHost takes the editor's place: a
// ScopedUndoTransaction given a host records what is selected there, and undo or redo writes it
// back into the host.
class FakeSelectionHost : public SelectionHost {
 public:
  // The parameter hides the member of the same name, so std::move takes the argument and the
  // member is what gets initialised.
  explicit FakeSelectionHost(PluginData project) : project(std::move(project)) {}
  PluginData getPluginData() const override { return project; }
  std::vector<Clip> getSelectedClips() const override { return clips; }
  Track getSelectedTrack() const override { return track; }
  void setSelectedTrack(const Track& selected) override {
    track = selected;
    ++trackSelections;
  }
  void setSelectedClips(const std::vector<Clip>& selected) override {
    clips = selected;
    ++clipSelections;
  }

  PluginData project;
  std::vector<Clip> clips;
  Track track;
  int trackSelections = 0;
  int clipSelections = 0;
};

class UndoableEditsTest : public ::testing::Test {
 public:
  UndoableEditsTest() {
    // The processor keeps the address of a member, which is already built when this body runs and
    // lives as long as the test.
    project.processor.analyzers["ja_JP"] = &analyzer;
    // Four phonemes of five states, one million ticks a state.
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
  }
  juce::UndoManager& undo() { return project.processor.getUndoManager(); }
  PluginData data() { return project.processor.getPluginData(); }
  SpeechTrack speech() { return data().getTrack(0).asSpeechTrack(); }
  // The index is a place in the current clip order. A start change can reorder the clips, so a
  // test that follows one sentence through a move holds its juce::ValueTree instead.
  Utterance sentence(int i) { return speech().getUtterance(i); }
  juce::ValueTree clips() { return project.speech.getChildWithName(ids::Clips); }

  SmallProject project;
  FakeTextAnalyzer analyzer;
};

TEST_F(UndoableEditsTest, EveryEditIsOneStepThatUndoAndRedoTakeBackAndForth) {
  giveVoiceStyles(project, {"normal", "happy"});
  // The placed sentence every case starts from.
  const auto placed = [this] {
    // These values differ from what the cases write, so that an edit has something to change:
    // start 27,000,000 against 54,000,000, pitch 0.75 against 0.25.
    sentence(0).setText("ai", std::optional<int64_t>(27'000'000), nullptr, false, false);
    sentence(0).setTimeseriesValues(CurveKind::kPitch, std::vector<double>(20, 0.75), nullptr);
    // resetStyleWaypoints takes the weights of the remaining point from here.
    project.processor.defaultStyleWeights = {0.5, 0.5};
  };
  struct Case {
    const char* name;
    // The fixture comes in as an argument, so the lambdas in the table capture nothing.
    std::function<void(UndoableEditsTest&)> edit;
  };
  const std::vector<Case> cases = {
      {"Add Track", [](auto& t) { t.data().appendSpeechTrack(&t.undo(), {}, false); }},
      {"Insert Audio Track", [](auto& t) { t.data().insertAudioTrack(0, &t.undo()); }},
      {"Delete Track", [](auto& t) { t.data().removeTrack(0, &t.undo()); }},
      {"Move Track Down", [](auto& t) { t.data().moveTrack(0, 1, &t.undo()); }},
      {"Change Track Name", [](auto& t) { t.speech().setName("Narration", &t.undo()); }},
      {"Set Mute", [](auto& t) { t.speech().setMute(true, &t.undo()); }},
      {"Change Track Volume", [](auto& t) { t.speech().setVolume(-3.26, &t.undo()); }},
      {"Change Pan", [](auto& t) { t.speech().setPan(-0.5, &t.undo()); }},
      {"Change Sentence", [](auto& t) { t.sentence(0).setText("aui", &t.undo(), true, true); }},
      {"Delete Sentence Text", [](auto& t) { t.sentence(0).setText({}, &t.undo(), false, false); }},
      {"Change Start Time", [](auto& t) { t.sentence(0).setStartTime(54'000'000, &t.undo()); }},
      {"Change Speed", [](auto& t) { t.sentence(0).setGlobalParameter(0, 1.5, &t.undo()); }},
      {"Change Pitch",
       [](auto& t) {
         t.sentence(0).setTimeseriesValues(CurveKind::kPitch, std::vector<double>(20, 0.25), &t.undo());
       }},
      {"Change Duration", [](auto& t) { t.sentence(0).setPhonemeDurations({-1, 2'700'000}, &t.undo()); }},
      {"Add Style Control Point", [](auto& t) { t.sentence(0).addStyleWaypoint(7'500'000, &t.undo()); }},
      {"Move Style Control Point",
       [](auto& t) { t.sentence(0).getStyleWaypoint(0).setTime(12'000'000, &t.undo()); }},
      {"Change Style Ratio",
       [](auto& t) { t.sentence(0).getStyleWaypoint(0).setValues({0.2, 0.8}, &t.undo(), true); }},
      {"Reset Pronunciation", [](auto& t) { t.sentence(0).resetEditedParameters(&t.undo()); }},
      {"Reset Voice", [](auto& t) { t.sentence(0).resetStyleWaypoints(&t.undo()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placed();
    // With the setup's traces gone, the history can hold only this case's step, which is what
    // gives the canUndo check below its meaning.
    undo().clearUndoHistory();
    // A deep copy, because a plain juce::ValueTree would be another handle on the same node and
    // would change along with the edit.
    const juce::ValueTree before = project.processor.root().createCopy();
    {
      // The block ends the life of the transaction object before the tree is read, so whatever it
      // does on the way out is already part of the copy taken next.
      ScopedUndoTransaction step(&undo(), c.name, nullptr);
      c.edit(*this);
    }
    const juce::ValueTree after = project.processor.root().createCopy();
    // Without this check an edit that did nothing would pass both tree comparisons below.
    EXPECT_FALSE(after.isEquivalentTo(before)) << "the edit changed nothing";
    EXPECT_EQ(undo().getUndoDescription(), c.name);
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(project.processor.root().isEquivalentTo(before));
    // An edit that opened a second transaction of its own would still have one left here after a
    // single undo.
    EXPECT_FALSE(undo().canUndo()) << "more than one step";
    ASSERT_TRUE(undo().redo());
    EXPECT_TRUE(project.processor.root().isEquivalentTo(after));
    // Leaves the tree as it was before the edit. After the redo of "Delete Track", for instance,
    // track 0 would no longer be the speech track that the next case places its sentence on.
    undo().undo();
  }
}

TEST_F(UndoableEditsTest, StepsRecordTheSelectionAndBringItBack) {
  FakeSelectionHost host(data());
  sentence(0).setText("ai", nullptr, false, false);
  sentence(2).setText("ia", nullptr, false, false);
  // A handle on the node itself. indexOf compares identity, so finding it again after undo shows
  // that the same node came back and not an equal copy.
  const juce::ValueTree third = clips().getChild(2);
  // The selection has to be in the host before the step is built, as the step records it from
  // there.
  host.clips = {sentence(0).toClip(), sentence(2).toClip()};
  {
    ScopedUndoTransaction step(&undo(), "Delete Sentence", &host);
    speech().removeUtterance(sentence(2), &undo());
  }
  // Emptied by hand, so that a selection seen after the undo can only have been written by the
  // undo.
  host.clips.clear();
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(clips().indexOf(third), 2) << "the sentence is back";
  ASSERT_EQ(host.clips.size(), 2u);
  EXPECT_EQ(host.clips[1].getTree(), third) << "and re-selected after it came back";
  host.clips.clear();
  ASSERT_TRUE(undo().redo());
  EXPECT_EQ(clips().indexOf(third), -1);
  ASSERT_EQ(host.clips.size(), 2u) << "redo re-selects before it deletes";
  // The fake host is a plain list that nothing prunes, so it still holds the sentence that the
  // redo has just taken out of the tree.
  EXPECT_EQ(host.clips[1].getTree(), third);

  // A no-op edit with a track selected is still one listed step.
  undo().clearUndoHistory();
  host.clips.clear();
  host.track = data().getTrack(1);
  {
    ScopedUndoTransaction step(&undo(), "Change Track Name", &host);
    // The track already has this name, so the edit itself records nothing.
    host.track.asAudioTrack().setName("Audio1", &undo());
  }
  EXPECT_EQ(undo().getUndoDescription(), "Change Track Name");
  // The one action is the selection record. JUCE opens a transaction only when an action is
  // performed, so without it there would be no step to carry the name.
  EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), 1);
  host.track = {};
  undo().undo();
  EXPECT_EQ(host.track.getTree(), project.audio);

  // The editor gone: undo still works, the selection action does nothing.
  auto gone = std::make_unique<FakeSelectionHost>(data());
  gone->track = data().getTrack(0);
  {
    ScopedUndoTransaction step(&undo(), "Change Pan", gone.get());
    speech().setPan(0.5, &undo());
  }
  // The step outlives the host it was given, so its action must notice that the host is gone
  // instead of calling it.
  gone.reset();
  ASSERT_TRUE(undo().undo());
  // The track had no pan before the edit, so undo has to remove the property and not store a zero.
  EXPECT_FALSE(project.speech.hasProperty(ids::pan));

  // No undo manager: nothing begins, nothing is recorded.
  undo().clearUndoHistory();
  // A live host makes no difference here: the null manager alone decides that no step is recorded.
  ScopedUndoTransaction none(nullptr, "Change Pan", &host);
  EXPECT_FALSE(undo().canUndo());
}

TEST_F(UndoableEditsTest, TrackNamesMixerTextsAndMoves) {
  // Starts without any node for the tracks, so the first append has to create it and the numbering
  // begins at 1.
  project.processor.root().removeChild(project.tracks, nullptr);
  EXPECT_EQ(data().appendSpeechTrack(&undo(), {}, false).getName(), "Loqua1");
  EXPECT_EQ(data().appendSpeechTrack(&undo(), {}, false).getName(), "Loqua2");
  EXPECT_EQ(data().appendAudioTrack(&undo()).getName(), "Audio1");
  EXPECT_EQ(data().appendSpeechTrack(&undo(), "Mine", false).getName(), "Mine");
  // Takes out "Loqua2". Its number is not handed out again: the next unnamed speech track becomes
  // "Loqua3", although only "Loqua1" is left.
  data().removeTrack(1, &undo());
  EXPECT_EQ(data().appendSpeechTrack(&undo(), {}, false).getName(), "Loqua3");
  const SpeechTrack first = data().getTrack(0).asSpeechTrack();
  ASSERT_EQ(first.getNumClips(), 1) << "a new speech track holds one empty sentence";

  struct Mixer {
    double value;
    bool volume;
    const char* stored;  // nullptr: removed
  };
  // Volume is stored with one decimal and pan with two, and a value that rounds to zero is
  // removed: 0.04 gives 0.0, -0.004 gives -0.00. The rows build on each other, so the second also
  // clears the volume stored by the first, and the last clears the pan of -0.50.
  for (const Mixer& m : {Mixer{-3.26, true, "-3.3"}, Mixer{0.04, true, nullptr}, Mixer{0.004, false, nullptr},
                         Mixer{-0.5, false, "-0.50"}, Mixer{-0.004, false, nullptr}}) {
    m.volume ? first.setVolume(m.value, &undo()) : first.setPan(m.value, &undo());
    const juce::var stored = first.getTree()[m.volume ? ids::volume : ids::pan];
    if (m.stored == nullptr)
      EXPECT_TRUE(stored.isVoid()) << m.value;
    else
      EXPECT_EQ(stored.toString(), m.stored);
  }
  // A fresh transaction makes the action count start at zero.
  undo().beginNewTransaction();
  first.setMute(false, &undo());
  EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), 0) << "removing an absent flag is no action";

  const juce::ValueTree moved = data().getTracksTree().getChild(0);
  // There are four tracks, so target 7 is limited to the last place, index 3.
  data().moveTrack(0, 7, &undo());
  EXPECT_EQ(data().getTracksTree().indexOf(moved), data().getNumTracks() - 1);
  // A source index past the end moves nothing. Were it limited like the target, the last track
  // would jump to the front and the check below would fail.
  data().moveTrack(5, 0, &undo());
  EXPECT_EQ(data().getTracksTree().indexOf(moved), data().getNumTracks() - 1);
}

TEST_F(UndoableEditsTest, TextEditsCarryPhonemeKeyedEditsOver) {
  Utterance s = sentence(0);
  s.setText("ai", std::optional<int64_t>(27'000'000), &undo(), false, false);
  juce::ValueTree tree = s.getTree();
  // Keys are phoneme indexes in "sil a i sil": 2 is "i" and 1 is "a". The order is deliberately
  // not ascending, and the digits differ in length, to show that only the keys are rewritten.
  tree.getOrCreateChildWithName(ids::PhonemeDuration, nullptr).setProperty(ids::values, "2:0.100,1:0.05", nullptr);
  // The fraction is the place inside the phoneme: 2.250 lies a quarter into "i" and becomes 3.250
  // once "u" pushes "i" to index 3.
  tree.getOrCreateChildWithName(ids::FrameLogF0, nullptr).setProperty(ids::values, "2.250:0.5,1.500:0.1", nullptr);
  juce::ValueTree points = tree.getChildWithName(ids::FrameStyle);
  juce::ValueTree second(ids::Value);
  second.setProperty(ids::pos, "1.500", nullptr);
  points.appendChild(second, nullptr);

  // Forgets the analysis of "ai", so that the count below covers one edit.
  analyzer.calls.clear();
  // The last two arguments are merge and keep-on-empty.
  s.setText("aui", &undo(), true, true);  // sil a i sil -> sil a u i sil
  ASSERT_EQ(analyzer.calls.size(), 1u);
  EXPECT_EQ(analyzer.calls[0].second, FakeTextAnalyzer::defaultMarkup("ai")) << "merge hands the stored markup over";
  EXPECT_EQ(tree.getChildWithName(ids::PhonemeDuration)[ids::values].toString(), "3:0.100,1:0.05");
  EXPECT_EQ(tree.getChildWithName(ids::FrameLogF0)[ids::values].toString(), "3.250:0.5,1.500:0.1");
  EXPECT_EQ(tree[ids::start].toString(), "1.000") << "a placed sentence keeps its start";

  // From "sil a u i sil" to "sil u i sil" the "i" falls from 3 to 2, so 3:0.100 becomes 2:0.100,
  // while key 1 has no phoneme to follow.
  s.setText("ui", &undo(), false, true);  // "a" is gone with its edits
  EXPECT_EQ(analyzer.calls.back().second, "") << "merge off gives no previous markup";
  EXPECT_EQ(tree.getChildWithName(ids::PhonemeDuration)[ids::values].toString(), "2:0.100");
  EXPECT_EQ(points.getNumChildren(), 1) << "the waypoint in the deleted phoneme is removed";

  // The same text again: no action at all.
  undo().beginNewTransaction();
  // Counted beforehand, because an unchanged text must not invalidate the sentence either.
  const int invalidated = static_cast<int>(project.processor.invalidatedUtterances.size());
  s.setText("ui", &undo(), false, true);
  EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), 0);
  EXPECT_EQ(static_cast<int>(project.processor.invalidatedUtterances.size()), invalidated);

  // An analysis that yields nothing clears only with keep-on-empty off.
  analyzer.markupOf = [](const juce::String&, const juce::String&) { return juce::String(); };
  s.setText("zz", &undo(), false, true);
  // With keep-on-empty on, a failed analysis leaves the previous sentence in place instead of
  // wiping it.
  EXPECT_EQ(s.getText(), "ui");
  // Written directly, so that the clearing below has a global parameter it must spare.
  tree.getOrCreateChildWithName(ids::SpeedRatio, nullptr).setProperty(ids::value, "1.200000", nullptr);
  // Now the text, the start and the edits keyed by phoneme all go, while the style node keeps its
  // one point.
  s.setText("zz", &undo(), false, false);
  EXPECT_TRUE(s.isEmpty());
  EXPECT_FALSE(tree.hasProperty(ids::start));
  EXPECT_TRUE(tree.getChildWithName(ids::SpeedRatio).isValid()) << "global parameters survive the clearing";
  EXPECT_EQ(tree.getChildWithName(ids::FrameStyle).getNumChildren(), 1);
  EXPECT_FALSE(tree.getChildWithName(ids::PhonemeDuration).isValid());
}

TEST_F(UndoableEditsTest, NewSentencesAreOrderedAndClampedOnTheTimeline) {
  sentence(0).setText("ai", std::optional<int64_t>(27'000'000), &undo(), false, false);
  project.processor.recordLengths(81'000'000, 54'000'000);
  // Held as a node because the starts set below swap the clips, after which sentence(1) would be
  // the other one.
  const juce::ValueTree second = clips().getChild(1);
  sentence(1).setText("ia", &undo(), false, false);
  EXPECT_EQ(second[ids::start].toString(), "2.000") << "a new sentence is placed automatically";
  // Past the first: the two swap; starts equal to the other keep the order.
  Utterance(project.node(second)).setStartTime(0, &undo());
  EXPECT_EQ(clips().indexOf(second), 0);
  EXPECT_EQ(second[ids::start].toString(), "0.000");
  Utterance(project.node(second)).setStartTime(-5, &undo());
  EXPECT_EQ(second[ids::start].toString(), "0.000");
  // 200,000,000,000 ticks are about 7,407 s, while the bound checked below is 3,600 s. The check
  // gives only an upper limit, so the exact place is left open.
  Utterance(project.node(second)).setStartTime(200'000'000'000, &undo());
  EXPECT_LE(secondsToTicks(second[ids::start].toString().getDoubleValue()), 97'200'000'000);
  // The late start also puts the sentence behind the first one again, which shows that the order
  // follows the stored start in both directions.
  EXPECT_EQ(clips().indexOf(second), 1);
  // An empty sentence never stores a start.
  Utterance(project.node(clips().getChild(2))).setStartTime(27'000'000, &undo());
  EXPECT_FALSE(clips().getChild(2).hasProperty(ids::start));
}

TEST_F(UndoableEditsTest, CurvesDurationsAndParametersStoredForms) {
  Utterance s = sentence(0);
  // Placed at 0 with four phonemes of 5,000,000 ticks each, which the positions below count in.
  s.setText("ai", std::optional<int64_t>(0), nullptr, false, false);
  juce::ValueTree tree = s.getTree();
  s.setGlobalParameter(GlobalParameter::kLogF0Shift, 0.5, &undo());
  EXPECT_EQ(tree.getChildWithName(ids::LogF0Shift)[ids::value].toString(), "0.500000");
  s.setGlobalParameter(5, 2.0, &undo());
  EXPECT_EQ(tree.getNumChildren(), 3) << "id 5 is ignored (SynthesisData, FrameStyle, LogF0Shift)";

  const double nan = std::nan("");
  // NaN stands for a frame without an edit.
  std::vector<double> frames(40, nan);
  for (int k = 10; k <= 20; ++k) frames[k] = 1.0;
  s.setTimeseriesValues(CurveKind::kPitch, frames, &undo());
  juce::StringArray items = juce::StringArray::fromTokens(tree.getChildWithName(ids::FrameLogF0)[ids::values].toString(), ",", "");
  // Frames 10 to 20 inclusive are eleven values, and the unedited frames before and after them add
  // no items.
  EXPECT_EQ(items.size(), 11);
  // The curve passed in includes the shift of 0.5 set above, so 1.0 is stored as 0.5000. Storing
  // the full value would apply the shift twice when the curve is read.
  EXPECT_TRUE(items[0].endsWith(":0.5000")) << items[0] << ": the shift is subtracted";
  frames[14] = frames[15] = frames[16] = nan;
  s.setTimeseriesValues(CurveKind::kPitch, frames, &undo());
  items = juce::StringArray::fromTokens(tree.getChildWithName(ids::FrameLogF0)[ids::values].toString(), ",", "");
  // Three of the eleven values are missing and one gap item takes their place: 8 + 1 = 9. Items 0
  // to 3 are frames 10 to 13, so the gap is item 4.
  EXPECT_EQ(items.size(), 9);
  EXPECT_TRUE(items[4].endsWith(":")) << "one gap item at the first missing frame";
  s.setTimeseriesValues(CurveKind::kPitch, std::vector<double>(40, nan), &undo());
  // A curve without a single value removes its node, since an empty node left behind would still
  // mark the sentence as edited.
  EXPECT_FALSE(tree.getChildWithName(ids::FrameLogF0).isValid());

  // The smallest int64_t leaves its entry out of the list, whereas -1 is written as it is: readers
  // take it as a mark for the original length.
  s.setPhonemeDurations({std::numeric_limits<int64_t>::min(), -1, std::numeric_limits<int64_t>::min()}, &undo());
  EXPECT_EQ(tree.getChildWithName(ids::PhonemeDuration)[ids::values].toString(), "1.000:-1");
}

TEST_F(UndoableEditsTest, StylePointsInterpolateAndKeepTheirOrder) {
  giveVoiceStyles(project, {"normal", "happy"});
  Utterance s = sentence(0);
  s.setText("ai", std::optional<int64_t>(0), nullptr, false, false);
  juce::ValueTree points = s.getTree().getChildWithName(ids::FrameStyle);
  // Emptied so that the next call meets a list with no point to interpolate from.
  points.removeAllChildren(nullptr);
  // The first point sits at 0 whatever the time, with weight 1 for the first style.
  StyleWaypoint first = s.addStyleWaypoint(9'000'000, &undo());
  EXPECT_EQ(first.getTree()[ids::pos].toString(), "0");
  EXPECT_EQ(first.getTree()[ids::value].toString(), "1.000,0.000");
  // A point at time 0 over the one at 0: finite weights.
  StyleWaypoint atZero = s.addStyleWaypoint(0, &undo());
  EXPECT_EQ(atZero.getTree()[ids::value].toString(), "1.000,0.000");
  EXPECT_EQ(points.indexOf(atZero.getTree()), 1) << "equal positions insert after";
  // Drops the duplicate at index 1, which leaves the first point alone for the interpolation
  // below.
  s.removeStyleWaypoint(1, &undo(), true);

  juce::ValueTree(first.getTree()).setProperty(ids::pos, "1.000", nullptr);  // 5 M ticks
  juce::ValueTree last(ids::Value);
  last.setProperty(ids::pos, "3.000", nullptr);  // 15 M ticks
  last.setProperty(ids::value, "0.000,1.000", nullptr);
  points.appendChild(last, nullptr);
  // Between 5 M and 15 M ticks, 7.5 M is a quarter of the way: (7.5 - 5) / 10 = 0.25. The first
  // style falls from 1 to 0.750 and the second rises to 0.250.
  StyleWaypoint quarter = s.addStyleWaypoint(7'500'000, &undo());
  EXPECT_EQ(quarter.getTree()[ids::value].toString(), "0.750,0.250");
  EXPECT_EQ(points.indexOf(quarter.getTree()), 1);
  // Dragged past the last point in one move.
  quarter.setTime(18'000'000, &undo());
  EXPECT_EQ(points.indexOf(quarter.getTree()), 2);
  // Phonemes last 5 M ticks here, so 18 M is phoneme 3 plus 3 M / 5 M = 0.6.
  EXPECT_EQ(quarter.getTree()[ids::pos].toString(), "3.600");

  const juce::ValueTree clipboard = quarter.createClipboardTree();
  EXPECT_EQ(clipboard.getType(), ids::StyleContainer);
  // Weights are a bare list in style order, so the names travel with them to say which weight
  // belongs to which style.
  EXPECT_EQ(clipboard[ids::style_names].toString(), "normal,happy");

  project.processor.defaultStyleWeights = {0.3, 0.7};
  // All three points give way to one. The handle taken at the start still sees the result, so the
  // list node itself is kept and only its children change.
  s.resetStyleWaypoints(&undo());
  ASSERT_EQ(points.getNumChildren(), 1);
  EXPECT_EQ(points.getChild(0)[ids::pos].toString(), "1.000");
  EXPECT_EQ(points.getChild(0)[ids::value].toString(), "0.300,0.700");
}

}  // namespace
}  // namespace loquen::test
