// The sentence rows' shared base on a small project of the fake processor:
// binding to a target sentence (what re-targets, what is posted), the rows'
// rebuild on analysis and duration changes, the duration row's phoneme
// markers and their selection, and the play cursor's following rule.

#include <gtest/gtest.h>

#include <limits>

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "data/project_fixture.h"
#include "panels/utterance_editor/duration_editor.h"
#include "panels/utterance_editor/utterance_timeline_cursor.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen::test {
namespace {

using namespace UtteranceEditorImpl;

// Drives single rows on a fake project whose state ends give seven phonemes of 0.1 s, without a
// main editor. Edits go straight into the project's tree; the rows hear of them through their
// monitors, and rebuilds arrive later on the message loop, which is why tests pump before they
// count. The marker tests call the duration row's selection methods directly with pixel positions.
// The cursor tests stop the timer and call its callback by hand, on an owner with a known visible
// range.
constexpr int64_t notEdited = std::numeric_limits<int64_t>::min();
constexpr int64_t tenth = 2'700'000;  // 0.1 s

// Counts the calls that a row gets from its base class and does no work of its own, so each count
// is exactly the number of notifications delivered.
class CountingRow : public UtteranceTimelineComponent {
 public:
  using UtteranceTimelineComponent::UtteranceTimelineComponent;
  void rebuild() override { ++rebuilds; }
  void trackNameChanged(const Track&) override { ++trackCalls; }
  int rebuilds = 0;
  int trackCalls = 0;
};

class RowsTest : public ::testing::Test {
 protected:
  RowsTest() {
    // Seven phonemes of 0.1 s each, five states apiece.
    for (int i = 1; i <= 35; ++i) project.processor.stateEnds.push_back(i * tenth / 5);
    analyse(project.sentences[0]);
  }
  // Writes through the tree with no undo manager. A second call on the same sentence stores an
  // equal value, and a ValueTree sends no change message for that.
  static void analyse(juce::ValueTree sentence) {
    sentence.getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, "<acoustic_phrase/>", nullptr);
  }
  Utterance sentence(int index) { return Utterance(project.node(project.sentences[index])); }
  Clip audioClip() { return Clip(project.node(project.audioClip)); }

  SmallProject project;
  TestTimelineScale owner{100.0};
};

TEST_F(RowsTest, SettingTheSameSentenceAgainRetargetsOnlyTheTrackMonitorAndPostsNothing) {
  CountingRow row(nullptr, &owner);
  row.setUtterance(sentence(0));
  // ValueTree's == compares the shared node, not the contents, so this holds for this very
  // sentence and not for an equal copy.
  EXPECT_EQ(row.getTargetUtterance().getTree(), project.sentences[0]);
  EXPECT_EQ(row.getTargetSpeechTrack().getTree(), project.speech);
  row.setUtterance(sentence(0));
  // Runs the message loop so that a posted rebuild would have arrived before the counts are
  // checked for zero.
  pumpFor(30);
  EXPECT_EQ(row.rebuilds, 0);
  EXPECT_EQ(row.trackCalls, 0);
  // Both monitors still listen: a track rename and a new analysis arrive once each.
  project.speech.setProperty(ids::name, "renamed", nullptr);
  // Repeats the value the constructor already stored, so it sends nothing; the different text in
  // the next line is the one change that leads to the rebuild.
  analyse(project.sentences[0]);
  project.sentences[0].getChildWithName(ids::SynthesisData).setProperty(ids::data, "<x/>", nullptr);
  ASSERT_TRUE(pumpUntil([&] { return row.trackCalls == 1 && row.rebuilds == 1; }));
  // The wait above ends as soon as both counts are 1. Pumping on gives a duplicate notification
  // the time to show up.
  pumpFor(30);
  EXPECT_EQ(row.trackCalls, 1);
  EXPECT_EQ(row.rebuilds, 1);
}

TEST_F(RowsTest, AnAudioClipOrNoClipClearsTheTarget) {
  CountingRow row(nullptr, &owner);
  for (const Clip& clip : {audioClip(), Clip()}) {
    // Set anew in each pass, so that there is a target to clear for the empty clip as well.
    row.setUtterance(sentence(0));
    row.targetClipChanged(clip);
    EXPECT_FALSE(row.getTargetUtterance().getTree().isValid());
    EXPECT_FALSE(row.getTargetSpeechTrack().getTree().isValid());
  }
}

