/*
 * Decides at each timer tick whether the tip should appear or go. It returns show or hide just
 * when the shown state flips, so repeated ticks do not repeat the action.
 */
#include "panels/utterance_editor/curves/selection_tooltip_clock.h"

#include <cmath>

namespace loquen::UtteranceEditorImpl {

SelectionTooltipClock::Action SelectionTooltipClock::tick(bool haveText, juce::Point<int> pointer, uint32_t now) {
  if (!haveText) {
    if (!tipShown) return Action::none;
    tipShown = false;
    return Action::hide;
  }
  const auto distance = static_cast<int>(pointer.toDouble().getDistanceFrom(lastMousePosition.toDouble()));
  // Updated after small moves too, so a slow drift of at most 12 pixels per tick does not restart
  // the wait.
  lastMousePosition = pointer;
  if (distance > kMovePixels) {
    lastMoveTime = now;
    if (!tipShown) return Action::none;
    tipShown = false;
    return Action::hide;
  }
  // The counter wraps; the difference of two readings does not.
  if (now - lastMoveTime > static_cast<uint32_t>(kStillMilliseconds)) {
    const bool wasShown = tipShown;
    tipShown = true;
    return wasShown ? Action::none : Action::show;
  }
  return Action::none;
}

}  // namespace loquen::UtteranceEditorImpl
