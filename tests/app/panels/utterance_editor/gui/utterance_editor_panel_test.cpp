// The sentence editor panel inside a real editor (installed through the
// panel maker): the content extent for the bound sentence, the play range
// and the sentence player, tabs, tools and tooltips, the wheel rules of the
// two scroll bars, the time under the pointer in the status bar, the
// language rows, and a press that reduces the clip selection.

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "editor/command_ids.h"
#include "editor/panel_factories.h"
#include "panels/utterance_editor/utterance_editor_panel.h"
#include "ui/editor_status_bar.h"
#include "ui/loquen_look_and_feel.h"

#include <cmath>
#include <limits>

namespace loquen::test {
namespace {

// Sentence times are counted in ticks, 27,000,000 to the second, while the panel's scale is in
// pixels per tick. getScale() * kTicks is therefore pixels per second, and 0.5 * kTicks is half a
// second.
constexpr double kTicks = 27'000'000.0;

class PanelTest : public EditorFixture {
 protected:
  // The factory is a shared hook that is read when an editor builds its panels, so it has to be
  // set before the base SetUp and is cleared straight after, or it would stay in force for later
  // editors. The 48 kHz rate is what the expected sample positions of the player tests are worked
  // out from.
  void SetUp() override {
    getPanelFactories().utteranceEditorPanel = [](LoquenProcessorEditor& e) {
      return std::make_unique<UtteranceEditorPanel>(e);
    };
    EditorFixture::SetUp();
    getPanelFactories().utteranceEditorPanel = nullptr;
    ASSERT_TRUE(processor->setPlaybackSampleRate(48000.0));
    track = addSpeechTrack(3);
    pumpFor(20);
  }
  void TearDown() override {
    // A detached panel still sits in host. It is taken out first because panel() goes through the
    // editor, which has to be there for the call.
    if (panel().getParentComponent() == &host) host.removeChildComponent(&panel());
    EditorFixture::TearDown();
  }
  // Out of the editor's layout, in a plain parent of 1,000 x 300.
  void detach() {
    // The editor listens to the panel as a component. Without this line the move and the new
    // bounds below would still be reported to it. The editor goes on returning the panel from
    // getUtteranceEditorPanel(), so select() works the same after detaching.
    panel().removeComponentListener(editor.get());
    editor->removeChildComponent(&panel());
    host.setSize(1000, 300);
    host.addAndMakeVisible(panel());
    panel().setBounds(0, 0, 1000, 300);
  }
  UtteranceEditorPanel& panel() { return *dynamic_cast<UtteranceEditorPanel*>(editor->getUtteranceEditorPanel()); }
  UtteranceEditor& sentenceEditor() { return panel().getUtteranceEditor(); }
  // Gives sentence `index` phonemes of these lengths (seconds).
  Clip withLength(int index, const juce::String& seconds) {
    // The string holds one length per phoneme, so "0.5,1.0,0.5" makes three phonemes and a
    // sentence of 2.0 s. The write passes no undo manager and so leaves no step in the history. A
    // ValueTree is a handle to shared data, which is why the returned clip already sees the new
    // lengths.
    const Clip clip = sentence(track, index);
    juce::ValueTree tree = clip.getTree();
    juce::ValueTree durations = tree.getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr);
    durations.setProperty(ids::values, seconds, nullptr);
    return clip;
  }
  // The order of the vector matters: the panel binds to the first clip. The short pump lets queued
  // messages arrive before the test looks at the result.
  void select(const std::vector<Clip>& clips) {
    editor->setSelectedClips(clips);
    pumpFor(20);
  }
  // The player's range is in samples. No range comes back as an empty one, so a test that must
  // tell the two apart asks the player's has_value() itself.
  juce::Range<double> playerRange() {
    const auto range = editor->getSentencePlayer().getPlayRange();
    return range ? juce::Range<double>(static_cast<double>(range->getStart()), static_cast<double>(range->getEnd()))
                 : juce::Range<double>();
  }

