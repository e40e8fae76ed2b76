/*
 * Turns mouse events into a time read-out: the move, enter and drag handlers convert the event to
 * this component's coordinates and pass the position to pointerPositionChanged, which sends the
 * formatted time to the nearest StatusContainer ancestor. Leaving sends no position, which yields
 * an empty text. The wheel takes a separate path, into the inherited handleMouseWheel.
 */
#include "panels/timeline/timeline_component.h"

#include "panels/timeline/timeline_time_format.h"
#include "ui/editor_status_bar.h"

#include <cmath>

namespace loquen {

using StatusContainer = LoquenProcessorEditorImpl::EditorBase::StatusBar::Container;

TimelineComponent::TimelineComponent(TimelineScaleSliderAndScrollBar* owner) : TimelineComponentImpl(owner) {}

juce::String TimelineComponent::getPointerTimeText(std::optional<juce::Point<int>> position) const {
  if (!position) return {};
  const double offset = static_cast<double>(getXOffset()) + static_cast<double>(getTimelineOffset());
  const double time = std::floor((position->x - offset) / getDivisorScale() + 0.5);
  // Tested before the cast, because converting a double outside the int64 range is undefined. The
  // negated form also catches NaN, and the upper bound is exclusive since 2^63 itself does not
  // fit.
  if (!(time >= -9.2233720368547758e18 && time < 9.2233720368547758e18)) return {};
  return formatTimelineTime(static_cast<juce::int64>(time));
}

void TimelineComponent::pointerPositionChanged(std::optional<juce::Point<int>> position) {
  if (auto* container = findParentComponentOfClass<StatusContainer>())
    container->showStatus(true, statusKind, getPointerTimeText(position));
}

void TimelineComponent::mouseMove(const juce::MouseEvent& event) {
  pointerPositionChanged(event.getEventRelativeTo(this).getPosition());
}

void TimelineComponent::mouseEnter(const juce::MouseEvent& event) {
  pointerPositionChanged(event.getEventRelativeTo(this).getPosition());
}

void TimelineComponent::mouseDrag(const juce::MouseEvent& event) {
  pointerPositionChanged(event.getEventRelativeTo(this).getPosition());
}

void TimelineComponent::mouseExit(const juce::MouseEvent&) { pointerPositionChanged(std::nullopt); }

void TimelineComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  handleMouseWheel(*this, event, wheel);
}

}  // namespace loquen
