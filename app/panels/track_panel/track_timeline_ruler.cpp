/*
 * Sizes the ruler's viewport to one hour of timeline at the owner's scale and scrolls it to the
 * start of the owner's visible time range. Mouse events on the ruler arrive through the listener
 * registered in the constructor and are handed to the ruler's own press, drag and release
 * handling.
 */
#include "panels/track_panel/track_timeline_ruler.h"

#include "data/ticks.h"

#include <cmath>

namespace loquen::TrackPanelImpl {

namespace {
constexpr double hourTicks = 3600.0 * static_cast<double>(kTicksPerSecond);
}

TrackTimelineRuler::TrackTimelineRuler(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                                       TimelineViewportWithCallback::Listener* viewListener)
    : TimelineViewportWithCallback(owner, viewListener),
      LoquenComponentCommonImpl<TrackTimelineRuler>(editor),
      timeSelectionRuler(editor, owner) {
  setScrollBarsShown(false, false, false, true);
  setTimelineContent(&timeSelectionRuler);
  timeSelectionRuler.addMouseListener(this, false);
}

TrackTimelineRuler::~TrackTimelineRuler() {
  // The ruler is a member and is destroyed before the viewport base, so it is detached here while
  // both still exist.
  timeSelectionRuler.removeMouseListener(this);
  setTimelineContent(nullptr);
}

void TrackTimelineRuler::resized() {
  TimelineViewportWithCallback::resized();
  auto* owner = getTimelineOwner();
  if (owner == nullptr) return;
  const double scale = owner->getScale();
  const auto bounds = getAdapter().getVirtualBounds();
  // The scale is pixels per tick: if an hour takes 1000.2 pixels and the x offset is 10, the width
  // is 1001 + 20 + 60 = 1081. It is set before the view position, so the scroll applies to content
  // of the new width.
  getAdapter().setVirtualBounds(
      {bounds.getX(), bounds.getY(),
       std::max<juce::int64>(0, static_cast<juce::int64>(std::ceil(scale * hourTicks)) + 2 * getXOffset() + 60),
       std::max(0, getHeight())});
  setViewPositionQuietly(nullptr, static_cast<juce::int64>(std::floor(
                                      static_cast<double>(owner->getVisibleTimeRange().getStart()) * scale)),
                         0);
}

void TrackTimelineRuler::mouseDown(const juce::MouseEvent& event) {
  TimelineViewportWithCallback::mouseDown(event);
  // The viewport's own presses arrive here too; only those on the ruler are passed on.
  if (event.eventComponent == &timeSelectionRuler)
    timeSelectionRuler.rulerMouseDown(event.getEventRelativeTo(&timeSelectionRuler));
}

void TrackTimelineRuler::mouseDrag(const juce::MouseEvent& event) {
  if (event.eventComponent == &timeSelectionRuler)
    timeSelectionRuler.rulerMouseDrag(event.getEventRelativeTo(&timeSelectionRuler));
}

void TrackTimelineRuler::mouseUp(const juce::MouseEvent& event) {
  if (event.eventComponent == &timeSelectionRuler)
    timeSelectionRuler.rulerMouseUp(event.getEventRelativeTo(&timeSelectionRuler));
}

}  // namespace loquen::TrackPanelImpl