  SpeechTrack track;
  juce::Component host;
};

TEST_F(PanelTest, IsTheEditorsSentencePanelOnTabZeroWithTheSelectionTool) {
  ASSERT_NE(dynamic_cast<UtteranceEditorPanel*>(editor->getUtteranceEditorPanel()), nullptr);
  EXPECT_EQ(panel().getCurrentTab(), 0);
  EXPECT_EQ(panel().getCurrentTool(), 0);
  EXPECT_DOUBLE_EQ(panel().getScale() * kTicks, 500.0);
  EXPECT_FALSE(panel().getVerticalScaleSlider().isVisible());
  EXPECT_FALSE(panel().getVerticalScrollBar().isVisible());
}

TEST_F(PanelTest, AnAudioClipFirstClearsEverySentenceComponentsTarget) {
  const Clip spoken = withLength(0, "0.5");
  const Clip audio = addAudioTrackWithClip().getClip(0);
  select({spoken});
  auto& rows = sentenceEditor();
  std::vector<UtteranceEditorImpl::UtteranceTimelineComponent*> all{
      &rows.getWaveformBackground(), &rows.getEnPronEditor(), &rows.getDurationEditor(), &rows.getEnAccentEditor(),
      &rows.getJaAccentEditor(),     &rows.getStyleEditor(),  &rows.getPitchEditor()};
  // Comparing two ValueTrees with == asks whether they are the same node, not whether their
  // contents match, so this proves that the row is bound to this very sentence.
  for (auto* row : all) EXPECT_EQ(row->getTargetUtterance().getTree(), spoken.getTree());
  EXPECT_EQ(rows.getPitchEditor().getEditorComponent().getTargetUtterance().getTree(), spoken.getTree());
  // The sentence is still selected, but second. The audio clip in front decides, and each row has
  // to let go of the sentence it held.
  select({audio, spoken});
  EXPECT_FALSE(panel().getTargetUtterance().getTree().isValid());
  EXPECT_FALSE(rows.getTargetUtterance().getTree().isValid());
  for (auto* row : all) EXPECT_FALSE(row->getTargetUtterance().getTree().isValid());
  EXPECT_FALSE(rows.getPitchEditor().getEditorComponent().getTargetUtterance().getTree().isValid());
}

TEST_F(PanelTest, ResettingSelectedDurationsIsOneNamedStep) {
  const Clip clip = withLength(0, "0.1,0.1,0.1,0.1,0.1,0.1,0.1");
  select({clip});
  const Utterance sentence = *clip.asUtterance();
  constexpr int64_t tenth = 2'700'000;
  // The starting durations are written without undo and the history is cleared, so that whatever
  // can be undone later comes from the reset alone.
  sentence.setPhonemeDurations({tenth, tenth, tenth, tenth, tenth, tenth, tenth}, nullptr);
  undo().clearUndoHistory();
  auto& durations = sentenceEditor().getDurationEditor();
  // The sentence has seven phonemes, numbered 0 to 6. Index 40 lies outside them and must be
  // passed over without harm, while 2 and 5 are reset.
  durations.selectedPhonemes = {2, 5, 40};
  durations.resetSelectedPhonemeDurations();
  // The smallest int64 marks a phoneme that has no edited duration.
  constexpr int64_t unset = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(sentence.getEditedPhonemeDurations(), (std::vector<int64_t>{tenth, tenth, unset, tenth, tenth, unset, tenth}));
  EXPECT_TRUE(durations.selectedPhonemes.empty());
  EXPECT_EQ(undo().getUndoDescription(), "Reset Phoneme Duration");
  // A single undo brings back both phonemes, and nothing is left to undo after it: the reset is
  // one transaction, not one for each phoneme.
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(sentence.getEditedPhonemeDurations(), (std::vector<int64_t>(7, tenth)));
  EXPECT_FALSE(undo().canUndo());
}

TEST_F(PanelTest, AVoiceChangeOrAMoveToAnotherTrackRebuildsEveryRow) {
  const Clip clip = withLength(0, "0.5");
  select({clip});
  auto& wave = sentenceEditor().getWaveformBackground();
  // The waveform's reload count serves as the sign that the rows were rebuilt. It is compared with
  // an earlier reading, since binding the sentence may already have raised it.
  int reloads = wave.getReloadCount();
  juce::ValueTree trackTree = track.getTree();
  trackTree.getOrCreateChildWithName(ids::Voice, nullptr).setProperty(ids::name, "other.voice", nullptr);
  ASSERT_TRUE(pumpUntil([&] { return wave.getReloadCount() > reloads; }));

  const SpeechTrack other = addSpeechTrack(1);
  pumpFor(30);
  // Read again after the pump, so that a late reload from the voice change or the new track isn't
  // taken for the effect of the move.
  reloads = wave.getReloadCount();
  juce::ValueTree sentenceTree = clip.getTree();
  // A ValueTree node can have only one parent, so the sentence has to leave its old track before
  // it is appended to the other. In between it belongs to no track.
  trackTree.getChildWithName(ids::Clips).removeChild(sentenceTree, nullptr);
  other.getTree().getChildWithName(ids::Clips).appendChild(sentenceTree, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return wave.getReloadCount() > reloads; }));
  // The rows follow the sentence into its new track.
  EXPECT_EQ(sentenceEditor().getDurationEditor().getTargetSpeechTrack().getTree(), other.getTree());
}

