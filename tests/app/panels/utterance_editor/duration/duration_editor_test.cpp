// The duration row on the real processor with the synthetic test voice:
// drags through peer mouse events store the durations the synthesis
// realised, the Ctrl and syllable variants, the limits of a drag, resets by
// key, double-click and eraser sweep, press-and-hold, routing, and
// snapshots of an edited sentence in both themes.

#include <gtest/gtest.h>

#include <numeric>

#include "app/processor/synthesis_fixture.h"
#include "../fixed_time_scale.h"
#include "app/support/gui_drivers.h"
#include "editor/loquen_processor_editor.h"
#include "panels/utterance_editor/duration_editor.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

using UtteranceEditorImpl::DurationEditor;

constexpr int64_t kFrame = 135'000;  // 5 ms
constexpr int kRowHeight = 120;

using FixedScale = FixedTimeScale;  // 500 pixels a second

// Running sums: durations {100, 10, 20} give ends {100, 110, 130}, and an empty list gives an
// empty one. Bar k belongs to ends[k + 1], because phoneme 0, the leading silence, has no bar at
// its end.
std::vector<int64_t> endsOf(const std::vector<int64_t>& durations) {
  std::vector<int64_t> ends(durations.size());
  std::partial_sum(durations.begin(), durations.end(), ends.begin());
  return ends;
}

class DurationEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here also skips the test body, but TearDown still runs. It then resets null pointers,
    // which does nothing.
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    const auto track = addSpeechTrack(*processor, "T", utf8Texts({"今日は晴れ"}));
    // The node refers to the track's first clip in the live project tree, so the tests read back
    // through it what the row has stored.
    sentence = Utterance(DataNode::fromTree(processor.get(), track.getChildWithName(ids::Clips).getChild(0),
                                            ids::Utterance, &processor->getProjectLock()));
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    row = std::make_unique<DurationEditor>(editor.get(), &scale);
    host.setSize(900, kRowHeight);
    host.addAndMakeVisible(*row);
    row->setBounds(host.getLocalBounds());
    row->setUtterance(sentence);
    row->rebuild();
    window = std::make_unique<WindowHost>(host);
    // The unedited durations, both silences included, are the baseline each test compares with.
    // The undo history is cleared last, so that undoSteps() counts only what a test does and not
    // the setup.
    timing = sentence.getPhonemeTiming(CurveKind::kPhonemeDurations);
    undo().clearUndoHistory();
  }
  void TearDown() override {
    // Users go before what they use: the window shows the host, the row was given the editor's
    // pointer, and the editor was given the processor.
    window.reset();
    row.reset();
    editor.reset();
    processor.reset();
  }
  juce::UndoManager& undo() { return processor->getUndoManager(); }
  // The stored edited duration of phoneme p (the list may end before it).
  int64_t editedAt(size_t p) {
    // A phoneme past the end of the list counts as unset, so a short list and one filled with
    // kUnsetTicks read the same.
    const auto edited = sentence.getEditedPhonemeDurations();
    return p < edited.size() ? edited[p] : kUnsetTicks;
  }
  int undoSteps() { return undo().getUndoDescriptions().size(); }
  // Bar k is the boundary that ends phoneme k + 1. The at() call throws on a bad index instead of
  // reading past the bars.
  DurationEditor::PhonemeBoundaryBar& bar(size_t k) { return *row->getPhonemeBars().at(k); }
  // A point of the row on bar k's handle.
  juce::Point<float> onHandle(size_t k) {
    // Ten pixels above the bottom edge, in the strip of the phoneme handles. A press near the top
    // of the row, as at y = 10, meets the full-height syllable line instead.
    return {static_cast<float>(bar(k).getBounds().getCentreX()), static_cast<float>(kRowHeight - 10)};
  }
  size_t firstBarInsideASyllable() {
    for (size_t k = 0; k < row->getPhonemeBars().size(); ++k)
      if (!bar(k).endsSyllable) return k;
    // Bar 0 is also the answer when no syllable has two phonemes. A caller that depends on an
    // inner bar must check for that, as the syllable drag test does.
    return 0;
  }
  // Presses on bar k's handle, drags `dx` pixels in two steps and releases.
  void dragHandle(size_t k, float dx, juce::ModifierKeys keys = {},
                  juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier) {
    // Taken once before the press, because the bar moves during the drag and a later onHandle(k)
    // would give another point.
    const auto start = onHandle(k);
    // Events read the keyboard's modifiers from the system state.
    ScopedModifiers held(keys);
    mouse.keys = keys;
    mouse.press(*row, start, button);
    mouse.drag(*row, start + juce::Point<float>(dx / 2, 0));
    mouse.drag(*row, start + juce::Point<float>(dx, 0));
    mouse.release(*row, start + juce::Point<float>(dx, 0));
    // The driver is shared by the whole test, so keys left set here would also apply to the next
    // gesture.
    mouse.keys = {};
    // Lets queued messages run, so that the caller sees the row and the sentence after the release
    // has been handled.
    pumpFor(20);
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  Utterance sentence;
  FixedScale scale;
  // A plain parent that the row fills completely, so host and row coordinates are the same.
  juce::Component host;
  std::unique_ptr<DurationEditor> row;
  std::unique_ptr<WindowHost> window;
  std::vector<int64_t> timing;
  MouseDriver mouse;
};

