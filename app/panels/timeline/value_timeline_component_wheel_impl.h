#pragma once

// The wheel of a component with a time axis and a value axis (a curve
// editing surface). Ctrl+wheel zooms around the pointer: the value axis when
// it can be zoomed (its owner's scale range is not one point), the time axis
// with Shift held or when the values cannot be zoomed. With both axes and no
// Shift the vertical delta zooms the values and the horizontal delta the
// time. Afterwards the enclosing viewports are moved so that the time and
// the value under the pointer stay under it. A wheel without Ctrl lets the
// enclosing timeline viewport scroll both ways without visible bars and
// goes up to the parent.
//
// `Derived` is the component class, which also derives from
// ValueTimelineComponentImplBase.

#include "panels/timeline/mouse_event_copy.h"
#include "panels/timeline/timeline_component_impl_base.h"
#include "panels/timeline/timeline_vertical_scale_slider.h"
#include "panels/timeline/virtual_timeline_viewport.h"

namespace loquen {

template <typename Derived, typename ComponentBase>
class ValueTimelineComponentWheelImpl {
 public:
  void handleMouseWheel(ComponentBase& component, const juce::MouseEvent& originalEvent,
                        const juce::MouseWheelDetails& wheel) {
    const auto event = originalEvent.getEventRelativeTo(&component);
    const ValueTimelineComponentImplBase& axis =
        static_cast<const ValueTimelineComponentImplBase&>(static_cast<const Derived&>(*this));
    auto* timeOwner = axis.getTimelineOwner();
    auto* valueOwner = axis.getValueOwner();
    if (timeOwner == nullptr && valueOwner == nullptr) {
      passWheelToAncestor(component, event, wheel);
      return;
    }
    const bool usable = valueOwner != nullptr && !valueOwner->getScaleRange().isEmpty();
    auto* timeline = component.template findParentComponentOfClass<VirtualTimelineViewport>();
    if (!event.mods.isCtrlDown()) {
      if (timeline != nullptr)
        timeline->setScrollBarsShown(timeline->areScrollBarsShownWhenNeeded(true),
                                     timeline->areScrollBarsShownWhenNeeded(false), true, true);
      passWheelToAncestor(component, event, wheel);
      return;
    }
    const bool shift = event.mods.isShiftDown();
    const bool timeTakesPart = timeOwner != nullptr && (!usable || shift);
    const bool valueTakesPart = valueOwner != nullptr && (timeOwner == nullptr || (usable && !shift));
    const auto rounded = event.position.roundToInt();

    double pointerSeconds = 0.0;
    int pointerX = 0;
    if (timeTakesPart && timeline != nullptr) {
      pointerSeconds = axis.xToSeconds(rounded.x);
      pointerX = timeline->getLocalPoint(&component, rounded).x;
    }
    auto* valueViewport = component.template findParentComponentOfClass<juce::Viewport>();
    double pointerValue = 0.0;
    int pointerY = 0;
    if (valueTakesPart && valueViewport != nullptr) {
      pointerValue = axis.yToValue(event.position.y);
      pointerY = valueViewport->getLocalPoint(&component, rounded).y;
    }

    const auto zoomEvent =
        copyMouseEvent(event, event.mods.withoutFlags(juce::ModifierKeys::ctrlModifier), rounded.toFloat());
    if (usable && timeOwner == nullptr) {
      valueOwner->scaleSliderMouseWheelMove(zoomEvent, wheel);
    } else if (timeOwner != nullptr && valueOwner != nullptr && usable && !shift) {
      auto vertical = wheel;
      vertical.deltaX = 0.0f;
      valueOwner->scaleSliderMouseWheelMove(zoomEvent, vertical);
      auto horizontal = wheel;
      horizontal.deltaY = 0.0f;
      timeOwner->forwardWheelToScaleSlider(zoomEvent, horizontal);
    } else if (timeOwner != nullptr) {
      timeOwner->forwardWheelToScaleSlider(zoomEvent, wheel);
    }

    if (timeTakesPart && timeline != nullptr) {
      const auto view = timeline->getViewPosition();
      timeline->setViewPosition(view.x + axis.secondsToX(pointerSeconds) - pointerX, view.y);
    }
    if (valueTakesPart && valueViewport != nullptr) {
      int valueY = axis.valueToY(pointerValue);
      if (auto* viewed = valueViewport->getViewedComponent())
        valueY = viewed->getLocalPoint(&component, juce::Point<int>(0, valueY)).y;
      valueViewport->setViewPosition(valueViewport->getViewPositionX(), valueY - pointerY);
    }
  }

 protected:
  ~ValueTimelineComponentWheelImpl() = default;
};

}  // namespace loquen
