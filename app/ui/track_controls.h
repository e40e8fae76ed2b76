#pragma once

// The track header's pan and volume sliders, and the angle function of the
// style pie chart.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

// A pan slider showing "L25", "C" or "R50"; its value bar grows from the
// centre.
class PanSlider : public juce::Slider {
 public:
  using juce::Slider::Slider;
  juce::String getTextFromValue(double value) override;
  void paint(juce::Graphics& g) override;
};

// A volume slider whose value bar grows from the left.
class VolumeSlider : public juce::Slider {
 public:
  using juce::Slider::Slider;
  void paint(juce::Graphics& g) override;
};

// The angle in [0, 2π) (2π taken as 6.2831855).
float normaliseAngle(float angle);

}  // namespace loquen
