#pragma once

// The style row of the sentence editor: the target sentence's style
// waypoints on its time axis, one of which can be selected; the parameter
// panel shows and edits the selected waypoint's weights.

#include <juce_gui_basics/juce_gui_basics.h>

#include "data/style_waypoint.h"
#include "panels/utterance_editor/style_waypoint_selection_listener.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class StyleEditor : public UtteranceTimelineComponent {
 public:
  StyleEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~StyleEditor() override;

  // Takes the clip as the target sentence and rebuilds.
  void setTargetClip(const Clip& clip);
  void rebuild() override;
  void resized() override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int tool);
  int getTool() const noexcept { return currentTool; }

  // Selects the waypoint (an empty handle clears the selection) and tells
  // the selection listeners.
  void selectWaypoint(const StyleWaypoint& waypoint);
  const StyleWaypoint& getSelectedWaypoint() const noexcept { return selectedWaypoint; }

  void addSelectionListener(StyleWaypointSelectionListener* listener) { selectionListeners.add(listener); }
  void removeSelectionListener(StyleWaypointSelectionListener* listener) { selectionListeners.remove(listener); }

 private:
  int currentTool = 1;
  StyleWaypoint selectedWaypoint;
  juce::ListenerList<StyleWaypointSelectionListener> selectionListeners;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StyleEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
