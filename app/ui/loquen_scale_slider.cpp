/*
 * Steps a zoom slider from one place: a click on an end button and a stepZoom request both end up
 * as the arrow key of their direction, and keyPressed turns that key into a new value. The buttons
 * come from the look-and-feel and may be null, so the code checks them before use. Their layout
 * follows the orientation, the size and which of the two exist.
 */
#include "ui/loquen_scale_slider.h"

namespace loquen {

LoquenScaleSlider::LoquenScaleSlider(bool vertical)
    : juce::Slider(vertical ? LinearVertical : LinearHorizontal, NoTextBox) {
  // The slider has no parent yet, so this look-and-feel is the default one.
  zoomInButton.reset(getLookAndFeel().createSliderButton(*this, true));
  zoomOutButton.reset(getLookAndFeel().createSliderButton(*this, false));
  for (auto* button : {zoomInButton.get(), zoomOutButton.get()}) {
    if (button == nullptr) continue;
    addAndMakeVisible(button);
    button->setAccessible(false);
  }
  if (zoomInButton != nullptr) zoomInButton->onClick = [this] { keyPressed(arrowKey(true)); };
  if (zoomOutButton != nullptr) zoomOutButton->onClick = [this] { keyPressed(arrowKey(false)); };
  updateTooltips();
}

// Deleting a child detaches it from its parent, so the buttons go while the slider is still whole.
LoquenScaleSlider::~LoquenScaleSlider() {
  zoomInButton.reset();
  zoomOutButton.reset();
}

void LoquenScaleSlider::updateTooltips() {
  if (zoomInButton != nullptr) zoomInButton->setTooltip(TRANS("Zoom In"));
  if (zoomOutButton != nullptr) zoomOutButton->setTooltip(TRANS("Zoom Out"));
}

// TRANS translates at the moment of the call, so the tooltips are set again here. The buttons
// themselves are kept.
void LoquenScaleSlider::lookAndFeelChanged() {
  juce::Slider::lookAndFeelChanged();
  updateTooltips();
}

juce::KeyPress LoquenScaleSlider::arrowKey(bool zoomIn) const {
  if (isVertical()) return juce::KeyPress(zoomIn ? juce::KeyPress::upKey : juce::KeyPress::downKey);
  return juce::KeyPress(zoomIn ? juce::KeyPress::rightKey : juce::KeyPress::leftKey);
}

// Moves in proportion of length, not in value, so a step covers the same distance on a skewed
// range. From 0.98 a forward step of about 0.035 is cut to 1.0. Keys with Shift, Ctrl or Alt go to
// the base slider.
bool LoquenScaleSlider::keyPressed(const juce::KeyPress& key) {
  const auto mods = key.getModifiers();
  if (!mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown()) {
    const int code = key.getKeyCode();
    const bool forwards = isVertical() ? code == juce::KeyPress::upKey : code == juce::KeyPress::rightKey;
    const bool backwards = isVertical() ? code == juce::KeyPress::downKey : code == juce::KeyPress::leftKey;
    if (forwards || backwards) {
      const double proportion =
          juce::jlimit(0.0, 1.0, valueToProportionOfLength(getValue()) + (forwards ? keyStep : -keyStep));
      setValue(proportionOfLengthToValue(proportion), juce::sendNotificationAsync);
      return true;
    }
  }
  return juce::Slider::keyPressed(key);
}

// triggerClick posts the click, so with a button the value changes after this call has returned.
void LoquenScaleSlider::stepZoom(bool zoomIn) {
  if (auto* button = zoomIn ? zoomInButton.get() : zoomOutButton.get())
    button->triggerClick();
  else
    keyPressed(arrowKey(zoomIn));
}

void LoquenScaleSlider::resized() {
  const int w = getWidth(), h = getHeight();
  auto* in = zoomInButton.get();
  auto* out = zoomOutButton.get();
  if (in != nullptr && out != nullptr) {
    if (!isVertical()) {
      // At 200 by 20 the buttons are 20-pixel squares at x 0 and 180, leaving 160 for the track.
      if (w >= 2 * h) {
        const int side = juce::jmin(w, h);
        out->setBounds(0, 0, side, h);
        const int m = juce::jmin(w - side, h);
        in->setBounds(w - m, 0, m, h);
      } else {
        out->setBounds(w - w / 2, 0, w / 2, h);
        in->setBounds(0, 0, w - w / 2, h);
      }
    } else {
      if (h >= 2 * w) {
        const int side = juce::jmin(h, w);
        in->setBounds(0, 0, w, side);
        const int e = juce::jmin(h - side, w);
        out->setBounds(0, h - e, w, e);
      } else {
        in->setBounds(0, 0, w, h / 2);
        out->setBounds(0, h / 2, w, h - h / 2);
      }
    }
  } else if (!isVertical()) {
    // With a single button, it gets a square at its own end, cut to the length available.
    int remaining = w;
    if (out != nullptr) {
      const int side = juce::jmin(h, remaining);
      out->setBounds(0, 0, side, h);
      remaining -= side;
    }
    if (in != nullptr) {
      const int side = juce::jmin(h, remaining);
      in->setBounds(w - side, 0, side, h);
    }
  } else {
    int remaining = h;
    if (in != nullptr) {
      const int side = juce::jmin(w, remaining);
      in->setBounds(0, 0, w, side);
      remaining -= side;
    }
    if (out != nullptr) {
      const int side = juce::jmin(w, remaining);
      out->setBounds(0, h - side, w, side);
    }
  }
  juce::Slider::resized();
}

}  // namespace loquen
