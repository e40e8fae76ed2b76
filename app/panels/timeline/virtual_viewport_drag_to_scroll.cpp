// g++ 12 takes the iterator that juce::ListenerList registers on its own
// stack during a call for a dangling pointer (it is removed before the call
// returns).
#pragma GCC diagnostic ignored "-Wdangling-pointer"

#include "panels/timeline/virtual_viewport_drag_to_scroll.h"

#include <cmath>


namespace loquen {

VirtualViewport::DragToScrollListeners::DragToScrollListeners(VirtualViewport& owner) : viewport(owner) {
  // True also delivers the events of nested children, so a press on a component deep inside the
  // holder arrives here too.
  viewport.holder.addMouseListener(this, true);
  for (auto* position : {&offsetX, &offsetY}) {
    position->addListener(this);
    position->behaviour.setMinimumVelocity(minimumVelocity);
  }
}

VirtualViewport::DragToScrollListeners::~DragToScrollListeners() {
  viewport.holder.removeMouseListener(this);
  juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void VirtualViewport::DragToScrollListeners::stopMomentum() {
  // Setting a position to its current value stops its animation and sends no change, so the view
  // stays put.
  offsetX.setPosition(offsetX.getPosition());
  offsetY.setPosition(offsetY.getPosition());
}

void VirtualViewport::DragToScrollListeners::mouseDown(const juce::MouseEvent& event) {
  // A second source pressed while one is tracked is ignored, so scrollSource stays the first one.
  if (isGlobalMouseListener || !viewport.wouldScrollOnEvent(event.source)) return;
  stopMomentum();
  // The two registrations are exchanged, not added up; with both in place one event would arrive
  // twice.
  viewport.holder.removeMouseListener(this);
  juce::Desktop::getInstance().addGlobalMouseListener(this);
  isGlobalMouseListener = true;
  scrollSource = event.source;
}

void VirtualViewport::DragToScrollListeners::mouseDrag(const juce::MouseEvent& event) {
  if (event.source != scrollSource || isBlockedByIgnoreDragFlag(event.eventComponent)) return;
  const auto offset = event.getEventRelativeTo(&viewport).getOffsetFromDragStart();
  if (!isDragging && offset.getDistanceFromOrigin() > dragStartDistance && viewport.wouldScrollOnEvent(event.source)) {
    isDragging = true;
    // Must be stored before the offsets are zeroed: setPosition can call positionChanged at once,
    // and that subtracts from this value.
    viewPositionAtDragStart = viewport.getViewPosition();
    for (auto* position : {&offsetX, &offsetY}) {
      position->setPosition(0.0);
      position->beginDrag();
    }
  }
  if (isDragging) {
    // drag expects the whole distance since beginDrag, not the step since the last event; grabbed
    // at 0, the position equals the offset.
    offsetX.drag(offset.x);
    offsetY.drag(offset.y);
  }
}

void VirtualViewport::DragToScrollListeners::mouseUp(const juce::MouseEvent& event) {
  if (isGlobalMouseListener && event.source == scrollSource) stopListeningGlobally();
}

void VirtualViewport::DragToScrollListeners::stopListeningGlobally() {
  if (isDragging) {
    // endDrag starts the momentum, which goes on calling positionChanged, so
    // viewPositionAtDragStart has to outlive the drag.
    offsetX.endDrag();
    offsetY.endDrag();
    isDragging = false;
  }
  viewport.holder.addMouseListener(this, true);
  juce::Desktop::getInstance().removeGlobalMouseListener(this);
  isGlobalMouseListener = false;
}

void VirtualViewport::DragToScrollListeners::positionChanged(MomentumPosition&, double) {
  // Truncation is towards zero: from x 1000 an offset of 25.7 gives 975 and one of -25.7 gives
  // 1025.
  viewport.setViewPosition(viewPositionAtDragStart.x - static_cast<juce::int64>(std::trunc(offsetX.getPosition())),
                           viewPositionAtDragStart.y - static_cast<juce::int64>(std::trunc(offsetY.getPosition())));
}

bool VirtualViewport::DragToScrollListeners::isBlockedByIgnoreDragFlag(const juce::Component* component) const {
  // The flag counts on the component itself and on each parent below the viewport.
  for (; component != nullptr && component != &viewport; component = component->getParentComponent())
    if (component->getViewportIgnoreDragFlag()) return true;
  return false;
}

}  // namespace loquen
