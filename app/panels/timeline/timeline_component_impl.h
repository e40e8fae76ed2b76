#pragma once

// The mixins of components on the time axis.
//
// TimelineComponentImpl<Derived, ComponentBase> puts the time/pixel
// conversions (TimelineComponentImplBase) into a component and lays it out
// again (resized) when its timeline changes.
//
// TimelineComponentWheelImpl<Derived, ImplBase, ComponentBase> adds the wheel:
// Ctrl+wheel zooms through the owner and scrolls the enclosing timeline
// viewport (or plain juce::Viewport) so that the time under the pointer
// stays at the same x; any other wheel goes up to the nearest enabled
// ancestor, which scrolls.

#include "panels/timeline/mouse_event_copy.h"
#include "panels/timeline/timeline_component_impl_base.h"
#include "panels/timeline/virtual_timeline_viewport.h"

namespace loquen {

template <typename Derived, typename ComponentBase>
class TimelineComponentImpl : public TimelineComponentImplBase {
 public:
  explicit TimelineComponentImpl(TimelineScaleSliderAndScrollBar* owner) : TimelineComponentImplBase(owner) {}

 protected:
  void relayOutForTimeline() { static_cast<ComponentBase&>(static_cast<Derived&>(*this)).resized(); }
};

template <typename Derived, typename ImplBase, typename ComponentBase>
class TimelineComponentWheelImpl {
 public:
  void handleMouseWheel(ComponentBase& component, const juce::MouseEvent& originalEvent,
                        const juce::MouseWheelDetails& wheel) {
    const auto event = originalEvent.getEventRelativeTo(&component);
    const ImplBase& axis = static_cast<const ImplBase&>(static_cast<const Derived&>(*this));
    auto* owner = axis.getTimelineOwner();
    if (owner == nullptr || !event.mods.isCtrlDown()) {
      passWheelToAncestor(component, event, wheel);
      return;
    }
    const auto rounded = event.position.roundToInt();
    const double pointerSeconds = axis.xToSeconds(rounded.x);
    const auto zoomEvent = copyMouseEvent(event, event.mods.withoutFlags(juce::ModifierKeys::ctrlModifier),
                                          rounded.toFloat());
    if (auto* timeline = component.template findParentComponentOfClass<VirtualTimelineViewport>()) {
      const int pointerInViewport = timeline->getLocalPoint(&component, rounded).x;
      owner->forwardWheelToScaleSlider(zoomEvent, wheel);
      const auto view = timeline->getViewPosition();
      timeline->setViewPosition(view.x + axis.secondsToX(pointerSeconds) - pointerInViewport, view.y);
    } else if (auto* viewport = component.template findParentComponentOfClass<juce::Viewport>()) {
      const int pointerInViewport = viewport->getLocalPoint(&component, rounded).x;
      owner->forwardWheelToScaleSlider(zoomEvent, wheel);
      viewport->setViewPosition(axis.secondsToX(pointerSeconds) - pointerInViewport, viewport->getViewPositionY());
    } else {
      owner->forwardWheelToScaleSlider(zoomEvent, wheel);
    }
  }

 protected:
  ~TimelineComponentWheelImpl() = default;
};

}  // namespace loquen
