#pragma once

// The track panel's drag layer: a timeline viewport over all rows whose
// content holds the clip boxes while they are dragged between tracks. It
// takes no clicks; hiding it returns every box left in it to its strip.

#include "panels/timeline/timeline_component.h"
#include "panels/timeline/virtual_timeline_viewport.h"

#include <vector>

namespace loquen::TrackPanelImpl {

class ClipBox;

class IntertrackDragger : public TimelineViewportWithCallback {
 public:
  class Timeline : public TimelineComponent {
   public:
    using TimelineComponent::TimelineComponent;
    // The clip boxes it holds, in child order.
    std::vector<ClipBox*> getClipBoxes() const;
  };

  IntertrackDragger(TimelineScaleSliderAndScrollBar* owner, TimelineViewportWithCallback::Listener* listener);
  ~IntertrackDragger() override;

  Timeline& getTimeline() noexcept { return timeline; }

  void visibilityChanged() override;

 private:
  Timeline timeline;
};

}  // namespace loquen::TrackPanelImpl
