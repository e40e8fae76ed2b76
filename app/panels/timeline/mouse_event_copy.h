#pragma once

// Helpers of the timeline's mouse handling: a copy of a mouse event with
// other modifier keys and another position (the rest stays), whether the
// pointer moved since the press, and the wheel passed up to the ancestors.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

inline juce::MouseEvent copyMouseEvent(const juce::MouseEvent& event, juce::ModifierKeys mods,
                                       juce::Point<float> position) {
  return juce::MouseEvent(event.source, position, mods, event.pressure, event.orientation, event.rotation,
                          event.tiltX, event.tiltY, event.eventComponent, event.originalComponent, event.eventTime,
                          event.mouseDownPosition, event.mouseDownTime, event.getNumberOfClicks(),
                          event.mouseWasDraggedSinceMouseDown());
}

// Whether the pointer stands anywhere else than at the press. (JUCE's own
// mouseWasDraggedSinceMouseDown also counts a press held for 300 ms, which
// would turn a slow click into a drag.)
inline bool pointerMovedSincePress(const juce::MouseEvent& event) {
  return event.getPosition() != event.getMouseDownPosition().roundToInt();
}

// The nearest enabled component from `component` upwards (itself included).
inline juce::Component* findFirstEnabledAncestor(juce::Component* component) {
  while (component != nullptr && !component->isEnabled()) component = component->getParentComponent();
  return component;
}

// Passes a wheel event to the nearest enabled ancestor of `component`, as
// juce::Component does for a wheel it does not use.
inline void passWheelToAncestor(juce::Component& component, const juce::MouseEvent& event,
                                const juce::MouseWheelDetails& wheel) {
  if (auto* ancestor = findFirstEnabledAncestor(component.getParentComponent()))
    ancestor->mouseWheelMove(event.getEventRelativeTo(ancestor), wheel);
}

}  // namespace loquen
