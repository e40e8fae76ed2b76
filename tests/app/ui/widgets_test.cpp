// The shared widgets: zoom slider geometry, keys and buttons; the wheel
// routing of the viewport's scroll bars and the overlay scroll bar; pan
// text; solo and mute buttons across themes; zoom buttons per theme; cursors.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "ui/editor_cursors.h"
#include "ui/icon_buttons.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/loquen_scale_slider.h"
#include "ui/loquen_viewport.h"
#include "ui/track_controls.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::test;

// Makes the application look-and-feel the default for one test.
struct DefaultLookAndFeel {
  DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
  // Takes the default away before the member is destroyed. Widgets declared after this object in a
  // test are gone by then.
  ~DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
  LoquenLookAndFeel lookAndFeel;
};

TEST(LoquenScaleSlider, ButtonGeometry) {
  DefaultLookAndFeel lnf;
  const struct {
    bool vertical;
    int w, h;
    // With enough room each button is a square as deep as the slider, and zoom-in sits at the
    // right or at the top. When two squares do not fit, the length is halved and zoom-in comes
    // first, so in a horizontal slider it moves to the left. The odd pixel of 31 goes to zoom-in
    // when horizontal (16 and 15) and to zoom-out when vertical (15 and 16).
    juce::Rectangle<int> zoomIn, zoomOut;
  } cases[] = {
      {false, 100, 20, {80, 0, 20, 20}, {0, 0, 20, 20}},
      {false, 30, 20, {0, 0, 15, 20}, {15, 0, 15, 20}},
      {false, 31, 20, {0, 0, 16, 20}, {16, 0, 15, 20}},
      {true, 20, 100, {0, 0, 20, 20}, {0, 80, 20, 20}},
      {true, 20, 30, {0, 0, 20, 15}, {0, 15, 20, 15}},
      {true, 20, 31, {0, 0, 20, 15}, {0, 15, 20, 16}},
  };
  for (const auto& c : cases) {
    LoquenScaleSlider slider(c.vertical);
    // The button type shows that the slider was recognised and given its icon buttons. The fatal
    // check stops the test before a missing button is dereferenced.
    ASSERT_NE(dynamic_cast<LoquenLookAndFeel::ScaleSliderButton*>(slider.getZoomInButton()), nullptr);
    slider.setSize(c.w, c.h);
    EXPECT_EQ(slider.getZoomInButton()->getBounds(), c.zoomIn) << c.w << "x" << c.h;
    EXPECT_EQ(slider.getZoomOutButton()->getBounds(), c.zoomOut) << c.w << "x" << c.h;
  }
  // The slider itself lies between the buttons.
  LoquenScaleSlider slider(false);
  slider.setSize(100, 20);
  const auto layout = lnf.lookAndFeel.getSliderLayout(slider);
  // The buttons cover 0 to 20 and 80 to 100, so the track must keep to what lies between.
  EXPECT_GE(layout.sliderBounds.getX(), 20);
  EXPECT_LE(layout.sliderBounds.getRight(), 80);
}

