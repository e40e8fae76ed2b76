#pragma once

// The strip above the track rows: a timeline viewport that scrolls with the
// strips and shows the panel's time-selection ruler, and the panel's
// time-selection layer. The viewport hears the ruler's press, drag and
// release and runs the ruler's click-and-drag handling.

#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/time_selection_layer.h"
#include "panels/timeline/time_selection_ruler.h"
#include "panels/timeline/virtual_timeline_viewport.h"
#include "panels/track_panel/track_panel.h"

namespace loquen::TrackPanelImpl {

class TrackTimeSelectionRuler : public TimeSelectionRuler<TrackPanel> {
 public:
  using TimeSelectionRuler<TrackPanel>::TimeSelectionRuler;
};

class TrackTimeSelectionLayer : public TimeSelectionLayer<TrackPanel> {
 public:
  using TimeSelectionLayer<TrackPanel>::TimeSelectionLayer;
};

class TrackTimelineRuler : public TimelineViewportWithCallback,
                           public LoquenComponentCommonImpl<TrackTimelineRuler> {
 public:
  TrackTimelineRuler(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                     TimelineViewportWithCallback::Listener* viewListener);
  ~TrackTimelineRuler() override;

  TrackTimeSelectionRuler& getRuler() noexcept { return timeSelectionRuler; }

  void resized() override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;

 private:
  TrackTimeSelectionRuler timeSelectionRuler;
};

}  // namespace loquen::TrackPanelImpl