TEST_F(DurationEditorTest, BarsStandAtThePhonemeEndsWithSyllableLinesBehind) {
  ASSERT_GE(timing.size(), 4u);
  const auto& names = row->getPhonemeNames();
  ASSERT_EQ(names.size(), timing.size());
  EXPECT_EQ(names.front(), "sil");
  EXPECT_EQ(names.back(), "sil");
  // One bar fewer than phonemes, as the leading silence has none: with four phonemes, bars 0 to 2
  // end phonemes 1 to 3.
  ASSERT_EQ(row->getPhonemeBars().size(), timing.size() - 1);
  const auto ends = endsOf(timing);
  size_t lines = 0;
  for (size_t k = 0; k < row->getPhonemeBars().size(); ++k) {
    EXPECT_EQ(bar(k).getBounds().getCentreX(), row->timeToX(ends[k + 1])) << k;
    EXPECT_EQ(bar(k).getBoundaryTime(), ends[k + 1]);
    if (bar(k).endsSyllable) {
      ++lines;
      ASSERT_NE(bar(k).syllableBar, nullptr);
      EXPECT_EQ(bar(k).syllableBar->getBounds(), bar(k).getBounds().withY(0).withHeight(kRowHeight));
      // Behind every phoneme handle.
      EXPECT_LT(row->getIndexOfChildComponent(bar(k).syllableBar), row->getIndexOfChildComponent(&bar(0)));
    }
  }
  // Equal counts show that no syllable line exists without a bar that ends its syllable.
  EXPECT_EQ(row->getSyllableBars().size(), lines);
  EXPECT_TRUE(bar(row->getPhonemeBars().size() - 1).endsSyllable);
  EXPECT_EQ(row->getResetName(true), "Reset Mora Duration");
  EXPECT_EQ(row->getResetName(false), "Reset Phoneme Duration");

  // The same markup again reuses the bars.
  auto* first = &bar(0);
  // Compared by address: a rebuild with unchanged markup must keep the bar objects themselves, not
  // make equal new ones.
  row->rebuild();
  EXPECT_EQ(&bar(0), first);
}