TEST_F(PanelTest, TheContentSpansTheSentenceAndAQuarterView) {
  detach();
  ASSERT_EQ(panel().getViewport().getWidth(), 1000);
  select({withLength(0, "0.5,1.0,0.5")});
  // At 500 pixels per second the 2.0 s sentence takes 1,000 pixels, a quarter of the 1,000-pixel
  // view adds 250, and 2 more lie to the left of time zero: 1,252. Without those 2 the content is
  // 1,250 pixels, which is the scroll limit of 2.5 s. The visible part is 1,000 / 500 = 2.0 s.
  EXPECT_EQ(panel().getViewport().getAdapter().getVirtualBounds().getWidth(), 1252);
  EXPECT_DOUBLE_EQ(panel().getHorizontalScrollBar().getRangeLimit().getEnd(), 2.5);
  EXPECT_DOUBLE_EQ(panel().getHorizontalScrollBar().getRangeLimit().getStart(), 0.0);
  EXPECT_DOUBLE_EQ(panel().getHorizontalScrollBar().getCurrentRange().getLength(), 2.0);

  select({});
  // With no sentence the content is just as wide as the view, and the limit is again that width
  // less the 2 pixels before time zero: 998 / 500 = 1.996 s.
  EXPECT_EQ(panel().getViewport().getAdapter().getVirtualBounds().getWidth(), 1000);
  EXPECT_DOUBLE_EQ(panel().getHorizontalScrollBar().getRangeLimit().getEnd(), 998.0 / 500.0);
}

TEST_F(PanelTest, ScrollingPastTheEndPutsTheRightEdgeOnTheEndOnce) {
  detach();
  select({withLength(0, "0.5,1.0,0.5")});
  // Counts the notifications the bar sends to its listeners. The panel's correction must set the
  // bar without any, since each would be one more scroll callback.
  struct Counter : juce::ScrollBar::Listener {
    int moves = 0;
    void scrollBarMoved(juce::ScrollBar*, double) override { ++moves; }
  } counter;
  auto& bar = panel().getHorizontalScrollBar();
  pumpFor(30);
  // Added only after the pump, so that notifications still pending from the selection aren't
  // counted, and removed before the counter goes out of scope.
  bar.addListener(&counter);
  // Called on the panel directly, as if the bar had reported 1.0 s. The view is 2.0 s long and the
  // limit is 2.5 s, so the start can be 0.5 s at most, which is 250 pixels at 500 per second.
  panel().scrollBarMoved(&bar, 1.0);
  pumpFor(30);
  bar.removeListener(&counter);
  EXPECT_DOUBLE_EQ(bar.getCurrentRangeStart(), 0.5);
  EXPECT_EQ(panel().getViewport().getViewPosition().x, 250);
  EXPECT_EQ(counter.moves, 0);
}

TEST_F(PanelTest, ThePlayRangeIsClampedToTheSentenceAndGivenToThePlayer) {
  // Eight ticks written as seconds with twelve decimals are 0.000000296296, which is 7.999992
  // ticks when converted back. The duration of 8 below therefore also shows that the conversion
  // doesn't truncate.
  const Clip eight = withLength(0, juce::String(8.0 / kTicks, 12));
  select({eight});
  ASSERT_EQ(panel().getSentenceDuration(), 8);
  // setPlayRange takes the range by reference and writes the clamped one back, which is why a
  // named variable is passed: -5 to 10 comes back as 0 to 8.
  juce::Range<int64_t> range(-5, 10);
  panel().setPlayRange(range, false);
  EXPECT_EQ(range, juce::Range<int64_t>(0, 8));
  const auto stored = panel().getPlayRange();
  EXPECT_TRUE(stored.active);
  EXPECT_EQ(stored.start, 0);
  EXPECT_EQ(stored.end, 8);

  // The first range lies wholly past the end of the 8-tick sentence, the second is empty. Neither
  // leaves anything to play.
  for (const auto& asked : {juce::Range<int64_t>(10, 20), juce::Range<int64_t>(3, 3)}) {
    // A valid range is set first in each round, so that the inactive state checked below is the
    // work of the second call and not left over from the round before.
    panel().setPlayRange(range = {0, 8}, false);
    ASSERT_TRUE(panel().getPlayRange().active);
    range = asked;
    panel().setPlayRange(range, false);
    EXPECT_FALSE(panel().getPlayRange().active) << asked.getStart();
    EXPECT_FALSE(editor->getSentencePlayer().getPlayRange().has_value());
  }
}

