#pragma once

// Buttons that carry their own images: the zoom buttons of LoquenScaleSlider,
// the tool bar's menu button, and the track header's solo and mute buttons.

#include "ui/loquen_look_and_feel.h"

namespace loquen {

// A magnifier with a plus (increment: zoom in) or a minus, drawn in the
// button's label text colour on the deep background (own colour 16).
class LoquenLookAndFeel::ScaleSliderButton : public juce::DrawableButton {
 public:
  explicit ScaleSliderButton(bool isIncrement);
  void lookAndFeelChanged() override;
  bool isIncrement() const { return increment; }

 private:
  void rebuildImage();
  const bool increment;
};

// Three bars with round ends, square on every side.
class MenuButton : public juce::DrawableButton {
 public:
  explicit MenuButton(const juce::String& name);
  void updateAppearance();
  void lookAndFeelChanged() override { updateAppearance(); }
};

// The solo ("S") or mute ("m") button of a track header; looks the same in
// both themes.
class SoloMuteButton : public juce::DrawableButton {
 public:
  explicit SoloMuteButton(bool isSolo);
  void updateImages();
  void lookAndFeelChanged() override {}
  juce::Rectangle<float> getImageBounds() const override;
  void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
  bool isSolo() const { return solo; }

 private:
  const bool solo;
};

}  // namespace loquen
