#pragma once

// Conversions between project time and pixels of a component on the time
// axis, and their value-axis extension for curve editors.
//
// With s the owner's scale (pixels per tick), s' = s when s > 0 else 1, and
// offset = x offset (a fixed left margin) + timeline offset (minus the
// horizontal view position, set by the timeline viewport):
//   timeToX(t)       = floor(t*s + 0.5) + offset
//   timeRangeToX     = [floor(t1*s), max(floor(t1*s), ceil(t2*s))) + offset,
//                      empty at floor(t1*s) for an empty range
//   xToTime(x)       = floor((x - offset) / s' + 0.5)
//   xRangeToTime     = [floor((x1 - offset)/s'), max(start, ceil((x2 - offset)/s')))
//   secondsToX(sec)  = floor(sec * 27e6 * s + 0.5) + offset
//   xToSeconds(x)    = (x - offset) / (s' * 27e6)
// Pixels of realised components are ints; times and the timeline offset are
// 64-bit, and both directions use the full 64-bit offset.

#include "panels/timeline/timeline_scale_slider.h"

namespace loquen {

class TimelineVerticalScaleSliderAndScrollBar;

using PixelRange = juce::Range<int>;

class TimelineComponentImplBase {
 public:
  explicit TimelineComponentImplBase(TimelineScaleSliderAndScrollBar* owner) : owner(owner) {}
  virtual ~TimelineComponentImplBase() = default;

  // The owner's visible range and scale; empty and 0 without an owner.
  virtual TickRange getVisibleTimeRange() const;
  virtual double getScale() const;

  int timeToX(juce::int64 time) const;
  PixelRange timeRangeToX(TickRange range) const;
  juce::int64 xToTime(int x) const;
  TickRange xRangeToTime(PixelRange range) const;
  int secondsToX(double seconds) const;
  double xToSeconds(int x) const;

  TimelineScaleSliderAndScrollBar* getTimelineOwner() const noexcept { return owner; }
  void setTimelineOwner(TimelineScaleSliderAndScrollBar* newOwner) noexcept { owner = newOwner; }
  int getXOffset() const noexcept { return xOffset; }
  void setXOffset(int offset) noexcept { xOffset = offset; }
  juce::int64 getTimelineOffset() const noexcept { return timelineOffset; }
  void setTimelineOffsetValue(juce::int64 offset) noexcept { timelineOffset = offset; }

  // The scale used for dividing: the scale when above 0, else 1.
  double getDivisorScale() const;

 private:
  // x offset + timeline offset; the sum with a pixel is clamped to the int
  // range of a realised component only at the end, so an offset past 2^31
  // still gives the right pixel.
  double pixelOffset() const;
  // x - offset with the full 64-bit offset.
  double unoffset(int x) const;

  TimelineScaleSliderAndScrollBar* owner = nullptr;
  int xOffset = 0;
  juce::int64 timelineOffset = 0;
};

// The value axis of a curve editor: high at y = 0, growing downwards by the
// value scale (pixels per value unit). The axis is degenerate when the scale
// is 0 or low = high: every y is the low value and every value y 0.
class ValueTimelineComponentImplBase : public TimelineComponentImplBase {
 public:
  ValueTimelineComponentImplBase(TimelineScaleSliderAndScrollBar* owner, double low, double high,
                                 TimelineVerticalScaleSliderAndScrollBar* valueOwner)
      : TimelineComponentImplBase(owner), low(low), high(high), valueOwner(valueOwner) {}

  double yToValue(double y) const;
  int valueToY(double value) const;
  PixelRange valueRangeToY(juce::Range<double> range) const;

  double getValueScale() const noexcept { return valueScale; }
  void setValueScale(double scale) noexcept { valueScale = scale; }
  juce::Range<double> getValueRange() const noexcept { return {low, high}; }
  void setValueRange(double newLow, double newHigh) noexcept {
    low = newLow;
    high = newHigh;
  }
  TimelineVerticalScaleSliderAndScrollBar* getValueOwner() const noexcept { return valueOwner; }

 private:
  bool isDegenerate() const noexcept { return valueScale == 0.0 || low == high; }

  double low, high;
  TimelineVerticalScaleSliderAndScrollBar* valueOwner;
  double valueScale = 1.0;
};

}  // namespace loquen