TEST_F(PanelTest, ThePlayersRangeIsInFlooredSamples) {
  select({withLength(0, "0.5,1.0,0.5")});
  // The end is chosen to tell flooring from rounding: 35,555.6 would round to 35,556. The start, a
  // hair above a whole sample, rules out rounding up.
  juce::Range<int64_t> range(9'000'001, 20'000'000);
  panel().setPlayRange(range, false);
  // 9,000,001 x 48,000 / 27e6 = 16,000.0018; 20e6 x 48,000 / 27e6 = 35,555.6.
  EXPECT_EQ(playerRange(), juce::Range<double>(16'000.0, 35'555.0));
}

TEST_F(PanelTest, ShorterDurationsMoveOrClearTheRange) {
  const Clip clip = withLength(0, "0.5,1.0,0.5");
  select({clip});
  // The range runs from 0.5 s to 1.8 s of a 2.0 s sentence, and the player is put at 0.7 s, which
  // is still inside the range after the first edit.
  juce::Range<int64_t> range(static_cast<int64_t>(0.5 * kTicks), static_cast<int64_t>(1.8 * kTicks));
  panel().setPlayRange(range, false);
  editor->getSentencePlayer().setPositionInSeconds(0.7);
  const Utterance sentence = *clip.asUtterance();
  // Phoneme 1 edited to 0.2 s: 1.2 s in all, inside the range.
  sentence.setPhonemeDurations({-2, static_cast<int64_t>(0.2 * kTicks)}, &undo());
  // The -2 for phoneme 0 and the missing entry for phoneme 2 leave both at their original 0.5 s,
  // so the total is 0.5 + 0.2 + 0.5 = 1.2 s. The end moves from 1.8 s to 1.2 s while the start and
  // the play position stay where they were.
  ASSERT_TRUE(pumpUntil([&] { return panel().getPlayRange().end == static_cast<int64_t>(1.2 * kTicks); }));
  EXPECT_EQ(panel().getPlayRange().start, static_cast<int64_t>(0.5 * kTicks));
  EXPECT_NEAR(*editor->getSentencePlayer().getPosition()->getTimeInSeconds(), 0.7, 1e-3);
  // Every phoneme 0.1 s: 0.3 s, before the range's start.
  sentence.setPhonemeDurations({static_cast<int64_t>(0.1 * kTicks), static_cast<int64_t>(0.1 * kTicks),
                                static_cast<int64_t>(0.1 * kTicks)},
                               &undo());
  // The whole sentence now ends at 0.3 s and the range started at 0.5 s. Clamping would leave
  // nothing, so the range is dropped.
  ASSERT_TRUE(pumpUntil([&] { return !panel().getPlayRange().active; }));
}

TEST_F(PanelTest, AnotherSentenceClearsTheRangeTheSameTreeKeepsIt) {
  const Clip first = withLength(0, "0.5,1.0,0.5");
  const Clip second = withLength(1, "0.5");
  select({first});
  juce::Range<int64_t> range(0, 1000);
  panel().setPlayRange(range, false);
  // The first clip is the same as before, so the panel's sentence doesn't change and the range
  // survives. In the next selection another sentence comes first, and the range goes with the old
  // one.
  select({first, second});
  EXPECT_TRUE(panel().getPlayRange().active);
  select({second});
  EXPECT_FALSE(panel().getPlayRange().active);
}

TEST_F(PanelTest, AdjacentTabsWrapAndUnknownToolsChangeNothing) {
  // Tab 5 is the last of six. The argument false steps forward, here from 5 round to 0, and true
  // steps back, from 0 to 5.
  panel().setTab(5);
  panel().showAdjacentTab(false);
  EXPECT_EQ(panel().getCurrentTab(), 0);
  panel().showAdjacentTab(true);
  EXPECT_EQ(panel().getCurrentTab(), 5);
  panel().selectTool(3);
  EXPECT_EQ(panel().getCurrentTool(), 3);
  // The rows number their tools differently from the panel: the panel's tool 3 is the duration
  // row's tool 5.
  EXPECT_EQ(sentenceEditor().getDurationEditor().getTool(), 5);
  panel().selectTool(5);
  panel().selectTool(-1);
  EXPECT_EQ(panel().getCurrentTool(), 3);
  panel().selectTool(4);  // the time-selection tool leaves the rows' tool alone
  EXPECT_TRUE(panel().isTimeSelectionToolActive());
  EXPECT_EQ(sentenceEditor().getDurationEditor().getTool(), 5);
}

