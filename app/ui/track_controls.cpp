/*
 * Paints the pan and volume sliders with one shared routine, formats pan values and wraps angles
 * into a single turn. The sliders differ in where the value bar starts: at the centre or at the
 * left edge.
 */
#include "ui/track_controls.h"

#include <cmath>

namespace loquen {

namespace TrackControlsImpl {

constexpr int accentId = 0;
constexpr int widgetGreyId = 18;

void paintSlider(juce::Slider& slider, juce::Graphics& g, bool fromCentre) {
  auto r = slider.getLookAndFeel().getSliderLayout(slider).sliderBounds;
  if (r.getWidth() < 0) r.setWidth(0);
  // Leaves 2 pixels free above and below. A height of 22 gives 18, so the bar is the middle 6
  // pixels and the marker uses all 18.
  const float e = r.getHeight() < 5 ? 0.0f : static_cast<float>(r.getHeight() - 4);
  const float top = static_cast<float>(r.getY() + 2);
  const float third = e / 3.0f;
  // Only linear styles have a position along a track; others use 0.
  const float p = slider.isHorizontal() || slider.isVertical()
                      ? static_cast<float>(slider.getPositionOfValue(slider.getValue()))
                      : 0.0f;
  const auto x = static_cast<float>(r.getX()), width = static_cast<float>(r.getWidth());

  g.setColour(slider.findColour(widgetGreyId));
  g.fillRect(x, top + third, width, third);
  g.setColour(slider.findColour(juce::Slider::trackColourId));
  if (fromCentre) {
    const float c = x + width / 2.0f;
    // The smaller edge and the absolute width serve both sides: centre 50 and position 30 fill 30
    // to 50.
    g.fillRect(juce::jmin(p, c), top + third, std::abs(c - p), third);
  } else {
    g.fillRect(x, top + third, p - x, third);
  }
  g.setColour(slider.findColour(accentId));
  g.fillRect(p - 2.5f, top, 5.0f, e);
}

}  // namespace TrackControlsImpl

juce::String PanSlider::getTextFromValue(double value) {
  // Halves round to even (the default rounding mode).
  const auto n = static_cast<long long>(std::nearbyint(value * 100.0));
  if (n < 0) return "L" + juce::String(-n);
  if (n == 0) return "C";
  return "R" + juce::String(n);
}

void PanSlider::paint(juce::Graphics& g) { TrackControlsImpl::paintSlider(*this, g, true); }

void VolumeSlider::paint(juce::Graphics& g) { TrackControlsImpl::paintSlider(*this, g, false); }

// -1 becomes about 5.283 and 7 about 0.717. The subtracting loop must come second: a tiny negative
// angle plus a turn can round to exactly twoPi, which it brings back to 0.
float normaliseAngle(float angle) {
  constexpr float twoPi = 6.2831855f;
  while (angle < 0.0f) angle += twoPi;
  while (angle >= twoPi) angle -= twoPi;
  return angle;
}

}  // namespace loquen
