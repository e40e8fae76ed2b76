/*
 * Turns pixel scrolling into a timeline offset for the content on one side and a visible time
 * range for the owner on the other. The adapter answers changes of its virtual rectangle with
 * layOutContent, while the viewport answers a new visible area with updateOwnerTimeRange. The
 * adapter's busy flag stops its own changes from coming back as new input.
 */
#include "panels/timeline/virtual_timeline_viewport.h"

#include "panels/timeline/timeline_component.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loquen {

namespace {
int clampToInt(juce::int64 value, juce::int64 low = std::numeric_limits<int>::min()) {
  return static_cast<int>(std::clamp<juce::int64>(value, low, std::numeric_limits<int>::max()));
}
}  // namespace

VirtualTimelineContentAdapter::~VirtualTimelineContentAdapter() {
  if (contentComponent != nullptr) contentComponent->removeComponentListener(this);
}

void VirtualTimelineContentAdapter::setContent(VirtualTimelineContent* newContent) {
  if (newContent == content) return;
  if (content != nullptr) {
    auto& old = content->getTimelineComponent();
    old.removeComponentListener(this);
    removeChildComponent(&old);
    content->setTimelineOffset(0);
  }
  content = newContent;
  contentComponent = nullptr;
  if (content == nullptr) return;
  auto& component = content->getTimelineComponent();
  contentComponent = &component;
  addAndMakeVisible(component);
  component.addComponentListener(this);
  // Must come before layOutContent, which sets the component to the visible width; after that its
  // original width would be lost.
  setVirtualSize(std::max(component.getWidth(), 0), std::max(component.getHeight(), 0));
  layOutContent();
}

void VirtualTimelineContentAdapter::layOutContent() {
  if (busy || content == nullptr) return;
  const juce::ScopedValueSetter<bool> guard(busy, true);
  const auto bounds = getVirtualBounds();
  content->setTimelineOffset(bounds.getX());
  auto& component = content->getTimelineComponent();
  // This calls componentMovedOrResized, which busy holds off; otherwise the visible width just set
  // would be taken for the virtual width. The x stays 0, as the scroll position went into the
  // offset.
  component.setBounds(0, clampToInt(bounds.getY()), getWidth(),
                      clampToInt(std::max<juce::int64>(bounds.getHeight(), getHeight()), 0));
  content->timelineChanged();
  component.repaint();
}

void VirtualTimelineContentAdapter::componentMovedOrResized(juce::Component& component, bool, bool wasResized) {
  if (busy) return;
  if (wasResized) {
    // The guard ends with this block, because layOutContent does nothing while busy is set.
    const juce::ScopedValueSetter<bool> guard(busy, true);
    setVirtualSize(component.getWidth(), component.getHeight());
  }
  layOutContent();
}

void VirtualTimelineContentAdapter::componentBeingDeleted(juce::Component& component) {
  if (content != nullptr && contentComponent == &component) {
    content = nullptr;
    contentComponent = nullptr;
  }
}

VirtualTimelineViewport::VirtualTimelineViewport(TimelineScaleSliderAndScrollBar* owner)
    : TimelineComponentImplBase(owner) {
  adapter.addListener(&adapter);
  setViewedContent(&adapter);
}

VirtualTimelineViewport::~VirtualTimelineViewport() {
  // Letting the content go changes the visible area; the owner hears
  // nothing of a viewport going away.
  setTimelineOwner(nullptr);
  adapter.removeListener(&adapter);
  adapter.setContent(nullptr);
  // The adapter is a member and dies before the VirtualViewport base, so the base lets go of it
  // here while it still exists.
  setViewedContent(nullptr);
}

TimelineComponent* VirtualTimelineViewport::getTimelineContent() const {
  return dynamic_cast<TimelineComponent*>(adapter.getContent());
}

void VirtualTimelineViewport::visibleAreaChanged(const Rect64& area) { updateOwnerTimeRange(area); }

void VirtualTimelineViewport::updateOwnerTimeRange(const Rect64& area) {
  auto* owner = getTimelineOwner();
  if (owner == nullptr) return;
  const double s = getDivisorScale();
  auto start = static_cast<juce::int64>(std::floor(static_cast<double>(area.getX()) / s));
  const auto end = static_cast<juce::int64>(
      std::floor(static_cast<double>(area.getX() + area.getWidth() - getXOffset()) / s));
  const auto length = end - start;
  const auto total = owner->getTotalTimeRange();
  // Moving the range back keeps its length: ticks 2,000 to 3,000 with a total end of 2,800 become
  // 1,800 to 2,800. With a total end of 600 the start stops at 0.
  if (total.getEnd() < end) start = std::max<juce::int64>(total.getEnd() - length, 0);
  owner->setVisibleTimeRange(start, length, juce::dontSendNotification);
}

void TimelineViewportWithCallback::setViewPositionQuietly(const void* source, juce::int64 x, juce::int64 y) {
  // A null source would not be quiet, since visibleAreaChanged tests the marker for null.
  const juce::ScopedValueSetter<const void*> marker(quietSource, source);
  setViewPosition(x, y);
}

void TimelineViewportWithCallback::visibleAreaChanged(const Rect64& area) {
  if (quietSource != nullptr) return;
  updateOwnerTimeRange(area);
  if (listener != nullptr) listener->timelineViewportScrolled(area, *this);
}

}  // namespace loquen