TEST_F(DurationEditorTest, AHandleDragStoresTheRealisedDurationAndMovesLaterBoundaries) {
  const size_t k = 2, p = k + 1;
  dragHandle(k, 10.0f);
  const auto edited = sentence.getEditedPhonemeDurations();
  const auto realised = sentence.getPhonemeTiming(CurveKind::kPhonemeDurations);
  ASSERT_GT(edited.size(), p);
  EXPECT_EQ(undo().getUndoDescription(), "Change Duration");
  EXPECT_EQ(undoSteps(), 1);
  // +10 px at 500 px/s is 0.02 s, 540,000 ticks, as whole frames.
  EXPECT_EQ(edited[p], realised[p]);
  EXPECT_EQ(edited[p] % kFrame, 0);
  // Half a frame is 67,500 ticks or 1.25 px, which leaves room for rounding to whole frames but
  // not for a result one frame off.
  EXPECT_NEAR(static_cast<double>(edited[p]), static_cast<double>(timing[p] + 540'000), kFrame / 2.0);
  const auto delta = realised[p] - timing[p];
  const auto oldEnds = endsOf(timing), newEnds = endsOf(realised);
  // The same shift at each boundary from p on means that the later phonemes keep their lengths and
  // only their positions change.
  for (size_t j = p; j < timing.size(); ++j) EXPECT_EQ(newEnds[j], oldEnds[j] + delta) << j;
  for (size_t j = 0; j < edited.size(); ++j) {
    if (j != p) EXPECT_EQ(edited[j], kUnsetTicks) << j;
  }
  // The row follows the stored change.
  EXPECT_EQ(bar(k).getBoundaryTime(), newEnds[p]);

  undo().undo();
  EXPECT_EQ(sentence.getPhonemeTiming(CurveKind::kPhonemeDurations), timing);
  // Holds whether the undo empties the list or leaves unset entries in it.
  for (const auto value : sentence.getEditedPhonemeDurations()) EXPECT_EQ(value, kUnsetTicks);
}

TEST_F(DurationEditorTest, CtrlKeepsTheNextBoundaryAndTheHandleStopsAtThePreviousOne) {
  const size_t k = 2, p = k + 1;
  dragHandle(k, 10.0f, juce::ModifierKeys::ctrlModifier);
  const auto edited = sentence.getEditedPhonemeDurations();
  const auto realised = sentence.getPhonemeTiming(CurveKind::kPhonemeDurations);
  // With Ctrl the next phoneme is stored as well, so the list must reach p + 1 before it is
  // indexed below.
  ASSERT_GT(edited.size(), p + 1);
  EXPECT_GT(edited[p], timing[p]);
  EXPECT_LT(edited[p + 1], timing[p + 1]);
  EXPECT_EQ(edited[p + 1], realised[p + 1]);
  // What phoneme p gains, phoneme p + 1 loses, so their sum and the boundary after both stay where
  // they were.
  EXPECT_EQ(endsOf(realised)[p + 1], endsOf(timing)[p + 1]);
  undo().undo();

  // Far to the left: the handle stays on the previous boundary while dragged.
  const auto start = onHandle(k);
  // No Ctrl this time. The 300 px are 0.6 s on this scale, meant to be far more than the phoneme's
  // own length.
  mouse.press(*row, start);
  mouse.drag(*row, start - juce::Point<float>(300, 0));
  EXPECT_TRUE(bar(k).isHighlighted());
  EXPECT_EQ(bar(k).getBounds().getCentreX(), bar(k - 1).getBounds().getCentreX());
  // While it is dragged the bar has a pixel position but no boundary time.
  EXPECT_FALSE(bar(k).getBoundaryTime().has_value());
  mouse.release(*row, start - juce::Point<float>(300, 0));
  pumpFor(20);
  EXPECT_FALSE(bar(k).isHighlighted());
  EXPECT_GE(editedAt(p), 0);
}

TEST_F(DurationEditorTest, ARightButtonDragChangesNothing) {
  dragHandle(2, 10.0f, {}, juce::ModifierKeys::rightButtonModifier);
  // The menu of the right-button release is dismissed unused.
  juce::PopupMenu::dismissAllActiveMenus();
  pumpFor(20);
  EXPECT_EQ(undoSteps(), 0);
  for (const auto value : sentence.getEditedPhonemeDurations()) EXPECT_EQ(value, kUnsetTicks);
}

TEST_F(DurationEditorTest, ASyllableDragLeavesNoAutomaticEntryAndGivesTheSyllableItsLength) {
  // All bars before the first inner one end syllables, so inner + 1 is the first phoneme of its
  // syllable, and the loop below finds the bar that ends the same syllable.
  const size_t inner = firstBarInsideASyllable();
  size_t k = inner;
  while (!bar(k).endsSyllable) ++k;
  ASSERT_LT(inner, k) << "the test sentence has a syllable of two phonemes";
  auto& line = *bar(k).syllableBar;
  const juce::Point<float> start{static_cast<float>(line.getBounds().getCentreX()), 10.0f};
  mouse.press(*row, start);
  mouse.drag(*row, start + juce::Point<float>(20, 0));
  // The inner cell boundary is drawn in proportion while the handle stays.
  EXPECT_TRUE(line.isHighlighted());
  // The drawn boundary and the handle are separate: getBoundaryX gives the preview position, while
  // the bar's bounds wait for the release.
  EXPECT_GT(row->getBoundaryX(inner), bar(inner).getBounds().getCentreX());
  mouse.release(*row, start + juce::Point<float>(20, 0));
  pumpFor(20);
  EXPECT_EQ(undo().getUndoDescription(), "Change Duration");
  const auto edited = sentence.getEditedPhonemeDurations();
  const auto realised = sentence.getPhonemeTiming(CurveKind::kPhonemeDurations);
  int64_t oldLength = 0, newLength = 0;
  // Covers every phoneme of the syllable, inner + 1 to k + 1. An inner entry left at -1, the
  // automatic mark, would differ from the realised duration and fail here.
  for (size_t j = inner + 1; j <= k + 1; ++j) {
    EXPECT_EQ(edited.at(j), realised[j]) << j;
    oldLength += timing[j];
    newLength += realised[j];
  }
  // 20 px are 0.04 s or 1,080,000 ticks. The tolerance is a whole frame for the syllable's total.
  EXPECT_NEAR(static_cast<double>(newLength), static_cast<double>(oldLength + 1'080'000), kFrame);
}

TEST_F(DurationEditorTest, ResetsByKeyDoubleClickAndMenuRules) {
  const size_t k = 2, p = k + 1;
  EXPECT_FALSE(row->canResetDurations(k, false));
  row->resetDurations(k, false);
  EXPECT_EQ(undoSteps(), 0);  // nothing to reset: no step

  dragHandle(k, 10.0f);
  EXPECT_TRUE(row->canResetDurations(k, false));
  // The key press names no bar, so the focus tells the row which phoneme to reset.
  bar(k).grabKeyboardFocus();
  KeyDriver keys(*row);
  EXPECT_TRUE(keys.press(juce::KeyPress(juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0)));
  EXPECT_EQ(undo().getUndoDescription(), "Reset Phoneme Duration");
  EXPECT_EQ(editedAt(p), kUnsetTicks);
  EXPECT_EQ(sentence.getPhonemeTiming(CurveKind::kPhonemeDurations), timing);

  // The key has removed the first edit, so the double-click needs a new one to reset.
  dragHandle(k, 10.0f);
  // The driver keeps its clicks apart; the row hears a bar's double-click.
  row->mouseDoubleClick(makeMouseEvent(bar(k), {3, 10}, juce::ModifierKeys::leftButtonModifier));
  EXPECT_EQ(undo().getUndoDescription(), "Reset Phoneme Duration");
  EXPECT_EQ(editedAt(p), kUnsetTicks);
}

TEST_F(DurationEditorTest, AnEraserSweepResetsTheMarksItCrossesInOneStep) {
  auto edited = sentence.getEditedPhonemeDurations();
  edited.resize(timing.size(), kUnsetTicks);
  // The edits equal the automatic durations, so no boundary moves and the positions computed from
  // timing below stay right. They are stored without an undo manager, which leaves the sweep as
  // the only undo step.
  for (const size_t p : {1u, 2u, 3u}) edited[p] = timing[p];
  sentence.setPhonemeDurations(edited, nullptr);
  pumpFor(20);
  row->setTool(5);
  const float y = kRowHeight - 22.0f;
  const auto ends = endsOf(timing);
  // One pixel past the end of the leading silence, just inside phoneme 1. The sweep ends in the
  // middle of phoneme 3, between ends[2] and ends[3], so it touches phonemes 1, 2 and 3.
  const juce::Point<float> from{static_cast<float>(row->timeToX(ends[0]) + 1), y};
  const juce::Point<float> to{static_cast<float>(row->timeToX((ends[2] + ends[3]) / 2)), y};
  mouse.press(*row, from);
  mouse.drag(*row, to);
  // The set fills during the sweep. The release resets its phonemes and empties it.
  EXPECT_EQ(row->selectedPhonemes, (std::set<size_t>{1, 2, 3}));
  mouse.release(*row, to);
  pumpFor(20);
  EXPECT_TRUE(row->selectedPhonemes.empty());
  EXPECT_EQ(undo().getUndoDescription(), "Reset Phoneme Duration");
  EXPECT_EQ(undoSteps(), 1);
  for (const size_t p : {1u, 2u, 3u}) EXPECT_EQ(editedAt(p), kUnsetTicks);
}

TEST_F(DurationEditorTest, HoldingStillStartsTheDrag) {
  const auto handle = onHandle(2);
  mouse.press(*row, handle);
  EXPECT_TRUE(row->isTimerRunning());
  EXPECT_EQ(row->getTimerInterval(), DurationEditor::holdMilliseconds);
  // The press alone starts no drag, only the timer.
  EXPECT_FALSE(bar(2).isHighlighted());
  // Called directly instead of waiting for the real timer. The highlight may arrive through the
  // message loop, hence the wait below.
  row->timerCallback();  // the 500 ms tick
  pumpUntil([&] { return bar(2).isHighlighted(); }, 2000);
  EXPECT_TRUE(bar(2).isHighlighted());
  EXPECT_TRUE(row->isDragging());
  EXPECT_FALSE(row->isTimerRunning());
  mouse.release(*row, handle);
  pumpFor(20);
  EXPECT_FALSE(row->isDragging());
}

TEST_F(DurationEditorTest, Routing) {
  const juce::ModifierKeys none, ctrl(juce::ModifierKeys::ctrlModifier), shift(juce::ModifierKeys::shiftModifier);
  const auto handle = onHandle(2).roundToInt();
  // Above the strip, halfway between two handles: off every line.
  const juce::Point<int> empty{(bar(1).getBounds().getCentreX() + bar(2).getBounds().getCentreX()) / 2, 5};
  // Same x as the empty point, so only the height tells the two apart.
  const juce::Point<int> strip{empty.x, kRowHeight - 5};
  row->setTool(3);
  // With tool 3 a handle gives 2 unless Shift is held. Ctrl gives 2 between the handles too, but
  // only down in the strip.
  EXPECT_EQ(row->getMouseRouting(handle, none), 2);
  EXPECT_EQ(row->getMouseRouting(handle, shift), 0);
  EXPECT_EQ(row->getMouseRouting(empty, none), 0);
  EXPECT_EQ(row->getMouseRouting(strip, ctrl), 2);
  EXPECT_EQ(row->getMouseRouting(empty, ctrl), 0);
  row->setTool(5);
  // With tool 5 the strip gives 2 without Ctrl.
  EXPECT_EQ(row->getMouseRouting(strip, none), 2);
  EXPECT_EQ(row->getMouseRouting({-5, -5}, none), 0);
}

TEST_F(DurationEditorTest, SnapshotsOfAnEditedSentenceInBothThemes) {
  // Edits phonemes 3 and 5. The second drag reads its handle's position after the first has moved
  // the later bars.
  dragHandle(2, 12.0f);
  dragHandle(4, -6.0f);
  for (const bool dark : {true, false}) {
    LoquenLookAndFeel lookAndFeel;
    lookAndFeel.setDarkMode(dark);
    host.setLookAndFeel(&lookAndFeel);
    // A syllable drag in progress: the preview cells and the highlighted line.
    size_t k = firstBarInsideASyllable();
    while (!bar(k).endsSyllable) ++k;
    const juce::Point<float> start{static_cast<float>(bar(k).getBounds().getCentreX()), 10.0f};
    mouse.press(*row, start);
    mouse.drag(*row, start + juce::Point<float>(25, 0));
    // Written with the button still down, as the release would end the preview.
    const auto file = writeSnapshot(host, dark ? "duration-dark" : "duration-light", "utterance_editor");
    EXPECT_GT(file.getSize(), 0);
    const auto image = host.createComponentSnapshot(host.getLocalBounds());
    // The mark of the edited phoneme 3 sits at the top of its cell.
    const int markX = (bar(1).getBounds().getCentreX() + bar(2).getBounds().getCentreX()) / 2;
    // The expected colour comes from the theme in use, so one check serves both passes.
    EXPECT_EQ(image.getPixelAt(markX, kRowHeight - 20).getARGB(), lookAndFeel.findColour(1069).getARGB());
    mouse.release(*row, start + juce::Point<float>(25, 0));
    pumpFor(20);
    // Takes back only the syllable drag. The two handle edits remain, so the second theme draws
    // the same sentence.
    undo().undo();
    // The row follows the undone change by itself.
    pumpUntil([&] { return bar(k).getBounds().getCentreX() == static_cast<int>(start.x); }, 2000);
    // Checked again, since the wait above may also end by running out of time.
    EXPECT_EQ(bar(k).getBounds().getCentreX(), static_cast<int>(start.x));
    // The look and feel lives for one pass of the loop and must be detached before it is
    // destroyed.
    host.setLookAndFeel(nullptr);
  }
}

}  // namespace
}  // namespace loquen::test

