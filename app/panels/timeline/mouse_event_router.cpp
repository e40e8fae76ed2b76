/*
 * Settles at each hit test whether the router or the components below it get the pointer, and
 * passes on the events it does get. findRoute asks the siblings and the main target, and hitTest,
 * mouseDown and getMouseCursor rest on its answer. A press goes to the handler at once; only
 * mouseUp decides whether it was a drag or a click for the component remembered in mouseDown. Once
 * a press has moved, dragged keeps the cursor and the release with the main target.
 */
#include "panels/timeline/mouse_event_router.h"

#include "panels/timeline/mouse_event_copy.h"

namespace loquen {

void MouseEventRouter::PassThroughChild::mouseDown(const juce::MouseEvent& event) {
  if (receiver != nullptr) receiver->mouseDown(event.getEventRelativeTo(receiver));
}

void MouseEventRouter::PassThroughChild::mouseDrag(const juce::MouseEvent& event) {
  if (receiver != nullptr) receiver->mouseDrag(event.getEventRelativeTo(receiver));
}

void MouseEventRouter::PassThroughChild::mouseUp(const juce::MouseEvent& event) {
  if (receiver != nullptr) receiver->mouseUp(event.getEventRelativeTo(receiver));
}

void MouseEventRouter::PassThroughChild::mouseWheelMove(const juce::MouseEvent& event,
                                                        const juce::MouseWheelDetails& wheel) {
  if (receiver != nullptr) receiver->mouseWheelMove(event.getEventRelativeTo(receiver), wheel);
}

juce::MouseCursor MouseEventRouter::PassThroughChild::getMouseCursor() {
  return receiver != nullptr ? receiver->getMouseCursor() : juce::Component::getMouseCursor();
}

void MouseEventRouter::PassThroughChild::modifierKeysChanged(const juce::ModifierKeys& mods) {
  if (receiver != nullptr) receiver->modifierKeysChanged(mods);
}

MouseEventRouter::MouseEventRouter() { setInterceptsMouseClicks(true, true); }

void MouseEventRouter::setTarget(juce::Component* newTarget) {
  target = newTarget;
  // Both casts give null for a null or unsuitable target. A non-null handler thus implies a
  // non-null target, which is why the mouse methods test only handler.
  handler = dynamic_cast<MouseEventHandler*>(newTarget);
  routing = dynamic_cast<RoutedMouseTarget*>(newTarget);
}

juce::Component* MouseEventRouter::getComponentUnderneath(juce::Point<int> position) const {
  auto* parent = getParentComponent();
  if (parent == nullptr) return nullptr;
  for (int i = parent->getNumChildComponents(); --i >= 0;) {
    auto* child = parent->getChildComponent(i);
    if (child == this || !child->isVisible()) continue;
    if (auto* found = child->getComponentAt(child->getLocalPoint(this, position))) return found;
  }
  return nullptr;
}

MouseEventRouter::Route MouseEventRouter::findRoute(juce::Point<int> position, const juce::ModifierKeys& mods) const {
  Route route;
  auto* parent = getParentComponent();
  if (target == nullptr || handler == nullptr || parent == nullptr) return route;
  bool covered = false;
  for (int i = parent->getNumChildComponents(); --i >= 0;) {
    auto* child = parent->getChildComponent(i);
    if (child == this || child == target || !child->isVisible()) continue;
    auto* found = child->getComponentAt(child->getLocalPoint(this, position));
    // Climbs from the deepest component hit to the first RoutedMouseTarget, whose answer stands
    // for everything inside it. Reaching the parent without finding one means an ordinary
    // component, which covers the point; a target that answers notInterested does not cover it.
    for (auto* c = found; found != nullptr; c = c->getParentComponent()) {
      if (c == nullptr || c == parent) {
        covered = true;
        break;
      }
      if (auto* asked = dynamic_cast<RoutedMouseTarget*>(c)) {
        const int answer = asked->getMouseRouting(c->getLocalPoint(this, position), mods);
        // A sibling that wants the mouse itself ends the search with an empty route, so takeMouse
        // stays false and the router lets the point through.
        if (answer == RoutedMouseTarget::takeMouse) return {};
        if (answer == RoutedMouseTarget::clicksOnly) {
          if (route.clickTarget == nullptr) {
            route.clickTarget = asked;
            route.clickComponent = c;
          }
          covered = true;
        }
        break;
      }
    }
  }
  const int answer = routing != nullptr ? routing->getMouseRouting(target->getLocalPoint(this, position), mods) : 0;
  // An answer of 3 over an ordinary sibling gives false, over siblings that are not interested it
  // gives true; an answer of 2 ignores covered.
  route.takeMouse = answer == RoutedMouseTarget::takeMouse || (answer == RoutedMouseTarget::takeUnlessCovered && !covered);
  return route;
}

juce::ModifierKeys MouseEventRouter::currentModifiers() {
  auto mods = juce::ModifierKeys::currentModifiers;
  // The stored modifiers follow the events JUCE has delivered. With no button held the system is
  // asked, so that a key pressed since then counts.
  if (!mods.isAnyMouseButtonDown()) mods = juce::ModifierKeys::getCurrentModifiersRealtime();
  return mods;
}

bool MouseEventRouter::hitTest(int x, int y) {
  if (target == nullptr || handler == nullptr) return false;
  const auto mods = currentModifiers();
  // Goes on with no button held, or with left but not right; left plus right, or the middle button
  // alone, falls through to the components below.
  if (mods.isAnyMouseButtonDown() && !(mods.isLeftButtonDown() && !mods.isRightButtonDown())) return false;
  if (dragged) return true;
  if (!findRoute({x, y}, mods).takeMouse) return false;
  // The point may hit a child of a scroll bar, such as one of its buttons, so the ancestors are
  // checked too.
  for (auto* c = getComponentUnderneath({x, y}); c != nullptr; c = c->getParentComponent())
    if (dynamic_cast<juce::ScrollBar*>(c) != nullptr) return false;
  return true;
}

void MouseEventRouter::mouseDown(const juce::MouseEvent& event) {
  if (handler == nullptr) return;
  // Looked up at the press and kept until the release. The SafePointer turns null if the component
  // is deleted meanwhile, and mouseUp then treats the gesture as the handler's.
  clickComponent = findRoute(event.getPosition(), event.mods).clickComponent;
  dragged = false;
  handler->handleMouseDown(event.getEventRelativeTo(target));
}

void MouseEventRouter::mouseDrag(const juce::MouseEvent& event) {
  if (handler == nullptr) return;
  if (pointerMovedSincePress(event)) dragged = true;
  handler->handleMouseDrag(event.getEventRelativeTo(target));
}

void MouseEventRouter::mouseUp(const juce::MouseEvent& event) {
  if (handler == nullptr) return;
  auto* clicked = clickComponent.getComponent();
  if (dragged || pointerMovedSincePress(event) || clicked == nullptr) {
    handler->handleMouseUp(event.getEventRelativeTo(target));
  } else {
    // The handler has already seen the press, so it must drop its gesture before the other
    // component gets the click.
    handler->cancelMouseGesture();
    const auto click = event.getEventRelativeTo(clicked);
    const juce::Component::SafePointer<juce::Component> alive(clicked);
    clicked->mouseDown(click);
    // The press may have deleted the component, so the release is sent only if it still exists.
    if (alive != nullptr) clicked->mouseUp(click);
  }
  clickComponent = nullptr;
  dragged = false;
}

void MouseEventRouter::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  if (auto* underneath = getComponentUnderneath(event.getPosition()))
    underneath->mouseWheelMove(event.getEventRelativeTo(underneath), wheel);
  else
    passWheelToAncestor(*this, event, wheel);
}

juce::MouseCursor MouseEventRouter::getMouseCursor() {
  if (target == nullptr || handler == nullptr || routing == nullptr) return juce::Component::getMouseCursor();
  const auto position = getMouseXYRelative();
  const auto mods = currentModifiers();
  if (dragged) return routing->getRoutedMouseCursor(target->getLocalPoint(this, position), mods);
  if (!mods.isRightButtonDown()) {
    const auto route = findRoute(position, mods);
    if (route.takeMouse) {
      // A press without movement would end as a click for clickTarget, so its cursor is the one
      // shown.
      if (route.clickTarget != nullptr)
        return route.clickTarget->getRoutedMouseCursor(route.clickComponent->getLocalPoint(this, position), mods);
      return routing->getRoutedMouseCursor(target->getLocalPoint(this, position), mods);
    }
  }
  return juce::Component::getMouseCursor();
}

void MouseEventRouter::modifierKeysChanged(const juce::ModifierKeys&) {
  // A modifier key alone brings no mouse move, and without one JUCE would not look again at what
  // lies under a resting pointer.
  juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
}

}  // namespace loquen
