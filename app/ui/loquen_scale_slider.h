#pragma once

// A zoom slider (timeline and editor zoom) with a zoom-in and a zoom-out
// button at its ends, both made by the look-and-feel. Arrow keys of the
// slider's direction move it by 9/256 of its length; the buttons send those
// keys.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace loquen {

class LoquenScaleSlider : public juce::Slider {
 public:
  static constexpr double keyStep = 9.0 / 256.0;

  explicit LoquenScaleSlider(bool vertical);
  ~LoquenScaleSlider() override;

  void lookAndFeelChanged() override;
  bool keyPressed(const juce::KeyPress& key) override;
  void resized() override;

  // Clicks the button of that direction, or sends its arrow key without one.
  void stepZoom(bool zoomIn);

  juce::Button* getZoomInButton() const { return zoomInButton.get(); }
  juce::Button* getZoomOutButton() const { return zoomOutButton.get(); }

 private:
  juce::KeyPress arrowKey(bool zoomIn) const;
  bool isVertical() const { return getSliderStyle() == LinearVertical; }
  void updateTooltips();

  std::unique_ptr<juce::Button> zoomInButton;
  std::unique_ptr<juce::Button> zoomOutButton;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenScaleSlider)
};

}  // namespace loquen
