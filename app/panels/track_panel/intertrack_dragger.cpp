/*
 * Keeps dragged clip boxes in a layer that lets clicks through and gives them back to their strips
 * when it is hidden. The content timeline's child list is the only record of which boxes are in
 * the layer.
 */
#include "panels/track_panel/intertrack_dragger.h"

#include "panels/track_panel/clip_box.h"

namespace loquen::TrackPanelImpl {

std::vector<ClipBox*> IntertrackDragger::Timeline::getClipBoxes() const {
  std::vector<ClipBox*> boxes;
  for (auto* child : getChildren())
    if (auto* box = dynamic_cast<ClipBox*>(child)) boxes.push_back(box);
  return boxes;
}

IntertrackDragger::IntertrackDragger(TimelineScaleSliderAndScrollBar* owner,
                                     TimelineViewportWithCallback::Listener* listener)
    : TimelineViewportWithCallback(owner, listener), timeline(owner) {
  setInterceptsMouseClicks(false, false);
  timeline.setInterceptsMouseClicks(false, false);
  setScrollBarsShown(false, false, false, false);
  setTimelineContent(&timeline);
}

IntertrackDragger::~IntertrackDragger() {
  // Boxes still here belong to their strips.
  for (auto* box : timeline.getClipBoxes()) timeline.removeChildComponent(box);
  // The content is a member, so the viewport lets go of it before it is destroyed.
  setTimelineContent(nullptr);
}

void IntertrackDragger::visibilityChanged() {
  if (isVisible()) return;
  // Each return takes the box out of the layer (or out of any parent).
  for (auto boxes = timeline.getClipBoxes(); !boxes.empty(); boxes = timeline.getClipBoxes()) {
    auto* box = boxes.front();
    box->returnToTrackTimeline();
    // A box whose return left it here would be found first again and the loop would never end.
    if (box->getParentComponent() == &timeline) timeline.removeChildComponent(box);
  }
}

}  // namespace loquen::TrackPanelImpl
