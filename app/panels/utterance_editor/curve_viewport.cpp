/*
 * Reports changes of the visible area to listeners and divides each wheel event between this view
 * and its ancestors, depending on the value axis, the timeline owner and Shift.
 */
#include "panels/utterance_editor/curve_viewport.h"

#include "panels/timeline/mouse_event_copy.h"
#include "panels/utterance_editor/curve_editor_component.h"

namespace loquen::UtteranceEditorImpl {

namespace {

juce::MouseWheelDetails withDeltas(juce::MouseWheelDetails wheel, float deltaX, float deltaY) {
  wheel.deltaX = deltaX;
  wheel.deltaY = deltaY;
  return wheel;
}

}  // namespace

void TimeseriesParameterEditorBase::Viewport::visibleAreaChanged(const juce::Rectangle<int>& area) {
  // Iterates over a copy, so a callback may add or remove listeners. The check against the live
  // list skips one that an earlier callback removed.
  const juce::Array<Listener*> current = listeners;
  for (Listener* listener : current)
    if (listeners.contains(listener)) listener->viewportVisibleAreaChanged(area);
}

void TimeseriesParameterEditorBase::Viewport::passToParent(const juce::MouseEvent& event,
                                                           const juce::MouseWheelDetails& wheel) {
  passWheelToAncestor(*this, event, wheel);
}

void TimeseriesParameterEditorBase::Viewport::mouseWheelMove(const juce::MouseEvent& event,
                                                             const juce::MouseWheelDetails& wheel) {
  auto* surface = dynamic_cast<EditorComponent*>(getViewedComponent());
  auto* slider = surface != nullptr ? surface->getValueOwner() : nullptr;
  const bool addressedHere = event.eventComponent == this;
  if (slider == nullptr || slider->getScaleRange().isEmpty()) {
    passToParent(event, wheel);
    return;
  }
  // Without a timeline owner there is no time scrolling to feed: the view tries the whole event,
  // and what it cannot use goes up undivided.
  if (surface->getTimelineOwner() == nullptr) {
    if (addressedHere && useMouseWheelMoveIfNeeded(event, wheel)) return;
    if (addressedHere) passToParent(event, wheel);
    return;
  }
  if (event.mods.isShiftDown()) {
    passToParent(event, wheel);
    return;
  }
  // Deltas (0.3, 0.5) become (0, 0.5) for this view, passed up if it cannot scroll, and (0.3, 0),
  // which goes up in either case.
  const juce::MouseWheelDetails vertical = withDeltas(wheel, 0.0f, wheel.deltaY);
  if (!(addressedHere && useMouseWheelMoveIfNeeded(event, vertical))) passToParent(event, vertical);
  passToParent(event, withDeltas(wheel, wheel.deltaX, 0.0f));
}

}  // namespace loquen::UtteranceEditorImpl