TEST_F(PanelTest, TheEditorsTabAndToolCommandsReachThePanel) {
  // The commands go through the editor and not to the panel, so this covers the way from a command
  // to the tab, the tool, the loop button and the player's own flag.
  EXPECT_TRUE(performCommand(CommandIds::editPitch));
  EXPECT_EQ(panel().getCurrentTab(), 3);
  EXPECT_TRUE(sentenceEditor().getPitchEditor().isVisible());
  EXPECT_TRUE(performCommand(CommandIds::showNextTab));
  EXPECT_EQ(panel().getCurrentTab(), 4);
  EXPECT_TRUE(performCommand(CommandIds::selectLineTool));
  EXPECT_EQ(panel().getCurrentTool(), 2);
  EXPECT_TRUE(performCommand(CommandIds::loopSentencePlayback));
  EXPECT_TRUE(panel().getLoopButton().getToggleState());
  EXPECT_TRUE(editor->getSentencePlayer().looping.load());
}

TEST_F(PanelTest, TooltipsNameEveryKeyOfTheirCommand) {
  auto* mappings = commands.getKeyMappings();
  // Keys already assigned to the two commands are removed, so that the draw tool has exactly the
  // two given here, in this order, and the line tool has none and shows its bare name.
  mappings->clearAllKeyPresses(CommandIds::selectDrawTool);
  mappings->clearAllKeyPresses(CommandIds::selectLineTool);
  const juce::KeyPress first('d', juce::ModifierKeys::ctrlModifier, 0), second('e', juce::ModifierKeys::altModifier, 0);
  mappings->addKeyPress(CommandIds::selectDrawTool, first);
  mappings->addKeyPress(CommandIds::selectDrawTool, second);
  panel().updateTooltips();
  EXPECT_EQ(panel().getDrawToolButton().getTooltip(),
            "Draw Tool [" + first.getTextDescription() + "] [" + second.getTextDescription() + "]");
  EXPECT_EQ(panel().getLineToolButton().getTooltip(), "Line Tool");
  juce::String accent = "Edit Accent";
  // This command keeps the keys it already has, so the expected text is built from the mappings
  // instead of being written out.
  for (const auto& key : mappings->getKeyPressesAssignedToCommand(CommandIds::editAccent))
    accent << " [" << key.getTextDescription() << "]";
  EXPECT_EQ(panel().getTabBar().getTabButton(0)->getTooltip(), accent);
}

TEST_F(PanelTest, TheStyleTabShowsTheGlobalParametersAndTabsZeroAndOneHideTheValueAxis) {
  auto* parameters = editor->getGlobalParametersButton();
  ASSERT_NE(parameters, nullptr);
  // Switched off first, so that the button found on after setTab(1) must have been turned on by
  // the tab.
  parameters->setToggleState(false, juce::sendNotificationSync);
  select({withLength(0, "0.5,1.0,0.5")});
  panel().setTab(3);
  EXPECT_TRUE(panel().getVerticalScaleSlider().isVisible());
  panel().setTab(1);
  EXPECT_TRUE(parameters->getToggleState());
  EXPECT_FALSE(panel().getVerticalScaleSlider().isVisible());
  EXPECT_FALSE(panel().getVerticalScrollBar().isVisible());
  // Going back to tab 3 shows the value axis again, so tab 0 has to hide it itself and can't pass
  // on what tab 1 left behind.
  panel().setTab(3);
  panel().setTab(0);
  EXPECT_FALSE(panel().getVerticalScaleSlider().isVisible());
  EXPECT_FALSE(panel().getVerticalScrollBar().isVisible());
}

