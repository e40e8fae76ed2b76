/*
 * Keeps one end fixed, moves the other to the click, and orders the two so that the range is never
 * reversed.
 */
#include "panels/timeline/time_selection_extend.h"

#include <algorithm>
#include <cstdlib>

namespace loquen {

namespace {
constexpr int minimumWidth = 2;
}

TickRange extendTimeSelection(const std::optional<TickRange>& selection, juce::int64 playPosition,
                              juce::int64 clickedTime, const std::function<int(juce::int64)>& timeToX,
                              const std::function<juce::int64(int)>& xToTime) {
  auto c = clickedTime;
  auto anchor = playPosition;
  // With 100 to 200 selected, a click at 180 keeps 100 and one at 130 keeps 200; the tie at 150
  // keeps the end.
  if (selection) anchor = selection->getEnd() - c < c - selection->getStart() ? selection->getStart() : selection->getEnd();
  const int anchorX = timeToX(anchor);
  if (std::abs(timeToX(c) - anchorX) < minimumWidth) c = xToTime(anchorX + (c >= anchor ? minimumWidth : -minimumWidth));
  return {std::min(anchor, c), std::max(anchor, c)};
}

}  // namespace loquen
