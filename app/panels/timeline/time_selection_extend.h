#pragma once

// Shift-click on a ruler or a layer: the selection grows or shrinks to the
// clicked time c from its end farther from c (from the play position when
// there is none). A click closer than 2 px to that anchor still selects
// 2 px, toward the side of the click.

#include "panels/timeline/timeline_scale_slider.h"

#include <functional>
#include <optional>

namespace loquen {

TickRange extendTimeSelection(const std::optional<TickRange>& selection, juce::int64 playPosition,
                              juce::int64 clickedTime, const std::function<int(juce::int64)>& timeToX,
                              const std::function<juce::int64(int)>& xToTime);

}  // namespace loquen
