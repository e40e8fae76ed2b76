// The parameter panel inside a real editor (installed through the panel
// makers): the global sliders write every selected sentence in one named
// step (typed values, a peer drag, an Alt-click), show the first sentence's
// values converted to dB and cents, fall back to the neutral values when
// nothing is selected; the columns and the viewport follow the layout
// rules; a voice change lays the panel out again on a later message; the
// style controllers follow the selected waypoint. Snapshots of the panel on
// both style tabs (3 and 7 styles, both themes) go to
// build/gui-snapshots/parameter_panel/.

#include <cmath>

#include "app/panels/parameter_panel/gui/style_fixture.h"
#include "editor/panel_factories.h"
#include "panels/parameter_panel/parameter_panel.h"

namespace loquen::test {
namespace {

// The number of styles has to match the number of weights in a waypoint: three here, seven for the
// other voice.
const juce::StringArray kThree{"normal", "happy", "sad"};
const juce::StringArray kSeven{"a", "b", "c", "d", "e", "f", "g"};

class ParameterPanelTest : public StyleFixture {
 protected:
  void SetUp() override {
    // The factories are global and the editor asks them while it is being built, so the maker must
    // be in place before the base SetUp runs. It is cleared right after, so editors in other tests
    // do not pick it up.
    getPanelFactories().parameterPanel = [](LoquenProcessorEditor& e) { return std::make_unique<ParameterPanel>(e); };
    StyleFixture::SetUp();
    getPanelFactories().parameterPanel = nullptr;
    offer({{"kana", {voiceWith("three.voice", kThree), voiceWith("seven.voice", kSeven)}}});
    track = trackOn("kana", "three.voice", 3);
    for (int i = 0; i < 3; ++i) setWaypoints(sentence(track, i), {{0.5, 0.3, 0.2}});
    pumpFor(20);
  }
  // Relies on SetUp having installed the real panel, as the cast result is used directly.
  ParameterPanel& panel() { return *dynamic_cast<ParameterPanel*>(editor->getParameterPanel()); }
  GlobalParameterComponent& sliders() { return panel().getGlobalParameters(); }
  // Reads the sentence itself, not the slider, so a check shows what was written and not what is
  // displayed.
  double stored(int index, int id) { return sentence(track, index).asUtterance()->getGlobalParameter(id); }
  // A slider's text box is a Label among its children. Opening its editor, replacing the text and
  // closing it takes the same path as a user typing a value. The false given to hideEditor means
  // the text is kept and not discarded.
  void typeInto(juce::Slider& slider, const juce::String& text) {
    for (auto* child : slider.getChildren())
      if (auto* box = dynamic_cast<juce::Label*>(child)) {
        box->showEditor();
        if (auto* editorBox = box->getCurrentTextEditor()) {
          editorBox->setText(text, false);
          box->hideEditor(false);
        }
      }
  }
  // The order matters: the sliders show the first selected sentence, here number 0.
  void selectAll() {
    editor->setSelectedClips({sentence(track, 0), sentence(track, 1), sentence(track, 2)});
    pumpFor(20);
  }
  SpeechTrack track;
};

TEST_F(ParameterPanelTest, IsTheEditorsParameterPanel) {
  ASSERT_NE(dynamic_cast<ParameterPanel*>(editor->getParameterPanel()), nullptr);
  EXPECT_EQ(panel().getName(), "ParameterPanel");
}

TEST_F(ParameterPanelTest, ATypedVolumeWritesEverySelectedSentenceInOneStep) {
  selectAll();
  // Counted after selecting, so the difference is due to the typed value alone.
  const int before = undo().getUndoDescriptions().size();
  typeInto(sliders().getSlider(1), "6");
  EXPECT_EQ(undo().getUndoDescriptions().size(), before + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Change Global Volume");
  // Decibels are stored as a natural logarithm: 6 * ln(10) / 20 = 0.690776.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(stored(i, GlobalParameter::kC0Shift), 0.690776, 1e-6) << i;
  pumpFor(30);
  // Shown again from the stored text (six decimals).
  EXPECT_NEAR(sliders().getSlider(1).getValue(), 6.0, 1e-4);

  typeInto(sliders().getSlider(2), "100");
  EXPECT_EQ(undo().getUndoDescription(), "Change Global Pitch");
  // Cents are stored as a natural logarithm as well: 100 * ln(2) / 1200 = 0.0577623.
  EXPECT_NEAR(stored(2, GlobalParameter::kLogF0Shift), 0.0577623, 1e-6);

  // Undo brings back the values and the selection.
  undo().undo();
  // Two steps back, pitch and then volume, to reach the state before the first typed value.
  undo().undo();
  // Emptied on purpose, so that the three clips found after the redo can only have come from the
  // undo history.
  editor->setSelectedClips({});
  pumpFor(20);
  undo().redo();
  pumpFor(20);
  EXPECT_EQ(editor->getSelectedClips().size(), 3u);
  undo().undo();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stored(i, GlobalParameter::kC0Shift), 0.0) << i;
}

TEST_F(ParameterPanelTest, OneDragIsOneStepAndAnAltClickReturnsToNeutral) {
  selectAll();
  panel().setBounds(0, 0, 344, 720);
  WindowHost window(panel());
  auto& speed = sliders().getSlider(0);
  const int before = undo().getUndoDescriptions().size();
  MouseDriver mouse;
  const float x = speed.getWidth() / 2.0f;
  // Presses exactly where the thumb stands for the neutral speed of 1, so that the change comes
  // from the movement and not from a jump at the press.
  const float y = static_cast<float>(speed.getPositionOfValue(1.0));
  mouse.press(speed, {x, y});
  // Smaller y is further up, which raises the value. Two separate movements are sent so that the
  // single undo step below covers more than one change.
  mouse.drag(speed, {x, y - 20});
  mouse.drag(speed, {x, y - 40});
  mouse.release(speed, {x, y - 40});
  pumpFor(30);
  EXPECT_EQ(undo().getUndoDescriptions().size(), before + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Change Speed");
  // Only the direction is checked, since the exact value depends on the slider's pixel height; the
  // next line shows that all selected sentences share it.
  EXPECT_GT(stored(0, GlobalParameter::kSpeedRatio), 1.0);
  EXPECT_EQ(stored(0, GlobalParameter::kSpeedRatio), stored(2, GlobalParameter::kSpeedRatio));

  // Intonation moved away, then an Alt-click sets 1 again.
  typeInto(sliders().getSlider(3), "1.5");
  // Intonation is at 1.5 by now. Without that, the 1 found at the end would prove nothing, being
  // the neutral value already.
  auto& intonation = sliders().getSlider(3);
  {
    const ScopedModifiers alt(juce::ModifierKeys::altModifier);
    mouse.keys = juce::ModifierKeys::altModifier;
    mouse.click(intonation, {intonation.getWidth() / 2.0f, 30.0f});
    // The driver outlives this block, so its keys must be cleared by hand; the scoped modifiers
    // end on their own.
    mouse.keys = {};
  }
  pumpFor(30);
  EXPECT_EQ(undo().getUndoDescription(), "Change Intonation");
  EXPECT_EQ(stored(1, GlobalParameter::kLogF0Scale), 1.0);
}

TEST_F(ParameterPanelTest, ShowsTheFirstSentenceAndTheNeutralValuesWithoutOne) {
  // The null undo manager keeps this write out of the undo history. The stored 0.1 lies below the
  // slider's range, so it is shown as 0.2.
  sentence(track, 0).asUtterance()->setGlobalParameter(GlobalParameter::kSpeedRatio, 0.1, nullptr);
  editor->setSelectedClips({sentence(track, 0)});
  pumpFor(20);
  EXPECT_DOUBLE_EQ(sliders().getSlider(0).getValue(), 0.2);
  EXPECT_TRUE(sliders().getSlider(0).isEnabled());
  const int before = undo().getUndoDescriptions().size();
  editor->setSelectedClips({});
  pumpFor(20);
  // The scales (speed and intonation) rest at 1, the shifts at 0.
  const double neutral[] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(sliders().getSlider(i).isEnabled()) << i;
    EXPECT_EQ(sliders().getSlider(i).getValue(), neutral[i]) << i;
  }
  // Falling back to the neutral values is display only: it must not write to a sentence or add an
  // undo step.
  EXPECT_EQ(undo().getUndoDescriptions().size(), before);
}

TEST_F(ParameterPanelTest, Layout) {
  panel().setBounds(0, 0, 344, 720);
  int x = 9;
  // Columns are 54 wide and start at 9, so the labels stand at 9, 63, 117, 171, 225 and 279.
  for (int i = 0; i < 6; ++i, x += 54) EXPECT_EQ(sliders().getLabel(i).getX(), x) << i;
  // The height is blanked out because it follows the viewport. The slider keeps 2 pixels free on
  // each side of its column: 11 to 61 within 9 to 63.
  EXPECT_EQ(sliders().getSlider(0).getBounds().withHeight(0), juce::Rectangle<int>(11, 24, 50, 0));

  // Nothing bound: the style section prefers 319.
  editor->setSelectedClips({});
  pumpFor(20);
  // The table below is worked out from this height, so the test stops if it differs.
  ASSERT_EQ(panel().getStyleParameters().getPreferredHeight(), 319);
  auto heading = [&] { return panel().getGlobalParametersViewport().getY(); };
  // The viewport gets what is left after the style section and 20 pixels, kept between 124 and
  // 224. 520 - 319 - 20 = 181 fits; 600 would give 261 and is cut to 224; 400 would give 61 and is
  // raised to 124.
  for (const auto& [remaining, viewport] : {std::pair{600, 224}, std::pair{520, 181}, std::pair{400, 124}}) {
    panel().setBounds(0, 0, 344, heading() + remaining);
    EXPECT_EQ(panel().getGlobalParametersViewport().getHeight(), viewport) << remaining;
    EXPECT_EQ(sliders().getHeight(), viewport);
    EXPECT_EQ(panel().getStyleParameters().getY(), heading() + viewport + 16);
  }
}

TEST_F(ParameterPanelTest, AVoiceChangeLaysThePanelOutAgainLater) {
  panel().setBounds(0, 0, 344, 900);
  const SpeechTrack seven = trackOn("kana", "seven.voice", 1);
  setWaypoints(sentence(seven, 0), {std::vector<double>(7, 0.1)});
  editor->setSelectedClips({sentence(seven, 0)});
  // The voice is already current before any message has run; only the layout waits for the pump
  // below.
  ASSERT_EQ(panel().getCurrentVoice()->voice.fileName, "seven.voice");
  pumpFor(30);
  const int viewport = panel().getGlobalParametersViewport().getHeight();
  const int remaining = 900 - panel().getGlobalParametersViewport().getY();
  // The seven-style section needs 578 + 30 = 608. If the viewport began at 100, 800 would remain
  // and 800 - 608 - 20 = 172 would be its height.
  EXPECT_EQ(viewport, std::max(124, remaining - (578 + 30) - 20));
  // The style controllers follow the selected waypoint.
  EXPECT_EQ(panel().getStyleParameters().getBarContent().getSliders().size(), 7u);
  EXPECT_EQ(panel().getStyleParameters().getCircleContent().getBoundWaypoint(), waypointOf(sentence(seven, 0), 0));
}

TEST_F(ParameterPanelTest, Snapshots) {
  for (const bool dark : {true, false}) {
    useLookAndFeel(dark);
    // Passes the new theme down to the child components, which may hold colours from the previous
    // one.
    editor->sendLookAndFeelChange();
    for (const juce::String voice : {"three", "seven"}) {
      // Each pass adds a track of its own, so the weights set next belong to a sentence no earlier
      // pass has touched.
      const SpeechTrack onVoice = trackOn("kana", voice + ".voice", 1);
      setWaypoints(sentence(onVoice, 0),
                   {voice == "three" ? std::vector<double>{0.5, 0.3, 0.2}
                                     : std::vector<double>{0.3, 0.1, 0.1, 0.2, 0.1, 0.1, 0.1}});
      editor->setSelectedClips({sentence(onVoice, 0)});
      pumpFor(30);
      panel().setBounds(0, 0, 344, 1000);
      for (int tab : {0, 1}) {
        panel().getStyleParameters().setCurrentTabIndex(tab);
        // Two themes, two voices and two tabs give eight files, such as circle-three-dark. The
        // test only checks that they exist; the pictures are for looking at.
        const auto file = writeSnapshot(panel(), juce::String(tab == 0 ? "circle-" : "bar-") + voice + "-" +
                                                     (dark ? "dark" : "light"),
                                        "parameter_panel");
        EXPECT_TRUE(file.existsAsFile());
      }
    }
  }
}

}  // namespace
}  // namespace loquen::test
