/*
 * Keeps a small component fitted to its parent while a 64-bit rectangle tracks where the much
 * larger content lies; a change is clamped, stored and fitted before listeners hear of it, so they
 * read the new state.
 */
#include "panels/timeline/virtual_viewport_content.h"

#include <algorithm>

namespace loquen {

void VirtualViewportContent::setVirtualBounds(Rect64 bounds) {
  bounds.setSize(std::max<juce::int64>(bounds.getWidth(), 0), std::max<juce::int64>(bounds.getHeight(), 0));
  if (bounds == virtualBounds) {
    refitComponentBounds();
    return;
  }
  const bool moved = bounds.getPosition() != virtualBounds.getPosition();
  const bool resized = bounds.getWidth() != virtualBounds.getWidth() || bounds.getHeight() != virtualBounds.getHeight();
  virtualBounds = bounds;
  refitComponentBounds();
  listeners.call([&](Listener& l) { l.virtualContentMovedOrResized(*this, moved, resized); });
  repaint();
}

void VirtualViewportContent::setVirtualSize(juce::int64 width, juce::int64 height) {
  setVirtualBounds({virtualBounds.getX(), virtualBounds.getY(), std::max<juce::int64>(width, 0),
                    std::max<juce::int64>(height, 0)});
}

void VirtualViewportContent::refitComponentBounds() {
  auto* parent = getParentComponent();
  if (parent == nullptr) return;
  auto area = parent->getLocalBounds();
  // The parent's area is brought into this component's own untransformed space, the one setBounds
  // works in.
  if (isTransformed()) area = area.transformedBy(getTransform().inverted());
  // Content 300 wide in an area 800 wide gets x 0 and width 300. The cast cannot overflow, as the
  // width is below an int here.
  if (virtualBounds.getWidth() < area.getWidth()) area.setBounds(0, area.getY(), static_cast<int>(virtualBounds.getWidth()), area.getHeight());
  if (virtualBounds.getHeight() < area.getHeight())
    area.setBounds(area.getX(), 0, area.getWidth(), static_cast<int>(virtualBounds.getHeight()));
  setBounds(area);
}

}  // namespace loquen
