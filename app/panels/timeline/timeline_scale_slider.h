#pragma once

// The owner interface of the timeline pieces: the panel that holds the time
// zoom (scale, pixels per tick) and the time scroll bar. Every timeline
// component, ruler and viewport reads the scale and the visible time range
// through it, and zooms or scrolls through it. The track panel and the
// sentence editor panel implement it over their zoom slider and time
// scroll bar.
//
// Times are project ticks (1/27,000,000 s) in signed 64 bits.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

using TickRange = juce::Range<juce::int64>;

class TimelineScaleSlider {
 public:
  // Pixels per tick.
  virtual double getScale() const = 0;
  // Lets the zoom control take one wheel step; how far it zooms is the
  // control's own rule.
  virtual void forwardWheelToScaleSlider(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

 protected:
  ~TimelineScaleSlider() = default;
};

class TimelineScaleSliderAndScrollBar : public TimelineScaleSlider {
 public:
  // The whole scrollable time range.
  virtual TickRange getTotalTimeRange() const = 0;
  // The time range now shown.
  virtual TickRange getVisibleTimeRange() const = 0;
  virtual void setVisibleTimeRange(juce::int64 /*start*/, juce::int64 /*length*/, juce::NotificationType) {}
  // Moves the visible range to `start`, keeping its length.
  virtual void setVisibleTimeStart(juce::int64 /*start*/, juce::NotificationType) {}

 protected:
  ~TimelineScaleSliderAndScrollBar() = default;
};

}  // namespace loquen