TEST(LoquenScaleSlider, OneButtonOnly) {
  struct OnlyZoomIn : LoquenLookAndFeel {
    juce::Button* createSliderButton(juce::Slider& slider, bool isIncrement) override {
      // A null button is a valid answer from this factory, and the slider has to lay itself out
      // without it.
      return isIncrement ? LoquenLookAndFeel::createSliderButton(slider, true) : nullptr;
    }
  } lookAndFeel;
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  {
    // The inner block destroys both sliders before the default look-and-feel is cleared and its
    // object goes out of scope.
    LoquenScaleSlider horizontal(false), vertical(true);
    horizontal.setSize(100, 20);
    vertical.setSize(20, 100);
    EXPECT_EQ(horizontal.getZoomOutButton(), nullptr);
    // The single button keeps the place it would have beside a partner; the slider does not move
    // it into the free end.
    EXPECT_EQ(horizontal.getZoomInButton()->getBounds(), juce::Rectangle<int>(80, 0, 20, 20));
    EXPECT_EQ(vertical.getZoomInButton()->getBounds(), juce::Rectangle<int>(0, 0, 20, 20));

    // Without a zoom-out button, stepZoom sends the arrow key.
    horizontal.setRange(0.0, 1.0);
    horizontal.setValue(0.5);
    horizontal.stepZoom(false);
    // The range is 1 long, so a step in proportion equals the same step in value. The value is
    // read at once, because the key path, unlike a button click, does not go through the message
    // queue.
    EXPECT_DOUBLE_EQ(horizontal.getValue(), 0.5 - LoquenScaleSlider::keyStep);
  }
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

TEST(LoquenScaleSlider, ArrowKeysStepByANinthOf256AndClamp) {
  DefaultLookAndFeel lnf;
  LoquenScaleSlider slider(false);
  slider.setRange(0.0, 2.0);
  slider.setValue(1.0);
  EXPECT_TRUE(slider.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
  // The step is a share of the slider's length and so grows with the range: 9/256 of 2.0 is
  // 0.0703125.
  EXPECT_DOUBLE_EQ(slider.getValue(), 1.0 + 2.0 * 9.0 / 256.0);
  EXPECT_TRUE(slider.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
  EXPECT_DOUBLE_EQ(slider.getValue(), 1.0);
  // Up and down belong to vertical sliders; shift goes to JUCE's slider.
  EXPECT_FALSE(slider.keyPressed(juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
  EXPECT_FALSE(slider.keyPressed(juce::KeyPress(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
  EXPECT_DOUBLE_EQ(slider.getValue(), 1.0);
  // Starts at 0.99 of the length, where a step of about 0.035 would pass the end, so the value
  // must stop at exactly 1.
  slider.setValue(slider.proportionOfLengthToValue(0.99));
  slider.keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
  EXPECT_DOUBLE_EQ(slider.valueToProportionOfLength(slider.getValue()), 1.0);

  // The zoom-in button clicks through to the same step.
  slider.setValue(1.0);
  slider.stepZoom(true);
  // With a button present the step arrives as a click, which JUCE may deliver only after the call
  // has returned, so the test waits for it.
  EXPECT_TRUE(pumpUntil([&] { return slider.getValue() > 1.0; }, 2000));
}

TEST(LoquenScaleSlider, OtherSlidersGetTextButtons) {
  LoquenLookAndFeel lookAndFeel;
  juce::Slider bar(juce::Slider::LinearBar, juce::Slider::NoTextBox);
  // The factory returns a raw pointer and the caller owns the button; the smart pointers delete
  // both at the end of the test.
  std::unique_ptr<juce::Button> plus(lookAndFeel.createSliderButton(bar, true));
  std::unique_ptr<juce::Button> minus(lookAndFeel.createSliderButton(bar, false));
  ASSERT_NE(dynamic_cast<juce::TextButton*>(plus.get()), nullptr);
  EXPECT_EQ(plus->getButtonText(), "+");
  EXPECT_EQ(minus->getButtonText(), "-");
}

TEST(ScaleSliderButton, FollowsTheTheme) {
  LoquenLookAndFeel lookAndFeel;
  LoquenLookAndFeel::ScaleSliderButton button(true);
  button.setLookAndFeel(&lookAndFeel);
  button.setSize(20, 20);
  // The colour of every fully covered pixel of the button's image.
  const auto inkOf = [&] {
    juce::Image image(juce::Image::ARGB, 48, 48, true);
    {
      // The graphics context lives in its own block so that drawing is finished before the pixels
      // are read.
      juce::Graphics g(image);
      button.getNormalImage()->drawWithin(g, {0, 0, 48, 48}, juce::RectanglePlacement::centred, 1.0f);
    }
    juce::Colour ink;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (image.getPixelAt(x, y).getAlpha() == 255) {
          if (!ink.isTransparent() && ink != image.getPixelAt(x, y)) return juce::Colour();
          ink = image.getPixelAt(x, y);
        }
    return ink;
  };
  // No mode has been set yet, so these two checks also pin dark as the starting mode.
  EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId).getARGB(), 0xff02020au);
  EXPECT_EQ(inkOf().getARGB(), 0xffffffffu);
  lookAndFeel.setDarkMode(false);
  // The button keeps its colours and its drawn image until it is told of the change; switching the
  // mode on the look-and-feel alone does not reach it.
  button.sendLookAndFeelChange();
  EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId).getARGB(), 0xffc7cddeu);
  EXPECT_EQ(inkOf().getARGB(), 0xff000000u);
  writeSnapshot(button, "zoom-in-light", "look_and_feel");
  button.setLookAndFeel(nullptr);
}

TEST(SoloMuteButton, LooksTheSameInBothThemes) {
  LoquenLookAndFeel lookAndFeel;
  for (bool solo : {true, false}) {
    SoloMuteButton button(solo);
    button.setLookAndFeel(&lookAndFeel);
    button.setSize(26, 22);
    button.setToggleState(true, juce::dontSendNotification);
    // Set explicitly, because the previous round of the loop left the shared look-and-feel in
    // light mode.
    lookAndFeel.setDarkMode(true);
    button.sendLookAndFeelChange();
    const auto dark = button.createComponentSnapshot(button.getLocalBounds());
    lookAndFeel.setDarkMode(false);
    button.sendLookAndFeelChange();
    const auto light = button.createComponentSnapshot(button.getLocalBounds());
    // Compares every pixel and stops at the first difference, so a mismatch reports one position
    // and not hundreds.
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 26; ++x) ASSERT_EQ(dark.getPixelAt(x, y), light.getPixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(button.getTooltip(), solo ? "Solo" : "Mute");
    writeSnapshot(button, solo ? "solo-on" : "mute-on", "look_and_feel");
    button.setLookAndFeel(nullptr);
  }
}

TEST(PanSlider, TextOfValues) {
  PanSlider pan;
  // The value is shown in whole per cent, with the sign choosing the letter and a rounded 0 giving
  // C. Halves go to the even number: 12.5 becomes 12 and 37.5 becomes 38.
  const struct {
    double value;
    const char* text;
  } cases[] = {{-0.25, "L25"}, {0.004, "C"}, {0.0, "C"}, {-0.004, "C"}, {0.5, "R50"},
               {0.125, "R12"}, {0.375, "R38"}, {-1.0, "L100"}};
  for (const auto& c : cases) EXPECT_EQ(pan.getTextFromValue(c.value), juce::String(c.text)) << c.value;
  // The angle is brought into the range from 0 up to, but not including, a full turn: -1 becomes
  // about 5.283, a full turn becomes 0, and 2 stays as it is.
  EXPECT_FLOAT_EQ(normaliseAngle(-1.0f), 6.2831855f - 1.0f);
  EXPECT_FLOAT_EQ(normaliseAngle(6.2831855f), 0.0f);
  EXPECT_FLOAT_EQ(normaliseAngle(2.0f), 2.0f);
}

// An editor stand-in holding the wheel setting and a viewport with content
// larger than the view both ways.
struct Editor : juce::Component, VerticalWheelSetting {
  Editor() {
    content.setSize(2000, 2000);
    // The false keeps ownership here: content is a member, and the viewport must not delete it.
    viewport.setViewedComponent(&content, false);
    addAndMakeVisible(viewport);
    // Comes last because it triggers resized, which gives the viewport its bounds and with them
    // its scroll bars.
    setSize(300, 200);
  }
  void resized() override { viewport.setBounds(getLocalBounds()); }
  // Nothing here passes the setting to the viewport; the editor only implements the interface and
  // is the viewport's parent.
  bool isVerticalWheelOnHorizontalScrollbar() override { return setting; }
  bool setting = false;
  juce::Component content;
  LoquenViewport viewport;
};

TEST(LoquenViewport, VerticalWheelOverTheHorizontalBarFollowsTheSetting) {
  Editor editor;
  // A component counts as showing only inside a visible window, which the check on the bar below
  // requires.
  WindowHost host(editor);
  ASSERT_NE(dynamic_cast<LoquenViewport::ScrollBar*>(&editor.viewport.getHorizontalScrollBar()), nullptr);
  auto& bar = editor.viewport.getHorizontalScrollBar();
  ASSERT_TRUE(bar.isShowing());
  MouseDriver mouse;

  // A negative vertical delta scrolls towards the end. With the setting off it moves the content
  // down, although the pointer is over the horizontal bar.
  mouse.wheel(bar, bar.getLocalBounds().getCentre().toFloat(), 0.0f, -0.5f);
  EXPECT_EQ(editor.viewport.getViewPositionX(), 0);
  EXPECT_GT(editor.viewport.getViewPositionY(), 0);

  // Back to the origin, so that the second half cannot pass on movement left over from the first.
  editor.viewport.setViewPosition(0, 0);
  editor.setting = true;
  mouse.wheel(bar, bar.getLocalBounds().getCentre().toFloat(), 0.0f, -0.5f);
  EXPECT_GT(editor.viewport.getViewPositionX(), 0);
  EXPECT_EQ(editor.viewport.getViewPositionY(), 0);
}

TEST(LoquenViewport, LoneScrollBarMovesAtLeastOneStep) {
  LoquenViewport::ScrollBar bar(true);
  bar.setRangeLimits(0.0, 100.0);
  bar.setCurrentRange(50.0, 10.0);
  bar.setSingleStepSize(3.0);
  // The delta is far smaller than a normal wheel notch, yet the bar must move by one whole step:
  // 50 + 3 = 53. This bar has no viewport around it, so it has to handle the wheel itself.
  bar.mouseWheelMove(makeMouseEvent(bar, {1, 1}), juce::MouseWheelDetails{0.0f, -0.05f, false, false, false});
  EXPECT_DOUBLE_EQ(bar.getCurrentRangeStart(), 53.0);
}

TEST(OverlayScrollBar, MirrorsItsTargetAndDrivesIt) {
  juce::Component parent;
  parent.setSize(200, 200);
  juce::ScrollBar target(true);
  parent.addAndMakeVisible(target);
  target.setBounds(186, 0, 14, 200);
  target.setRangeLimits(0.0, 1000.0);
  target.setCurrentRange(100.0, 200.0);
  target.setSingleStepSize(7.0);

  LoquenListBoxWheelImplBase::OverlayScrollBar overlay(true);
  // Attaching copies the target's bounds, range and step size, and puts the overlay into the
  // target's parent.
  overlay.attachTo(target);
  EXPECT_EQ(overlay.getParentComponent(), &parent);
  EXPECT_EQ(overlay.getBounds(), target.getBounds());
  EXPECT_EQ(overlay.getCurrentRange(), target.getCurrentRange());
  EXPECT_DOUBLE_EQ(overlay.getSingleStepSize(), 7.0);
  // The last child is the frontmost one in JUCE, so the overlay covers the target and gets the
  // mouse events first.
  EXPECT_EQ(parent.getIndexOfChildComponent(&overlay), parent.getNumChildComponents() - 1);

  // Synchronous notification lets the other bar follow before the next statement reads it; an
  // asynchronous one would need the message loop. The link is tried in both directions.
  target.setCurrentRangeStart(300.0, juce::sendNotificationSync);
  EXPECT_DOUBLE_EQ(overlay.getCurrentRangeStart(), 300.0);
  overlay.setCurrentRangeStart(500.0, juce::sendNotificationSync);
  EXPECT_DOUBLE_EQ(target.getCurrentRangeStart(), 500.0);
  // The overlay must also follow later moves and hiding of its target, not only the state at the
  // time of attaching.
  target.setBounds(180, 10, 20, 150);
  EXPECT_EQ(overlay.getBounds(), target.getBounds());
  target.setVisible(false);
  EXPECT_FALSE(overlay.isVisible());

  // Undoes the link from the overlay's side: it leaves the parent and forgets the target, while
  // both of those live on.
  overlay.detach();
  EXPECT_EQ(overlay.getParentComponent(), nullptr);
  EXPECT_EQ(overlay.getTarget(), nullptr);
}

TEST(EditorCursors, CursorsFromDrawingsAndTheDefaultForABrokenOne) {
  EditorCursors cursors;
  // A drawing that failed to load would give the default cursor, so differing from it shows that
  // each of the six was built.
  for (const auto* cursor : {&cursors.pen, &cursors.eraser, &cursors.line, &cursors.cut, &cursors.connect,
                             &cursors.insert})
    EXPECT_NE(*cursor, juce::MouseCursor());
  // Three ways to fail: tags that do not match, text that is no XML at all, and sound XML whose
  // root is not an SVG. Each falls back to the default cursor, so the caller always gets a usable
  // one.
  EXPECT_EQ(EditorCursors::makeCursor("<svg><g></svg>", 1, 1), juce::MouseCursor());
  EXPECT_EQ(EditorCursors::makeCursor("no drawing", 1, 1), juce::MouseCursor());
  EXPECT_EQ(EditorCursors::makeCursor("<notsvg/>", 1, 1), juce::MouseCursor());
}

}  // namespace