TEST_F(PanelTest, TheZoomCommandsFollowTheirSliders) {
  // The panel starts on tab 0, where the vertical slider is hidden. The vertical zoom is then
  // reported as disabled, and perform() has to refuse it as well, while the horizontal zoom works.
  juce::ApplicationCommandInfo info(CommandIds::zoomInVertical);
  panel().getCommandInfo(CommandIds::zoomInVertical, info);
  EXPECT_NE(info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
  juce::ApplicationCommandTarget::InvocationInfo vertical(CommandIds::zoomInVertical);
  EXPECT_FALSE(panel().perform(vertical));
  const double before = panel().getScale();
  juce::ApplicationCommandTarget::InvocationInfo horizontal(CommandIds::zoomInHorizontal);
  EXPECT_TRUE(panel().perform(horizontal));
  pumpFor(20);
  EXPECT_GT(panel().getScale(), before);
}

// The wheel over the scroll bars: which zoom slider moves, and which way.
class WheelTest : public PanelTest {
 protected:
  // The panel is moved into the plain host before the window is made around that host. The
  // selected sentence gives the time zoom some content to work on.
  void SetUp() override {
    PanelTest::SetUp();
    detach();
    select({withLength(0, "0.5,1.0,0.5")});
    window = std::make_unique<WindowHost>(host);
  }
  void TearDown() override {
    // The window shows host, so it goes before the base TearDown takes the panel out of host.
    window.reset();
    PanelTest::TearDown();
  }
  // Wheels over the bar's middle; the change of both zooms (log ratio).
  std::pair<double, double> wheelOver(juce::Component& bar, float dx, float dy, juce::ModifierKeys keys) {
    // The logarithm of new over old is 0 when a zoom didn't move, and its sign gives the
    // direction: doubling gives about 0.69, halving about -0.69. The modifier keys are held for
    // the length of this call only.
    const double h = panel().getScale(), v = panel().getVerticalScaleSlider().getValue();
    const ScopedModifiers held(keys);
    mouse.wheel(bar, bar.getLocalBounds().getCentre().toFloat(), dx, dy);
    return {std::log(panel().getScale() / h), std::log(panel().getVerticalScaleSlider().getValue() / v)};
  }
  std::unique_ptr<WindowHost> window;
  MouseDriver mouse;
  const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
  const juce::ModifierKeys ctrlShift{juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier};
};

TEST_F(WheelTest, CtrlOverTheHorizontalBarZoomsTimeWithoutAValueAxis) {
  const auto [time, value] = wheelOver(panel().getHorizontalScrollBar(), 0.0f, 0.5f, ctrl);
  EXPECT_NE(time, 0.0);
  EXPECT_EQ(value, 0.0);
}

TEST_F(WheelTest, CtrlOverTheHorizontalBarZoomsValuesWhileTheValueAxisShows) {
  // The direction of a plain Ctrl wheel on the time zoom, the value axis hidden.
  const auto [timeUp, hidden] = wheelOver(panel().getHorizontalScrollBar(), 0.0f, 0.5f, ctrl);
  ASSERT_NE(timeUp, 0.0);
  panel().setTab(3);
  ASSERT_TRUE(panel().getVerticalScaleSlider().isVisible());
  // Moved off its minimum, where a wheel step downwards would be clamped and look as if the wheel
  // had not reached the slider.
  panel().getVerticalScaleSlider().setValue(panel().getVerticalScaleSlider().getMinimum() * 2.0);
  const auto [time, value] = wheelOver(panel().getHorizontalScrollBar(), 0.0f, 0.5f, ctrl);
  EXPECT_EQ(time, 0.0);
  EXPECT_NE(value, 0.0);
  // With Shift, or with the setting, the vertical delta goes to the time
  // zoom as a horizontal one of the other sign, which zooms the same way.
  const auto [shifted, untouched] = wheelOver(panel().getHorizontalScrollBar(), 0.0f, 0.5f, ctrlShift);
  EXPECT_EQ(untouched, 0.0);
  EXPECT_NE(shifted, 0.0);
  EXPECT_EQ(std::signbit(shifted), std::signbit(timeUp));
  config.setVerticalWheelOnHorizontalScrollbar(true);
  const auto [folded, still] = wheelOver(panel().getHorizontalScrollBar(), 0.0f, 0.5f, ctrl);
  EXPECT_EQ(still, 0.0);
  EXPECT_NE(folded, 0.0);
  EXPECT_EQ(std::signbit(folded), std::signbit(timeUp));
  config.setVerticalWheelOnHorizontalScrollbar(false);
}

TEST_F(WheelTest, TheSettingTurnsAVerticalWheelOverTheHorizontalBarIntoScrolling) {
  panel().getHorizontalScaleSlider().setValue(2000.0 / kTicks);  // 8,000 px of content
  pumpFor(20);
  const auto before = panel().getViewport().getViewPosition().x;
  config.setVerticalWheelOnHorizontalScrollbar(true);
  // No key is held here, so the wheel scrolls instead of zooming. The negative vertical delta
  // moves the view to the right, towards later times.
  mouse.wheel(panel().getHorizontalScrollBar(), {100.0f, 5.0f}, 0.0f, -0.5f);
  pumpFor(20);
  EXPECT_GT(panel().getViewport().getViewPosition().x, before);
  config.setVerticalWheelOnHorizontalScrollbar(false);
}

TEST_F(WheelTest, CtrlOverTheVerticalBarSplitsTheDeltas) {
  panel().setTab(3);
  panel().getVerticalScaleSlider().setValue(panel().getVerticalScaleSlider().getMinimum() * 2.0);
  ASSERT_TRUE(panel().getVerticalScrollBar().isVisible());
  // Over this bar each delta has its own zoom: the vertical one moves the value axis, the
  // horizontal one below moves the time axis. The other zoom must stay exactly as it was, hence
  // the comparison with 0.0.
  const auto [time, value] = wheelOver(panel().getVerticalScrollBar(), 0.0f, 0.5f, ctrl);
  EXPECT_EQ(time, 0.0);
  EXPECT_NE(value, 0.0);
  const auto [sideways, none] = wheelOver(panel().getVerticalScrollBar(), 0.5f, 0.0f, ctrl);
  EXPECT_NE(sideways, 0.0);
  EXPECT_EQ(none, 0.0);
}

TEST_F(PanelTest, ThePointerTimeShowsInTheStatusBarAndLeavingClearsIt) {
  select({withLength(0, "0.5,1.0,0.5")});
  // The panel stays in the editor's layout here, since the status bar belongs to the editor. The
  // pointer times follow from (x - 2) / 500: x = 2 is 0 s, 252 is 0.5 s and 502 is 1 s.
  editor->setSize(1200, 800);
  WindowHost window(*editor);
  auto* status = dynamic_cast<LoquenProcessorEditorImpl::EditorBase::StatusBar*>(editor->getStatusBar());
  ASSERT_NE(status, nullptr);
  // The pronunciation row: the main area's rows hand plain moves to the
  // time-selection layer through the router.
  auto& row = sentenceEditor().getEnPronEditor();
  ASSERT_TRUE(row.isShowing());
  MouseDriver mouse;
  mouse.move(row, {2.0f, 5.0f});
  EXPECT_EQ(status->getInformationLabel().getText(), "00:00.000");
  mouse.move(row, {502.0f, 5.0f});
  EXPECT_EQ(status->getInformationLabel().getText(), "00:01.000");
  mouse.move(panel().getTabBar(), {5.0f, 5.0f});
  EXPECT_EQ(status->getInformationLabel().getText(), "");
  // Over the main area, where the router holds the pointer for the layer.
  auto& main = sentenceEditor().getDurationEditor();
  mouse.move(main, {252.0f, 10.0f});
  EXPECT_EQ(status->getInformationLabel().getText(), "00:00.500");
  mouse.move(panel().getTabBar(), {5.0f, 5.0f});
  EXPECT_EQ(status->getInformationLabel().getText(), "");
}

TEST_F(PanelTest, APressInARowLeavesOnlyTheFirstSentenceSelected) {
  const Clip a = withLength(0, "0.5"), b = withLength(1, "0.5"), c = withLength(2, "0.5");
  // The selection order differs from the track order on purpose: b comes first here although a
  // comes first in the track. The press has to keep b, so "first" means first in the selection.
  select({b, a, c});
  editor->setSize(1200, 800);
  WindowHost window(*editor);
  MouseDriver mouse;
  mouse.click(sentenceEditor().getEnPronEditor(), {100.0f, 10.0f});
  pumpFor(20);
  ASSERT_EQ(editor->getSelectedClipList().size(), 1u);
  EXPECT_EQ(editor->getSelectedClipList().front().getTree(), b.getTree());
  // A press the duration row takes itself (its bars, its bottom strip).
  select({c, a});
  // Handed straight to the sentence editor, with the duration row as the component the event comes
  // from, so no window or pointer position plays a part.
  sentenceEditor().mouseDown(makeMouseEvent(sentenceEditor().getDurationEditor(), {100.0f, 10.0f},
                                            juce::ModifierKeys::leftButtonModifier));
  pumpFor(20);
  ASSERT_EQ(editor->getSelectedClipList().size(), 1u);
  EXPECT_EQ(editor->getSelectedClipList().front().getTree(), c.getTree());
  // One sentence: nothing changes; the router's press only focuses.
  sentenceEditor().mouseDown(makeMouseEvent(sentenceEditor().getRouter(), {100.0f, 10.0f},
                                            juce::ModifierKeys::leftButtonModifier));
  EXPECT_EQ(editor->getSelectedClipList().size(), 1u);
}

TEST_F(PanelTest, TheLanguageOfTheTrackChoosesThePronunciationAndAccentRows) {
  SpeakerInformation_V2 japanese, english;
  japanese.speakerName = "ja speaker";
  japanese.language = "ja_JP";
  english.speakerName = "en speaker";
  english.language = "en_US";
  // Each speaker needs a voice of its own, because the tracks below name speaker, voice file and
  // version together.
  for (auto* speaker : {&japanese, &english}) {
    VoiceInformation_V2 voice;
    voice.fileName = speaker->speakerName + ".voice";
    voice.version = "1.0";
    speaker->voices.push_back(voice);
  }
  processor->setSpeakers({japanese, english});
  const SpeechTrack englishTrack = addSpeechTrack(1);
  // Writes the language and the Voice child that tie a track to one of the speakers registered
  // above. The values are copied from the speaker, so that the two can't drift apart.
  const auto giveVoice = [](const SpeechTrack& t, const SpeakerInformation_V2& s) {
    juce::ValueTree tree = t.getTree();
    tree.setProperty(ids::lang, s.language, nullptr);
    juce::ValueTree voice = tree.getOrCreateChildWithName(ids::Voice, nullptr);
    voice.setProperty(ids::speaker, s.speakerName, nullptr);
    voice.setProperty(ids::name, s.voices.front().fileName, nullptr);
    voice.setProperty(ids::version, s.voices.front().version, nullptr);
  };
  giveVoice(track, japanese);
  giveVoice(englishTrack, english);
  auto& rows = sentenceEditor();
  // The rows are given their clip directly, without the selection, so only their own choice by
  // language is tested.
  rows.targetClipChanged(sentence(track, 0));
  EXPECT_TRUE(rows.getJaPronEditor().isVisible());
  EXPECT_TRUE(rows.getJaAccentEditor().isVisible());
  EXPECT_FALSE(rows.getEnPronEditor().isVisible());
  EXPECT_FALSE(rows.getEnAccentEditor().isVisible());
  rows.targetClipChanged(sentence(englishTrack, 0));
  EXPECT_FALSE(rows.getJaPronEditor().isVisible());
  EXPECT_FALSE(rows.getJaAccentEditor().isVisible());
  EXPECT_TRUE(rows.getEnPronEditor().isVisible());
  EXPECT_TRUE(rows.getEnAccentEditor().isVisible());
  // Hiding the Japanese row isn't enough: it must also let go of its sentence. An empty clip at
  // the end hides the rows of the English pair too.
  EXPECT_FALSE(rows.getJaPronEditor().getTargetUtterance().getTree().isValid());
  rows.targetClipChanged(Clip());
  EXPECT_FALSE(rows.getEnPronEditor().isVisible());
  EXPECT_FALSE(rows.getEnAccentEditor().isVisible());
}

// The six tabs in the editor's default width (1,024 pixels with the
// parameter panel shown) and in other widths: edge to edge, all visible,
// each wide enough for its icon square and its whole name, in the English
// and the Japanese interface.
TEST_F(PanelTest, EveryTabShowsItsWholeNameAtTheDefaultWidth) {
  LoquenLookAndFeel lookAndFeel;
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  struct Restore {
    // Locals are destroyed in reverse order. The language is restored first, while lookAndFeel is
    // still the default, then the default is reset, and only then does lookAndFeel itself go.
    ~Restore() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
  } restore;
  // The interface language is a setting; the later tests get theirs back
  // (and the editor its table of it).
  struct RestoreLanguage {
    LoquenConfig& config;
    LoquenProcessorEditor& editor;
    // Read when the struct is initialised, before the loop changes the setting. It depends on
    // config being declared above it, since members are initialised in that order.
    const juce::String language = config.getDisplayLanguage();
    ~RestoreLanguage() {
      config.setDisplayLanguage(language);
      editor.sendLookAndFeelChange();
    }
  } restoreLanguage{config, *editor};
  // The expected widths are measured with this font, so it has to match the one the tabs draw
  // their names in.
  const juce::Font nameFont("Arial", 15.0f, juce::Font::plain);
  auto& bar = panel().getTabBar();
  for (const char* language : {"en", "ja"}) {
    ASSERT_TRUE(config.setDisplayLanguage(language));
    editor->sendLookAndFeelChange();
    // The full name is demanded from 1,024 pixels up. At 700 only the visibility, the gapless
    // order and the fit within the bar are checked.
    for (const int width : {1024, 1400, 700}) {
      editor->setSize(width, 600);
      pumpFor(20);
      ASSERT_EQ(bar.getNumTabs(), 6);
      const int depth = bar.getHeight();
      int left = 0;
      for (int i = 0; i < bar.getNumTabs(); ++i) {
        auto* tab = bar.getTabButton(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->isVisible()) << language << " " << width << " tab " << i;
        EXPECT_EQ(tab->getX(), left) << language << " " << width << " tab " << i;
        left = tab->getRight();
        // The name starts at depth + 2; the last glyph's advance ends in
        // its side bearing, so one pixel of it may go.
        const double needed = depth + 2 + nameFont.getStringWidthFloat(tab->getButtonText()) - 1.0;
        if (width >= 1024) EXPECT_GE(tab->getWidth(), needed) << language << " " << width << " " << tab->getButtonText();
        if (width == 1400) EXPECT_LE(tab->getWidth(), needed + 1.0 + 1.0 + 8.0) << "the margin stays small";
      }
      EXPECT_LE(left, bar.getWidth()) << language << " " << width;
    }
    // The loop ends at 700, so the editor goes back to the width that the snapshot's name states.
    editor->setSize(1024, 600);
    pumpFor(20);
    writeSnapshot(*editor, juce::String("tabs-1024-") + language, "utterance_editor");
  }
}

}  // namespace
}  // namespace loquen::test