TEST_F(RowsTest, AMovedSentenceIsFollowedOnlyAfterTheNextSetUtterance) {
  CountingRow row(nullptr, &owner);
  row.setUtterance(sentence(1));
  juce::ValueTree other(ids::Track);
  juce::ValueTree otherClips(ids::Clips);
  other.appendChild(otherClips, nullptr);
  project.tracks.appendChild(other, nullptr);
  // A tree node can have just one parent, so the sentence leaves the old list before it joins the
  // other.
  project.speech.getChildWithName(ids::Clips).removeChild(project.sentences[1], nullptr);
  otherClips.appendChild(project.sentences[1], nullptr);
  pumpFor(30);
  EXPECT_EQ(row.getTargetSpeechTrack().getTree(), project.speech);
  // The same sentence again, yet the track is looked up anew from its present parent. Until this
  // call the row keeps the track it found the first time.
  row.setUtterance(sentence(1));
  EXPECT_EQ(row.getTargetSpeechTrack().getTree(), other);
}

TEST_F(RowsTest, DurationChangesRebuildTheRowsAndCurveChangesDoNot) {
  CountingRow row(nullptr, &owner);
  row.setUtterance(sentence(0));
  sentence(0).setTimeseriesValues(CurveKind::kPitch, {5.0, 5.1}, nullptr);
  pumpFor(50);
  EXPECT_EQ(row.rebuilds, 0);
  sentence(0).setPhonemeDurations({tenth, 2 * tenth}, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return row.rebuilds > 0; }));
}

class DurationMarkersTest : public RowsTest {
 protected:
  DurationMarkersTest() : row(nullptr, &owner) {
    // Phoneme n of unedited length starts at x = 2 + 10 n.
    row.setFixedXOffset(2);
    row.setBounds(0, 0, 200, 100);
    row.setUtterance(sentence(0));
  }
  // The position in the list is the phoneme's index. A shorter list leaves the phonemes after it
  // unedited.
  void edit(std::vector<int64_t> durations) { sentence(0).setPhonemeDurations(durations, nullptr); }
  DurationEditor row;
};

// At 100 px/s a phoneme of 0.1 s is 10 px; phoneme 0 ends at x = 12. The
// markers lie in the strip y = 77 ... 83 of the 100 px row.
TEST_F(DurationMarkersTest, APointInTheStripSelectsTheEditedPhonemeThere) {
  // Entries marked notEdited keep their 0.1 s from the state ends. The 0.2 s of phoneme 2 move the
  // later ones 10 px to the right, so phoneme 5 starts at 62 instead of 52.
  edit({notEdited, notEdited, 2 * tenth, notEdited, notEdited, tenth});
  // Phoneme 2 spans x 22 ... 41, phoneme 5 x 62 ... 71.
  EXPECT_FALSE(row.selectItemsAt({30, 76}));
  EXPECT_TRUE(row.selectItemsAt({22, 77}));
  EXPECT_EQ(row.selectedPhonemes, (std::set<size_t>{2}));
  EXPECT_FALSE(row.selectItemsAt({42, 80}));  // right edge exclusive; phoneme 3 is not edited
  EXPECT_FALSE(row.selectItemsAt({30, 84}));  // bottom edge exclusive
  EXPECT_FALSE(row.selectItemsAt({30, 80}));  // already selected: nothing added
  EXPECT_TRUE(row.selectItemsAt({65, 83}));
  EXPECT_EQ(row.selectedPhonemes, (std::set<size_t>{2, 5}));
  row.clearSelection();
  EXPECT_TRUE(row.selectedPhonemes.empty());
}

TEST_F(DurationMarkersTest, AStrokeSelectsEveryMarkerItCrosses) {
  edit({notEdited, notEdited, 2 * tenth, notEdited, notEdited, tenth});
  // Runs inside the strip across phonemes 2 to 5; 3 and 4 are not edited and so have no marker to
  // select.
  row.selectItemsInArea({{20.0f, 78.0f}, {70.0f, 82.0f}});
  EXPECT_EQ(row.selectedPhonemes, (std::set<size_t>{2, 5}));
  row.clearSelection();
  // Spans the x of both markers but at y = 50, above the strip that starts at 77.
  row.selectItemsInArea({{0.0f, 50.0f}, {190.0f, 50.0f}});
  EXPECT_TRUE(row.selectedPhonemes.empty());
}

TEST_F(DurationMarkersTest, OnlyPhonemeZeroEditedOffersNoMarker) {
  edit({tenth});
  // Steps of 3 px hit a marker 10 px wide at least three times, so none can slip between the
  // probes.
  for (int x = 0; x < 200; x += 3) EXPECT_FALSE(row.selectItemsAt({x, 80})) << x;
}

