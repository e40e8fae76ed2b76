// The style row on a sentence of four 0.25 s phonemes (canned state
// timing, 100 px/s): the stacked mix bands, adding a waypoint by a click
// inside the sentence only, dragging a bar within the voiced part, a move
// under half a pixel, one eraser stroke as one step, the fixed first
// waypoint, Delete and the selection after it, Copy and Paste through the
// clipboard (text and tree), and refused pastes. A snapshot of the row goes
// to build/gui-snapshots/style/.

#include "app/panels/parameter_panel/gui/preset_fixture.h"
#include "app/panels/timeline/timeline_test_owner.h"
#include "data/clipboard.h"
#include "editor/command_ids.h"
#include "panels/parameter_panel/default_style_colours.h"
#include "panels/utterance_editor/style_editor.h"

namespace loquen::test {
namespace {

using UtteranceEditorImpl::StyleEditor;

// 27,000,000 units make a second, and five states one 0.25 s phoneme.
constexpr juce::int64 kState = 1'350'000;  // 0.05 s

// Default weights of the voice (for parsing pasted text) and a canned
// timing.
class TimedProcessor : public DefaultWeightsProcessor {
 public:
  using DefaultWeightsProcessor::DefaultWeightsProcessor;
  // The ends are cumulative: 20 states from 0.05 s to 1.00 s, five for each of the four phonemes.
  // They have to agree with the durations written in SetUp. Other curve kinds get an empty list.
  std::vector<int64_t> getSynthesisTiming(const juce::ValueTree&, CurveKind kind) override {
    if (kind != CurveKind::kTiming) return {};
    std::vector<int64_t> ends;
    for (int i = 1; i <= 20; ++i) ends.push_back(i * kState);
    return ends;
  }
};

struct Recorder : UtteranceEditorImpl::StyleWaypointSelectionListener {
  std::vector<StyleWaypoint> heard;
  void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) override { heard.push_back(waypoint); }
};

class StyleEditorTest : public StyleFixture {
 protected:
  // Takes the place of the base SetUp instead of calling it, because the editor must be built on a
  // TimedProcessor. The row is given pointers to the editor and to scale, so both have to exist
  // before it.
  void SetUp() override {
    processor = std::make_unique<TimedProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    pumpFor(20);
    offer({{"kana", {voiceWith("three.voice", {"normal", "happy", "sad"})}}});
    track = trackOn("kana", "three.voice", 2);
    for (int i = 0; i < 2; ++i) {
      juce::ValueTree tree = sentence(track, i).getTree();
      tree.setProperty(ids::text, "a", nullptr);
      tree.getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr)
          .setProperty(ids::values, "0.250,0.250,0.250,0.250", nullptr);
    }
    setWaypoints(sentence(track, 0), {{1, 0, 0}});
    row = std::make_unique<StyleEditor>(editor.get(), &scale);
    // At 100 px/s the 1 s sentence covers x 0 to 100; the other 50 px let a test look beyond its
    // end.
    row->setSize(150, 60);
    row->addSelectionListener(&recorder);
    row->setTargetClip(sentence(track, 0));
    editor->setSelectedClips({sentence(track, 0)});
  }
  void TearDown() override {
    // The row goes first, while the editor it was given a plain pointer to still exists.
    row.reset();
    StyleFixture::TearDown();
  }
  juce::ValueTree frameStyle(int index = 0) { return sentence(track, index).getTree().getChildWithName(ids::FrameStyle); }
  int undoSteps() { return undo().getUndoDescriptions().size(); }
  bool perform(juce::CommandID id) { return row->perform(juce::ApplicationCommandTarget::InvocationInfo(id)); }
  bool active(juce::CommandID id) {
    juce::ApplicationCommandInfo info(id);
    // The flags start at 0, so a command counts as active unless getCommandInfo sets isDisabled.
    row->getCommandInfo(id, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  }
  juce::Colour pixel(int x, int y) {
    juce::Image image(juce::Image::RGB, row->getWidth(), row->getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
    // paint draws the row alone, not its child components, so the control bars cannot cover the
    // bands being sampled.
    row->paint(g);
    return image.getPixelAt(x, y);
  }
  static void expectBand(juce::Colour seen, juce::Colour style) {
    // alpha 178 over black
    const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
    // Each channel over black comes out as c * 178 / 255, for example 178 for 255. The tolerance
    // of 3 absorbs rounding in the blending.
    EXPECT_TRUE(near(seen.getRed(), style.getRed() * 178 / 255) && near(seen.getGreen(), style.getGreen() * 178 / 255) &&
                near(seen.getBlue(), style.getBlue() * 178 / 255))
        << seen.toDisplayString(false) << " vs " << style.toDisplayString(false);
  }
  void click(float x) {
    MouseDriver mouse;
    mouse.click(*row, {x, 30.0f});
  }

  TestTimelineScale scale{100.0};
  SpeechTrack track;
  std::unique_ptr<StyleEditor> row;
  Recorder recorder;
};

TEST_F(StyleEditorTest, TheMixBands) {
  // Of a total of 4 the styles take 1/4, 1/4 and 1/2 of the 60 px: y 45 to 60, 30 to 45 and 0 to
  // 30. The samples at 52, 37 and 15 lie well inside.
  setWaypoints(sentence(track, 0), {{1, 1, 2}});
  row->rebuild();
  // Style 0 at the bottom: boundaries at 3/4 and 1/2 of the height.
  expectBand(pixel(50, 52), defaultStyleColours()[0]);
  expectBand(pixel(50, 37), defaultStyleColours()[1]);
  expectBand(pixel(50, 15), defaultStyleColours()[2]);
  // Weights that are all 0 have no sum to divide by; the row draws equal thirds of 20 px instead,
  // sampled at their middles.
  setWaypoints(sentence(track, 0), {{0, 0, 0}});
  row->rebuild();
  expectBand(pixel(50, 50), defaultStyleColours()[0]);
  expectBand(pixel(50, 30), defaultStyleColours()[1]);
  expectBand(pixel(50, 10), defaultStyleColours()[2]);
  // Nothing after the sentence's end.
  EXPECT_EQ(pixel(120, 30), juce::Colours::black);
  ASSERT_EQ(row->getControlBars().size(), 1u);
  // A bar is 5 px wide and centred on its position, here 0, hence x = -2. The drag test below
  // allows for the same 2 px.
  EXPECT_EQ(row->getControlBars()[0]->getBounds(), juce::Rectangle<int>(-2, 0, 5, 60));
}

TEST_F(StyleEditorTest, AClickInsideAddsASelectedWaypoint) {
  setWaypoints(sentence(track, 0), {{1, 0, 0}, {0, 0, 1}});
  // The second waypoint at phoneme 1 (25 px).
  frameStyle().getChild(1).setProperty(ids::pos, "3.000", nullptr);
  row->rebuild();
  WindowHost window(*row);
  click(0.0f);
  click(100.0f);
  EXPECT_EQ(frameStyle().getNumChildren(), 2);
  // 40 px lies between the waypoints at 0 and 75 px (position 3.000 is 0.75 s), so the new one
  // gets index 1. Its weights mix both neighbours, which is why styles 0 and 2 are both above 0.
  click(40.0f);
  ASSERT_EQ(frameStyle().getNumChildren(), 3);
  EXPECT_EQ(undo().getUndoDescription(), "Add Style Control Point");
  const StyleWaypoint added = row->getSelectedWaypoint();
  ASSERT_TRUE(added.isValid());
  EXPECT_EQ(sentence(track, 0).asUtterance()->indexOfStyleWaypoint(added), 1);
  const auto weights = added.getValues();
  ASSERT_EQ(weights.size(), 3u);
  EXPECT_GT(weights[0], 0.0);
  EXPECT_GT(weights[2], 0.0);
  EXPECT_EQ(recorder.heard.back(), added);
}

TEST_F(StyleEditorTest, DraggingABarStopsAtTheVoicedPartAndAShortMoveStoresNothing) {
  setWaypoints(sentence(track, 0), {{1, 0, 0}, {0, 1, 0}});
  frameStyle().getChild(1).setProperty(ids::pos, "2.000", nullptr);
  row->rebuild();
  WindowHost window(*row);
  pumpFor(20);
  // Driven in the row's coordinates: the bar moves under the pointer.
  auto& bar = *row->getControlBars()[1];
  ASSERT_EQ(bar.getX(), 50 - 2);  // phoneme 2 starts at 0.5 s
  MouseDriver mouse;
  // The press lands on the bar's centre at 50. Both far drags are then held at the limits, 100 and
  // 25, and the stored position stays 2.000 until the release.
  mouse.press(*row, {50, 30});
  mouse.drag(*row, {400, 30});
  EXPECT_EQ(bar.getX(), 100 - 2);  // the sentence's end
  mouse.drag(*row, {-300, 30});
  EXPECT_EQ(bar.getX(), 25 - 2);  // the end of the leading silence
  EXPECT_EQ(frameStyle().getChild(1)[ids::pos].toString(), "2.000");
  mouse.drag(*row, {62, 30});
  mouse.release(*row, {62, 30});
  EXPECT_EQ(undo().getUndoDescription(), "Move Style Control Point");
  pumpFor(30);
  // Dropped at 62, so the left edge is expected at 60, within 1 px. The bar is fetched again, so
  // the check does not rely on the earlier reference outliving the commit.
  EXPECT_NEAR(static_cast<double>(row->getControlBars()[1]->getX()), 60.0, 1.0);
  // Under half a pixel: nothing stored.
  const int steps = undoSteps();
  // Adding 2 gets back to the bar's centre. The move of 0.3 px that follows must leave the number
  // of undo steps as it was.
  const float at = static_cast<float>(row->getControlBars()[1]->getX() + 2);
  mouse.press(*row, {at, 30});
  mouse.drag(*row, {at + 0.3f, 30});
  mouse.release(*row, {at + 0.3f, 30});
  EXPECT_EQ(undoSteps(), steps);
  // The first waypoint's bar does not move.
  auto& first = *row->getControlBars()[0];
  EXPECT_TRUE(first.isFixed());
}

TEST_F(StyleEditorTest, AnEraserStrokeIsOneStepAndSparesTheFirstWaypoint) {
  setWaypoints(sentence(track, 0), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  frameStyle().getChild(1).setProperty(ids::pos, "1.000", nullptr);
  frameStyle().getChild(2).setProperty(ids::pos, "2.000", nullptr);
  row->rebuild();
  row->setTool(StyleEditor::kEraserTool);
  WindowHost window(*row);
  const int steps = undoSteps();
  MouseDriver mouse;
  mouse.press(*row, {10, 30});
  // One jump from 10 to 60 passes the waypoints at 25 and 50 without a mouse event on either, so
  // the stroke has to cover the stretch between two pointer positions.
  mouse.drag(*row, {60, 30});
  mouse.release(*row, {60, 30});
  pumpFor(30);
  EXPECT_EQ(frameStyle().getNumChildren(), 1);
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Erase Style Control Point");
  // Erasing the last one selected the first.
  EXPECT_EQ(row->getSelectedWaypoint(), waypointOf(sentence(track, 0), 0));
  undo().undo();
  EXPECT_EQ(frameStyle().getNumChildren(), 3);
}

TEST_F(StyleEditorTest, DeleteSelectsTheNeighbourAndNeverTheFirst) {
  setWaypoints(sentence(track, 0), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  row->rebuild();
  EXPECT_FALSE(active(CommandIds::deleteClips));  // the first is selected
  row->setSelectedWaypoint(waypointOf(sentence(track, 0), 2));
  ASSERT_TRUE(active(CommandIds::deleteClips));
  EXPECT_TRUE(perform(CommandIds::deleteClips));
  EXPECT_EQ(undo().getUndoDescription(), "Delete Style Control Point");
  ASSERT_EQ(frameStyle().getNumChildren(), 2);
  EXPECT_EQ(row->getSelectedWaypoint(), waypointOf(sentence(track, 0), 1));
  row->setSelectedWaypoint(waypointOf(sentence(track, 0), 0));
  // perform reports the command as handled even for the first waypoint, yet nothing is removed.
  EXPECT_TRUE(perform(CommandIds::deleteClips));
  EXPECT_EQ(frameStyle().getNumChildren(), 2);
}

TEST_F(StyleEditorTest, CopyAndPaste) {
  setWaypoints(sentence(track, 0), {{0.2, 0.3, 0.5}, {1, 0, 0}});
  row->rebuild();
  ASSERT_TRUE(perform(CommandIds::copy));
  ClipboardOwnerHook& hook = *editor->getClipboardHook();
  // The text form is tab-separated with three decimals, here taken from the first waypoint, which
  // is the selected one.
  EXPECT_EQ(ClipboardReader(hook, nullptr).readText(), "0.200\t0.300\t0.500");
  row->setSelectedWaypoint(waypointOf(sentence(track, 0), 1));
  ASSERT_TRUE(active(CommandIds::paste));
  EXPECT_TRUE(perform(CommandIds::paste));
  EXPECT_EQ(undo().getUndoDescription(), "Paste Style Ratio");
  EXPECT_EQ(storedWeights(sentence(track, 0), 1), storedWeights(sentence(track, 0), 0));

  // Texts from elsewhere.
  const struct {
    const char* text;
    const char* stored;  // null: refused, nothing stored
  } cases[] = {{"1\t0\t0", "1.000,0.000,0.000"}, {"nan\t0\t0", nullptr}, {"inf\t0\t0", nullptr}, {"1\t0", nullptr}};
  for (const auto& c : cases) {
    // Both waypoints are reset for each text, so a refused paste shows as the unchanged 0.1, 0.1,
    // 0.8 and cannot be mistaken for the result of the case before. Refused are values that are
    // not finite and a list of two numbers for three styles.
    setWaypoints(sentence(track, 0), {{0.2, 0.3, 0.5}, {0.1, 0.1, 0.8}});
    row->rebuild();
    row->setSelectedWaypoint(waypointOf(sentence(track, 0), 1));
    ClipboardWriter(hook).writeText(c.text);
    perform(CommandIds::paste);
    EXPECT_EQ(storedWeights(sentence(track, 0), 1), c.stored != nullptr ? c.stored : "0.100,0.100,0.800") << c.text;
  }
  // The program's own copy without text pastes its weights.
  {
    const StyleWaypoint source = waypointOf(sentence(track, 0), 0);
    // With no text on the clipboard, the weights can only come from the tree. The second waypoint
    // is still selected from the loop and holds 0.1, 0.1, 0.8 after the last refused text, so the
    // paste makes a visible change.
    ClipboardWriter(hook).writeTree(source.createClipboardTree());
  }
  ASSERT_TRUE(ClipboardReader(hook, nullptr).readText().isEmpty());
  EXPECT_TRUE(perform(CommandIds::paste));
  EXPECT_EQ(storedWeights(sentence(track, 0), 1), "0.200,0.300,0.500");
}

TEST_F(StyleEditorTest, ALaterWaypointNarrowsASelectionOfTwoSentences) {
  setWaypoints(sentence(track, 0), {{1, 0, 0}, {0, 1, 0}});
  row->rebuild();
  editor->setSelectedClips({sentence(track, 0), sentence(track, 1)});
  // With several clips selected the style controllers write to first waypoints. Selecting a later
  // one cuts the selection to its own sentence, where a commit goes to the bound waypoint.
  row->setSelectedWaypoint(waypointOf(sentence(track, 0), 1));
  EXPECT_EQ(editor->getSelectedClips().size(), 1u);
}

TEST_F(StyleEditorTest, Snapshot) {
  for (const bool dark : {true, false}) {
    useLookAndFeel(dark);
    setWaypoints(sentence(track, 0), {{1, 0, 0}, {0.2, 0.6, 0.2}, {0, 0.3, 0.7}});
    frameStyle().getChild(1).setProperty(ids::pos, "1.500", nullptr);
    frameStyle().getChild(2).setProperty(ids::pos, "3.000", nullptr);
    row->rebuild();
    row->setSelectedWaypoint(waypointOf(sentence(track, 0), 1));
    // The row was made in SetUp, before this theme was chosen, so it has to be told of the change.
    row->sendLookAndFeelChange();
    struct Backdrop : juce::Component {
      void paint(juce::Graphics& g) override { g.fillAll(findColour(1173)); }
    } backdrop;
    backdrop.setSize(row->getWidth(), row->getHeight());
    backdrop.addAndMakeVisible(*row);
    EXPECT_TRUE(writeSnapshot(backdrop, juce::String("style-row-") + (dark ? "dark" : "light"), "style").existsAsFile());
    // The row outlives this backdrop and is added to a new one in the next pass, so it is taken
    // out first.
    backdrop.removeChildComponent(row.get());
  }
}

}  // namespace
}  // namespace loquen::test
