/*
 * Routes wheel movements from scroll bars to the viewport around them, after optionally turning a
 * vertical wheel into a horizontal one. The overlay bar keeps itself and its target in step by
 * listening to both: changes of the target are copied silently, while the overlay's own moves are
 * sent on with a notification. That difference is what stops the two from answering each other
 * endlessly.
 */
#include "ui/loquen_viewport.h"

#include <cmath>

namespace loquen {

// Keeps the stronger of the two deltas, X on a tie: X 0 and Y 0.5 become X 0.5 and Y 0. The wheel
// stays unchanged for a vertical bar, or when no enclosing component provides the setting.
juce::MouseWheelDetails adjustWheelForHorizontalBar(juce::Component& bar, bool barIsVertical,
                                                    const juce::MouseWheelDetails& wheel) {
  auto adjusted = wheel;
  if (barIsVertical) return adjusted;
  auto* setting = bar.findParentComponentOfClass<VerticalWheelSetting>();
  if (setting != nullptr && setting->isVerticalWheelOnHorizontalScrollbar()) {
    adjusted.deltaX = std::abs(wheel.deltaX) >= std::abs(wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    adjusted.deltaY = 0.0f;
  }
  return adjusted;
}

void LoquenViewport::ScrollBar::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  const auto adjusted = adjustWheelForHorizontalBar(*this, isVertical(), wheel);
  if (auto* viewport = findParentComponentOfClass<LoquenViewport>()) {
    viewport->mouseWheelMove(event.getEventRelativeTo(viewport), adjusted);
    return;
  }
  // Without an enclosing LoquenViewport the bar scrolls itself, ten steps per unit of wheel and at
  // least one: 0.25 gives 2.5 steps, 0.05 gives one instead of half. A positive delta moves
  // towards the start.
  float increment = 10.0f * (isVertical() ? adjusted.deltaY : adjusted.deltaX);
  if (increment > 0.0f && increment < 1.0f) increment = 1.0f;
  if (increment < 0.0f && increment > -1.0f) increment = -1.0f;
  setCurrentRange(getCurrentRange() - getSingleStepSize() * static_cast<double>(increment), juce::sendNotificationAsync);
}

LoquenViewport::LoquenViewport(const juce::String& name) : juce::Viewport(name) {
  setScrollBarsShown(true, true, true, true);
  // Replace the scroll bars made by the base constructor with our own.
  recreateScrollbars();
}

// A virtual call made inside the base constructor cannot reach this override, hence the
// recreateScrollbars call in ours. The viewport owns the returned bar.
juce::ScrollBar* LoquenViewport::createScrollBarComponent(bool isVertical) { return new ScrollBar(isVertical); }

LoquenListBoxWheelImplBase::OverlayScrollBar::~OverlayScrollBar() { detach(); }

void LoquenListBoxWheelImplBase::OverlayScrollBar::attachTo(juce::ScrollBar& newTarget) {
  if (target.getComponent() != &newTarget) {
    detach();
    if (auto* parent = newTarget.getParentComponent()) parent->addChildComponent(this);
    target = &newTarget;
    // Listening to itself lets scrollBarMoved see drags of the overlay. Attaching to the same
    // target again skips all this and only refreshes.
    addListener(this);
    newTarget.addListener(this);
    newTarget.addComponentListener(this);
  }
  updateFromTarget();
}

// The safe pointer is null once the target has been deleted, so listeners are removed only from a
// living bar.
void LoquenListBoxWheelImplBase::OverlayScrollBar::detach() {
  if (auto* current = target.getComponent()) {
    current->removeListener(this);
    current->removeComponentListener(this);
  }
  removeListener(this);
  target = nullptr;
  if (auto* parent = getParentComponent()) parent->removeChildComponent(this);
}

void LoquenListBoxWheelImplBase::OverlayScrollBar::updateFromTarget() {
  auto* current = target.getComponent();
  if (current == nullptr) return;
  setBounds(current->getBounds());
  setVisible(current->isVisible());
  // Limits go first because setCurrentRange constrains the range to them.
  setRangeLimits(current->getRangeLimit(), juce::dontSendNotification);
  setCurrentRange(current->getCurrentRange(), juce::dontSendNotification);
  setSingleStepSize(current->getSingleStepSize());
  toFront(false);
}

void LoquenListBoxWheelImplBase::OverlayScrollBar::scrollBarMoved(juce::ScrollBar* bar, double) {
  if (bar == target.getComponent())
    updateFromTarget();
  else if (bar == this)
    if (auto* current = target.getComponent()) current->setCurrentRange(getCurrentRange(), juce::sendNotificationSync);
}

void LoquenListBoxWheelImplBase::OverlayScrollBar::mouseWheelMove(const juce::MouseEvent& event,
                                                                  const juce::MouseWheelDetails& wheel) {
  const auto adjusted = adjustWheelForHorizontalBar(*this, isVertical(), wheel);
  auto* viewport = findParentComponentOfClass<juce::Viewport>();
  if (viewport == nullptr) return;
  // Shift over a vertical bar asks for sideways scrolling. When this viewport shows no horizontal
  // bar, its parent gets the event instead.
  if (isVertical() && event.mods.isShiftDown() && !viewport->getHorizontalScrollBar().isVisible()) {
    if (auto* parent = viewport->getParentComponent()) parent->mouseWheelMove(event.getEventRelativeTo(parent), adjusted);
    return;
  }
  viewport->mouseWheelMove(event.getEventRelativeTo(viewport), adjusted);
}

}  // namespace loquen