TEST_F(DurationMarkersTest, ResetClearsExactlyTheSelectedEntries) {
  edit({tenth, tenth, 2 * tenth, tenth, -1, tenth});
  ASSERT_TRUE(row.selectItemsAt({25, 80}));
  // The -1 gives phoneme 4 no width, so phoneme 5 starts at 52 and x = 55 lies on it.
  ASSERT_TRUE(row.selectItemsAt({55, 80}));
  ASSERT_EQ(row.selectedPhonemes, (std::set<size_t>{2, 5}));
  row.resetSelectedPhonemeDurations();
  // Entry 2 goes back to notEdited in its place, because later entries still need their index.
  // Entry 5 was the last, so the list gets shorter instead. The -1 is a stored value and stays.
  EXPECT_EQ(sentence(0).getEditedPhonemeDurations(),
            (std::vector<int64_t>{tenth, tenth, notEdited, tenth, -1}));
  EXPECT_TRUE(row.selectedPhonemes.empty());
}

TEST_F(DurationMarkersTest, NoTargetNoMarkers) {
  edit({tenth, tenth, tenth});
  // With the sentence still set, x = 15 would hit phoneme 1, which spans 12 to 21.
  row.setUtterance(Utterance());
  EXPECT_FALSE(row.selectItemsAt({15, 80}));
}

// A cursor whose play head a test sets.
class CannedCursor : public TimelineCursorBase {
 public:
  using TimelineCursorBase::TimelineCursorBase;
  std::optional<juce::AudioPlayHead::PositionInfo> getPlayPosition() override { return position; }
  void place(double seconds, bool playing) {
    juce::AudioPlayHead::PositionInfo info;
    info.setTimeInSeconds(seconds);
    info.setIsPlaying(playing);
    position = info;
  }
  std::optional<juce::AudioPlayHead::PositionInfo> position;
};

// Notes each requested start and moves the visible range there with its length unchanged, so the
// next timer callback starts from the view that the last one asked for.
class FollowingOwner : public TestTimelineScale {
 public:
  using TestTimelineScale::TestTimelineScale;
  void setVisibleTimeStart(juce::int64 start, juce::NotificationType) override {
    starts.push_back(start);
    visible = {start, start + visible.getLength()};
  }
  std::vector<juce::int64> starts;
};

TEST(PlayCursor, KeepsAPlayingPositionInView) {
  FollowingOwner owner(100.0);
  owner.visible = {seconds(10.0), seconds(18.0)};  // 8 s at 100 px/s: 800 px
  CannedCursor cursor(&owner);
  // Without the timer the callbacks below are the only ones, and the number of starts is exact.
  cursor.stopTimer();
  cursor.setBounds(0, 0, 800, 50);

  // 16 s is x = 600, and the limit is 7/8 of 800 px = 700.
  cursor.place(16.0, true);  // inside the first 7/8
  cursor.timerCallback();
  EXPECT_TRUE(owner.starts.empty());
  // Now x = 750, beyond 700. The new start is 17.5 - 7 = 10.5 s, which puts the position at 7/8 of
  // the width.
  cursor.place(17.5, true);  // beyond 7/8 of the width: 7 s before it
  cursor.timerCallback();
  ASSERT_EQ(owner.starts.size(), 1u);
  EXPECT_EQ(owner.starts.back(), seconds(10.5));
  cursor.place(3.0, true);  // left of the view: the view starts there
  cursor.timerCallback();
  EXPECT_EQ(owner.starts.back(), seconds(3.0));
  // 30 s lies outside the view of 3 to 11 s, so only the stopped state keeps the cursor from
  // moving it.
  cursor.place(30.0, false);  // stopped: the view stays
  cursor.timerCallback();
  EXPECT_EQ(owner.starts.size(), 2u);
}

TEST(PlayCursor, AStoppedPlayerStillShowsTheLine) {
  TestTimelineScale owner(100.0);
  owner.visible = {0, seconds(4.0)};
  CannedCursor cursor(&owner);
  cursor.stopTimer();
  cursor.setXOffset(2);
  cursor.setBounds(0, 0, 400, 20);
  cursor.place(1.0, false);
  // Cleared to transparent on creation, so alpha 0 means that nothing was painted there.
  juce::Image image(juce::Image::ARGB, 400, 20, true);
  {
    juce::Graphics g(image);
    cursor.paintEntireComponent(g, false);
  }
  // 1 s at 100 px/s plus the offset of 2 gives x = 102; the pixel to its left must stay empty.
  EXPECT_EQ(image.getPixelAt(102, 10), juce::Colours::white);
  EXPECT_EQ(image.getPixelAt(101, 10).getAlpha(), 0);
  cursor.place(5.0, false);  // outside the visible range: nothing
  image.clear(image.getBounds());
  {
    juce::Graphics g(image);
    cursor.paintEntireComponent(g, false);
  }
  EXPECT_EQ(image.getPixelAt(2 + 500, 10).getAlpha(), 0);
}

}  // namespace
}  // namespace loquen::test
