#pragma once

// The owner interface of a value axis: the control that holds the value
// zoom (pixels per value unit) and the value scroll bar (in pixels of the
// value axis) of the curve editors. The sentence editor panel implements it
// over its vertical zoom slider and scroll bar; a curve editor implements it
// too and passes the calls on while it is the shown one.
//
// An empty scale range hides the zoom slider, an empty scroll range limit
// the scroll bar: the value axis of the row on top can then not be zoomed.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class TimelineVerticalScaleSlider {
 public:
  // Shows the zoom slider with these limits; an empty range hides it.
  virtual void setScaleRange(juce::Range<double> /*range*/) {}
  // The zoom slider's limits; a range of one point when it cannot zoom.
  virtual juce::Range<double> getScaleRange() const {
    return juce::Range<double>(getVerticalScale(), getVerticalScale());
  }
  virtual void setVerticalScale(double /*scale*/, juce::NotificationType) {}
  // Pixels per value unit. (Named apart from the time axis's getScale, which
  // the panel and the curve editors implement beside it.)
  virtual double getVerticalScale() const = 0;
  // Lets the zoom control take one wheel step.
  virtual void scaleSliderMouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

 protected:
  ~TimelineVerticalScaleSlider() = default;
};

class TimelineVerticalScaleSliderAndScrollBar : public TimelineVerticalScaleSlider {
 public:
  // Shows the scroll bar with these limits (pixels); an empty range hides it.
  virtual void setScrollRangeLimits(juce::Range<double> /*range*/, juce::NotificationType) {}
  virtual juce::Range<double> getScrollRangeLimits() const = 0;
  virtual void setScrollRange(juce::Range<double> /*range*/, juce::NotificationType) {}
  // Moves the current range to `start`, keeping its length.
  virtual void setScrollRangeStart(double /*start*/, juce::NotificationType) {}
  virtual juce::Range<double> getScrollRange() const = 0;

 protected:
  ~TimelineVerticalScaleSliderAndScrollBar() = default;
};

}  // namespace loquen
