#pragma once

// A time owner for rows shown without the sentence editor's panel: a fixed
// number of pixels per second over one minute.

#include "panels/timeline/timeline_scale_slider.h"

namespace loquen::test {

struct FixedTimeScale : TimelineScaleSliderAndScrollBar {
  double pixelsPerSecond = 500.0;
  double getScale() const override { return pixelsPerSecond / 27'000'000.0; }
  TickRange getTotalTimeRange() const override { return {0, 27'000'000LL * 60}; }
  TickRange getVisibleTimeRange() const override { return {0, 27'000'000LL * 60}; }
};

}  // namespace loquen::test
