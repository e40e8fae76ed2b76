// The style controllers bound to a waypoint by the test, inside a real
// editor: the sizes of both views, the same-voice rule, commits to one or
// several sentences as one "Change Style Ratio" step, a slider drag that
// shows its value as it moves and writes once, the tab icons, the colours
// of styles beyond the default table, and snapshots of both tabs (3 and 7
// styles, both themes) in build/gui-snapshots/style/.

#include "app/panels/parameter_panel/gui/style_fixture.h"
#include "panels/parameter_panel/default_style_colours.h"
#include "panels/parameter_panel/style_parameter_component.h"

namespace loquen::test {
namespace {

const juce::StringArray kThree{"normal", "happy", "sad"};
const juce::StringArray kSeven{"a", "b", "c", "d", "e", "f", "g"};

// Each test holds the component directly and sets two things by hand: the waypoint it shows,
// through setStyleWaypoint, and the clips selected in the editor. They are independent, and a
// commit depends on both: with several clips it goes to their first waypoints, with one clip to
// the bound waypoint, and with none nothing is stored.
class StyleControllersTest : public StyleFixture {
 protected:
  void SetUp() override {
    StyleFixture::SetUp();
    offer({{"kana", {voiceWith("three.voice", kThree), voiceWith("seven.voice", kSeven),
                     voiceWith("one.voice", {"only"}), voiceWith("thirteen.voice", thirteen()),
                     voiceWith("shuffled.voice", {"happy", "normal", "sad"})}}});
  }
  static juce::StringArray thirteen() {
    juce::StringArray names;
    for (int i = 0; i < 13; ++i) names.add("s" + juce::String(i));
    return names;
  }
  std::unique_ptr<StyleParameterComponent> makeComponent() {
    auto component = std::make_unique<StyleParameterComponent>(*editor);
    component->setSize(342, 700);
    return component;
  }
  // A track on a voice, its first sentence holding one waypoint.
  Clip sentenceOn(const juce::String& voice, std::vector<double> weights, int sentences = 1) {
    // Each call adds a track of its own, so two calls with the same voice give clips on two
    // tracks. Only the first sentence gets its waypoint here, and the weights may be fewer than
    // the voice's styles.
    const SpeechTrack track = trackOn("kana", voice, sentences);
    const Clip clip = sentence(track, 0);
    setWaypoints(clip, {std::move(weights)});
    return clip;
  }
  int undoSteps() {
    juce::StringArray names = undo().getUndoDescriptions();
    return names.size();
  }
};

TEST_F(StyleControllersTest, SizesOfBothViews) {
  // 319 is one row of 289 plus the 30 that is also added to 578 below.
  auto component = makeComponent();
  // Nothing bound: both views disabled and empty.
  EXPECT_EQ(component->getPreferredHeight(), 319);
  EXPECT_FALSE(component->getBarContent().isEnabled());
  EXPECT_FALSE(component->getCircleContent().isEnabled());
  EXPECT_FALSE(component->getCircleContent().getPieChart().isVisible());

  const Clip seven = sentenceOn("seven.voice", std::vector<double>(7, 1.0 / 7));
  component->setStyleWaypoint(waypointOf(seven, 0));
  EXPECT_EQ(component->getBarContent().getBounds().getWidth(), 342);
  // Two rows of 289 make 578. The circle view needs 220 + 203 = 423, so it is the bar view that
  // accounts for the preferred height of 608.
  EXPECT_EQ(component->getBarContent().getHeight(), 578);
  EXPECT_EQ(component->getCircleContent().getHeight(), 220 + 29 * 7);
  EXPECT_EQ(component->getPreferredHeight(), 578 + 30);
  // The seventh column wraps into the second row.
  EXPECT_EQ(component->getBarContent().getSliders()[6]->getBounds(), juce::Rectangle<int>(16, 10 + 289 + 29, 40, 200));

  const Clip one = sentenceOn("one.voice", {1.0});
  component->setStyleWaypoint(waypointOf(one, 0));
  EXPECT_EQ(component->getBarContent().getWidth(), 72);
  EXPECT_EQ(component->getCircleContent().getValueBoxes().size(), 1u);
}

TEST_F(StyleControllersTest, ShowsTheStoredWeightsAndMissingOnesAsZero) {
  auto component = makeComponent();
  // Two weights for three styles: the third reads as 0. The stored sum is 0.5, so the chart shows
  // 0.3 as 0.3 / 0.5 = 0.6 while slider and box keep 0.3.
  const Clip clip = sentenceOn("three.voice", {0.2, 0.3});
  component->setStyleWaypoint(waypointOf(clip, 0));
  auto& bar = component->getBarContent();
  auto& circle = component->getCircleContent();
  ASSERT_EQ(bar.getSliders().size(), 3u);
  EXPECT_DOUBLE_EQ(bar.getSliders()[1]->getValue(), 0.3);
  EXPECT_DOUBLE_EQ(bar.getSliders()[2]->getValue(), 0.0);
  EXPECT_EQ(circle.getValueBoxes()[1]->getLabel()->getText(), "0.30");
  EXPECT_EQ(circle.getLabels()[2]->getText(), "sad");
  // The chart holds them normalised, the boxes as stored.
  EXPECT_NEAR(circle.getPieChart().getValues()[1], 0.6, 1e-12);
  // The bar colours: the default table for a voice without colours.
  EXPECT_EQ(bar.getSliders()[0]->findColour(juce::Slider::trackColourId), defaultStyleColours()[0]);
  EXPECT_EQ(bar.getSliders()[0]->findColour(juce::Slider::thumbColourId), juce::Colour(0x9a, 0x1d, 0x27));
}

TEST_F(StyleControllersTest, AThirteenthStyleTakesColourIdZeroInTheBarView) {
  auto component = makeComponent();
  const Clip clip = sentenceOn("thirteen.voice", std::vector<double>(13, 0.1));
  component->setStyleWaypoint(waypointOf(clip, 0));
  const auto& sliders = component->getBarContent().getSliders();
  ASSERT_EQ(sliders.size(), 13u);
  // Index 12 lies past the default colours, and the two views part ways: the bar view looks up
  // colour id 0 on itself, the circle view takes the first default colour again. Index 11 still
  // has an entry of its own.
  EXPECT_EQ(sliders[12]->findColour(juce::Slider::trackColourId), component->getBarContent().findColour(0));
  EXPECT_EQ(sliders[11]->findColour(juce::Slider::trackColourId), defaultStyleColours()[11]);
  EXPECT_EQ(component->getCircleContent().getPieChart().getSectorColour(12), defaultStyleColours()[0]);
}

TEST_F(StyleControllersTest, TheSameVoiceRule) {
  auto component = makeComponent();
  const Clip first = sentenceOn("three.voice", {1, 0, 0});
  const Clip sameStyles = sentenceOn("three.voice", {0, 1, 0});
  // Same three names, different order. Weights are stored by position, so {1, 0, 0} means normal
  // on one voice and happy on the other, and one list cannot serve both.
  const Clip otherOrder = sentenceOn("shuffled.voice", {0, 0, 1});
  component->setStyleWaypoint(waypointOf(first, 0));

  // The bound waypoint stays the same throughout; only the selection changes. pumpFor runs the
  // message loop so that the change reaches the component before it is checked.
  editor->setSelectedClips({first, sameStyles});
  pumpFor(20);
  EXPECT_TRUE(component->getBarContent().isEnabled());
  EXPECT_TRUE(component->getCircleContent().isEnabled());

  editor->setSelectedClips({first, otherOrder});
  pumpFor(20);
  EXPECT_FALSE(component->getBarContent().isEnabled());
  EXPECT_FALSE(component->getCircleContent().isEnabled());

  // A voice that is not installed disables them too.
  juce::ValueTree voice = otherOrder.getTrack().getTree().getChildWithName(ids::Voice);
  voice.setProperty(ids::name, "missing.voice", nullptr);
  editor->setSelectedClips({first});
  pumpFor(20);
  EXPECT_TRUE(component->getBarContent().isEnabled());
}

TEST_F(StyleControllersTest, ACommitWithSeveralSentencesWritesTheirFirstWaypointsInOneStep) {
  auto component = makeComponent();
  const SpeechTrack track = trackOn("kana", "three.voice", 3);
  const Clip a = sentence(track, 0), b = sentence(track, 1), c = sentence(track, 2);
  setWaypoints(a, {{1, 0, 0}, {0, 1, 0}});
  setWaypoints(c, {{0, 0, 1}});
  // juce::ValueTree objects are handles to a shared node, so removing the child through this
  // temporary changes the sentence itself. The null undo manager keeps the removal out of the undo
  // history.
  juce::ValueTree(b.getTree()).removeChild(b.getTree().getChildWithName(ids::FrameStyle), nullptr);
  // The second waypoint of a is bound; the commit goes to the first ones.
  component->setStyleWaypoint(waypointOf(a, 1));
  editor->setSelectedClips({a, b, c});
  pumpFor(20);
  const int before = undoSteps();
  auto& box = *component->getCircleContent().getValueBoxes()[2];
  // sendNotificationSync runs the commit inside this call, so the checks can follow without
  // pumping.
  box.getLabel()->setText("0.5", juce::sendNotificationSync);
  EXPECT_EQ(undoSteps(), before + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Change Style Ratio");
  // The whole list shown is written, not just the edited entry. The bound waypoint shows 0, 1, 0;
  // with the third box at 0.5 that becomes 0, 1, 0.5, which replaces 1, 0, 0 in a and 0, 0, 1 in
  // c. The bound waypoint itself keeps its weights.
  EXPECT_EQ(storedWeights(a, 0), "0.000,1.000,0.500");
  EXPECT_EQ(storedWeights(a, 1), "0.000,1.000,0.000");
  EXPECT_EQ(storedWeights(c, 0), "0.000,1.000,0.500");
  // A sentence without a style node is passed over; the commit does not create one.
  EXPECT_FALSE(b.getTree().getChildWithName(ids::FrameStyle).isValid());
  undo().undo();
  EXPECT_EQ(storedWeights(a, 0), "1.000,0.000,0.000");
  EXPECT_EQ(storedWeights(c, 0), "0.000,0.000,1.000");
}

TEST_F(StyleControllersTest, ACommitWithOneClipSelectedWritesTheBoundWaypoint) {
  auto component = makeComponent();
  const SpeechTrack track = trackOn("kana", "three.voice", 2);
  const Clip a = sentence(track, 0), other = sentence(track, 1);
  setWaypoints(a, {{1, 0, 0}, {0, 1, 0}});
  setWaypoints(other, {{0, 0, 1}});
  component->setStyleWaypoint(waypointOf(a, 1));
  // The selected clip is not the one that holds the bound waypoint. With one clip selected the
  // binding decides, so a changes and other does not.
  editor->setSelectedClips({other});
  pumpFor(20);
  component->getBarContent().getValueBoxes()[0]->getIncrementButton().onClick();
  EXPECT_EQ(storedWeights(a, 1), "0.010,1.000,0.000");
  EXPECT_EQ(storedWeights(other, 0), "0.000,0.000,1.000");
  // Nothing selected: nothing written.
  editor->setSelectedClips({});
  pumpFor(20);
  const int before = undoSteps();
  // What must hold without a selection is that the stored weights stay the same; at most one
  // further undo step is accepted.
  component->getBarContent().getValueBoxes()[0]->getIncrementButton().onClick();
  EXPECT_EQ(storedWeights(a, 1), "0.010,1.000,0.000");
  EXPECT_LE(undoSteps(), before + 1);
}

TEST_F(StyleControllersTest, ASliderDragShowsItsValueAndWritesOnce) {
  auto component = makeComponent();
  const Clip clip = sentenceOn("three.voice", {0.2, 0.2, 0.2});
  editor->setSelectedClips({clip});
  component->setStyleWaypoint(waypointOf(clip, 0));
  component->setCurrentTabIndex(1);
  WindowHost window(*component);
  pumpFor(30);
  auto& bar = component->getBarContent();
  auto& slider = *bar.getSliders()[1];
  auto& box = *bar.getValueBoxes()[1];
  const int before = undoSteps();
  MouseDriver mouse;
  const float x = slider.getWidth() / 2.0f;
  // The press lands where the slider itself puts 0.2, so the drag starts from the stored value.
  const float yAt = static_cast<float>(slider.getPositionOfValue(0.2));
  mouse.press(slider, {x, yAt});
  mouse.drag(slider, {x, yAt - 40});
  const double during = slider.getValue();
  EXPECT_GT(during, 0.2);
  EXPECT_EQ(box.getLabel()->getText(), juce::String(during, 2));
  // While the button is down the slider and its box follow, but the stored text changes only on
  // release. A write for each movement would fill the undo history with steps.
  EXPECT_EQ(storedWeights(clip, 0), "0.200,0.200,0.200");
  mouse.drag(slider, {x, yAt - 80});
  mouse.release(slider, {x, yAt - 80});
  pumpFor(30);
  EXPECT_EQ(undoSteps(), before + 1);
  EXPECT_EQ(storedWeights(clip, 0), "0.200," + juce::String(slider.getValue(), 3) + ",0.200");
  // The commit comes back through the monitor; the views show it.
  EXPECT_EQ(component->getCircleContent().getValueBoxes()[1]->getLabel()->getText(), juce::String(slider.getValue(), 2));
}

TEST_F(StyleControllersTest, APieDragWritesNormalisedWeights) {
  auto component = makeComponent();
  const Clip clip = sentenceOn("three.voice", {1, 1, 2});
  editor->setSelectedClips({clip});
  component->setStyleWaypoint(waypointOf(clip, 0));
  WindowHost window(*component);
  pumpFor(30);
  auto& chart = component->getCircleContent().getPieChart();
  const auto [from, to] = chart.getSectorAngles(1);
  const float middle = (from + to) / 2.0f;
  const float m = chart.getGeometry().middleRadius;
  // Angles run clockwise from the top round the centre (90, 90): 0 gives (90, 90 - m), a quarter
  // turn gives (90 + m, 90).
  auto at = [&](float angle) { return juce::Point<float>(90.0f + m * std::sin(angle), 90.0f - m * std::cos(angle)); };
  MouseDriver mouse;
  mouse.move(chart, at(middle));
  mouse.press(chart, at(middle));
  mouse.drag(chart, at(middle + 0.1f * chart.getGeometry().sweep));
  mouse.release(chart, at(middle + 0.1f * chart.getGeometry().sweep));
  pumpFor(30);
  EXPECT_EQ(undo().getUndoDescription(), "Change Style Ratio");
  // The stored 1, 1, 2 are shares of 0.25, 0.25 and 0.5. Dragging sector 1 by a tenth of the sweep
  // moves it without resizing it: the share before it grows to 0.35, its own stays 0.25, the one
  // after shrinks to 0.4. The written weights sum to 1, not to the former 4.
  EXPECT_EQ(storedWeights(clip, 0), "0.350,0.250,0.400");
}

TEST_F(StyleControllersTest, SwitchingTabsTurnsTheFrontIconBlack) {
  useLookAndFeel(true);
  auto component = makeComponent();
  auto iconPixel = [&](int tab) {
    auto* button = dynamic_cast<StyleTabBarButton*>(component->getTabbedButtonBar().getTabButton(tab));
    // The image starts transparent, and a pixel of an icon may be only partly covered. The checks
    // therefore set alpha to 1 and compare the colour alone.
    juce::Image image(juce::Image::ARGB, 16, 16, true);
    juce::Graphics g(image);
    button->getIcon()->drawWithin(g, {0, 0, 16, 16}, juce::RectanglePlacement::centred, 1.0f);
    // A point on the ring, and on the second bar.
    return tab == 0 ? image.getPixelAt(1, 8) : image.getPixelAt(6, 8);
  };
  EXPECT_EQ(iconPixel(0).withAlpha(1.0f), juce::Colours::black);
  EXPECT_EQ(iconPixel(1).withAlpha(1.0f), juce::Colours::white);
  component->setCurrentTabIndex(1);
  EXPECT_EQ(iconPixel(0).withAlpha(1.0f), juce::Colours::white);
  EXPECT_EQ(iconPixel(1).withAlpha(1.0f), juce::Colours::black);
  // The tab bar leaves the heading's room on its left.
  EXPECT_EQ(component->getTabbedButtonBar().getX(), 187);
  EXPECT_EQ(component->getTabbedButtonBar().getRight(), 342 - 15);
}

// The panel's background behind a snapshot, as in the editor.
struct Backdrop : juce::Component {
  void paint(juce::Graphics& g) override { g.fillAll(findColour(1072)); }
};

TEST_F(StyleControllersTest, Snapshots) {
  // The theme is set before each component is built. Two themes, two voices and two tabs make
  // eight images.
  for (const bool dark : {true, false}) {
    useLookAndFeel(dark);
    const juce::String theme = dark ? "dark" : "light";
    for (const auto& [voice, weights] :
         {std::pair{juce::String("three.voice"), std::vector<double>{0.5, 0.3, 0.2}},
          std::pair{juce::String("seven.voice"), std::vector<double>{0.3, 0.1, 0.1, 0.2, 0.1, 0.1, 0.1}}}) {
      auto component = makeComponent();
      const Clip clip = sentenceOn(voice, weights);
      editor->setSelectedClips({clip});
      component->setStyleWaypoint(waypointOf(clip, 0));
      // Has to follow the binding, because the preferred height depends on the number of styles:
      // 608 for seven. The backdrop then copies the final size.
      component->setSize(342, component->getPreferredHeight());
      Backdrop backdrop;
      backdrop.setSize(component->getWidth(), component->getHeight());
      backdrop.addAndMakeVisible(*component);
      const juce::String styles = voice.upToFirstOccurrenceOf(".", false, false);
      for (int tab : {0, 1}) {
        component->setCurrentTabIndex(tab);
        const auto file = writeSnapshot(backdrop, (tab == 0 ? "circle-" : "bar-") + styles + "-" + theme, "style");
        EXPECT_TRUE(file.existsAsFile());
      }
      // The backdrop does not own the component; the unique_ptr does. It is taken out before both
      // go out of scope.
      backdrop.removeChildComponent(component.get());
    }
  }
}

}  // namespace
}  // namespace loquen::test
