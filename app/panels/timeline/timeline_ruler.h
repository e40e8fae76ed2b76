#pragma once

// The time ruler's marks at any zoom. The tick spacing e and the ticks per
// label d follow the scale:
// - one second narrower than 5 px: 10 s ticks labelled every minute, then
//   60 s, 600 s, 6,000 s, ... labelled every 10 ticks, the first not
//   narrower than 5 px;
// - otherwise the largest of 1 s, 0.1 s, 10 ms, 1 ms, ... not wider than
//   50 px, labelled every 10 ticks.
// Labels read "mm:ss" for spacings of at least 0.1 s, else "s.mmm" within
// the first minute and "mm:ss.mmm" beyond it. Minor ticks run from y = 16 to
// the bottom, labelled ones over the full height with their label to the
// right.
//
// computeRulerTicks is the pure choice; TimelineRuler::paintRuler draws it.

#include "panels/timeline/timeline_component.h"

#include <vector>

namespace loquen {

struct RulerTick {
  int x;
  juce::String label;  // empty for a minor tick
  bool labelled;
};

struct RulerTicks {
  juce::int64 spacing = 0;  // e, ticks
  int ticksPerLabel = 10;   // d
  int labelWidth = 0;       // floor(e * s * d), pixels
  std::vector<RulerTick> ticks;
};

inline constexpr int rulerMinorTickTop = 16;
inline constexpr int rulerLabelTop = 2;

// The ticks inside the clip [clipX, clipX + clipWidth) of a component of
// `width` pixels on `axis`; none at a scale not above 0.
RulerTicks computeRulerTicks(const TimelineComponentImplBase& axis, int clipX, int clipWidth, int width);

// The label of a labelled tick at time t for tick spacing e.
juce::String formatRulerLabel(juce::int64 t, juce::int64 spacing);

class TimelineRuler {
 public:
  // Fills the component with the background and draws the ticks and
  // labels of the graphics' clip region. With the application's
  // look-and-feel the labels are "Arial" 14 px.
  static void paintRuler(TimelineComponent& component, juce::Graphics& g, juce::Colour background, juce::Colour ticks,
                         juce::Colour text);
};

}  // namespace loquen