namespace loquen::test {
namespace {

// A voice whose file does not match the catalogue's digest gives no timing:
// the bars are made from the markup but never placed, and a press and
// release on the row stores nothing.
TEST(DurationEditorWithoutVoice, AnUnreadyVoiceLeavesAnEmptyStrip) {
  if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  LoquenProcessor processor(&config, &commands);
  installTestVoice(processor, "00000000000000000000000000000000");
  const auto track = addSpeechTrack(processor, "T", utf8Texts({"今日は晴れ"}));
  const Utterance sentence(DataNode::fromTree(&processor, track.getChildWithName(ids::Clips).getChild(0),
                                              ids::Utterance, &processor.getProjectLock()));
  LoquenProcessorEditor editor(processor);
  FixedScale scale;
  juce::Component host;
  host.setSize(900, kRowHeight);
  DurationEditor row(&editor, &scale);
  // The row is declared after the host and the window after both, so they are destroyed in the
  // same order as in the fixture's TearDown.
  host.addAndMakeVisible(row);
  row.setBounds(host.getLocalBounds());
  row.setUtterance(sentence);
  row.rebuild();
  ASSERT_TRUE(sentence.getPhonemeTiming(CurveKind::kPhonemeDurations).empty());
  // Without this check the loop below would also pass with no bars at all.
  ASSERT_FALSE(row.getPhonemeBars().empty());
  for (const auto& bar : row.getPhonemeBars()) EXPECT_TRUE(bar->getBounds().isEmpty());
  WindowHost window(host);
  MouseDriver mouse;
  // The same height and motion as a handle drag, 20 px in the strip, but no placed bar is there to
  // be caught.
  mouse.press(row, {100, kRowHeight - 10});
  mouse.drag(row, {120, kRowHeight - 10});
  mouse.release(row, {120, kRowHeight - 10});
  pumpFor(20);
  EXPECT_TRUE(sentence.getEditedPhonemeDurations().empty());
  // The history was not cleared in this test, so neither the setup nor the gesture may have left a
  // step.
  EXPECT_FALSE(processor.getUndoManager().canUndo());
}

}  // namespace
}  // namespace loquen::test
