#pragma once

// Drag to scroll of a VirtualViewport (private to it): listens to the
// content holder and its children; a press of a source that scrolls in the
// viewport's mode makes it a global mouse listener until that source is
// released, so the release is seen even when the pressed component goes
// away. After more than 8 px of movement the drag moves the view through
// two animated positions that keep their momentum after the release.

#include "panels/timeline/virtual_viewport.h"

namespace loquen {

using MomentumPosition = juce::AnimatedPosition<juce::AnimatedPositionBehaviours::ContinuousWithMomentum>;

class VirtualViewport::DragToScrollListeners : private juce::MouseListener, private MomentumPosition::Listener {
 public:
  static constexpr double minimumVelocity = 60.0;

  explicit DragToScrollListeners(VirtualViewport& owner);
  ~DragToScrollListeners() override;

  // Ends any momentum where the view stands.
  void stopMomentum();

 private:
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void positionChanged(MomentumPosition&, double) override;

  bool isBlockedByIgnoreDragFlag(const juce::Component* component) const;
  void stopListeningGlobally();

  VirtualViewport& viewport;
  MomentumPosition offsetX, offsetY;
  Point64 viewPositionAtDragStart;
  juce::MouseInputSource scrollSource = juce::Desktop::getInstance().getMainMouseSource();
  bool isDragging = false;
  bool isGlobalMouseListener = false;
};

}  // namespace loquen
