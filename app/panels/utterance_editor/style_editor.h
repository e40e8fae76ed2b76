#pragma once

// The style row of the sentence editor: the mix of the voice's speaking
// styles over the target sentence, drawn as stacked bands (style 0 at the
// bottom) between the sentence's style waypoints, with a thin control bar
// at every waypoint. A click on the row adds a waypoint there (its weights
// interpolated between its neighbours), dragging a bar moves its waypoint
// (between the end of the leading silence and the sentence's end), the
// eraser tool removes the waypoints its stroke crosses (one undo step per
// stroke), and the editor's Copy, Paste and Delete act on the selected
// waypoint. The first waypoint is fixed: it cannot be moved, erased or
// deleted. The selected waypoint is announced to the selection listeners
// (the parameter panel's style controllers edit its weights).
//
// Waypoints are stored in phoneme positions, so they follow their phonemes
// when durations change.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/monitors/style_waypoint_monitor.h"
#include "data/scoped_undo_transaction.h"
#include "data/style_waypoint.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/timeline/timeline_component.h"
#include "panels/utterance_editor/style_waypoint_selection_listener.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class StyleEditor : public UtteranceTimelineComponent,
                    public juce::ApplicationCommandTarget,
                    public StyleWaypointListener,
                    public RoutedMouseTarget {
 public:
  // The bar of one waypoint: 5 pixels wide, its middle on the waypoint's
  // time.
  class ControlBar : public TimelineComponent, public StyleWaypointSelectionListener {
   public:
    ControlBar(const StyleWaypoint& waypoint, TimelineScaleSliderAndScrollBar* timeOwner, StyleEditor& owner,
               bool fixed);
    ~ControlBar() override;

    const StyleWaypoint& getWaypoint() const noexcept { return waypointMonitor.getNode(); }
    void setWaypoint(const StyleWaypoint& waypoint) { waypointMonitor.setNode(waypoint); }
    StyleWaypointMonitor& getMonitor() noexcept { return waypointMonitor; }
    bool isFixed() const noexcept { return fixed; }
    bool isSelected() const noexcept { return selected; }
    bool isDragging() const noexcept { return dragging; }

    void showTime(bool show);
    void deleteWaypoint(juce::UndoManager* undoManager);

    void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) override;
    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

   private:
    void updateHoverCursor();

    StyleWaypointMonitor waypointMonitor;
    StyleEditor* owner;
    juce::Rectangle<int> dragStartBounds;
    bool dragging = false;
    const bool fixed;
    bool selected = false;
  };

  StyleEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~StyleEditor() override;

  // Takes the clip as the target sentence, rebuilds, and selects its first
  // waypoint (none for an empty clip).
  void setTargetClip(const Clip& clip);
  void rebuild() override;
  void resized() override;
  void paint(juce::Graphics& g) override;

  void setSelectedWaypoint(const StyleWaypoint& waypoint);
  void selectWaypoint(const StyleWaypoint& waypoint) { setSelectedWaypoint(waypoint); }
  const StyleWaypoint& getSelectedWaypoint() const noexcept { return selectedWaypointMonitor.getNode(); }
  void updateStyleInfo();

  void addSelectionListener(StyleWaypointSelectionListener* listener) { selectionListeners.add(listener); }
  void removeSelectionListener(StyleWaypointSelectionListener* listener) { selectionListeners.remove(listener); }

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int newTool) { tool = newTool; }
  int getTool() const noexcept { return tool; }
  bool isEraser() const noexcept { return tool == kEraserTool; }

  std::size_t getNumStyles() const noexcept { return numStyles; }
  const std::vector<std::unique_ptr<ControlBar>>& getControlBars() const noexcept { return controlBars; }
  // The colour of style k (the voice's, else the default table's; beyond
  // both none).
  std::optional<juce::Colour> styleColour(std::size_t k) const;

  // Commands: Copy (39), Paste (40), Delete (18).
  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
  bool perform(const InvocationInfo& info) override;

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;

  void clipTrackChanged(const Clip&, const Track&) override { rebuildAndRepaint(); }
  void styleWaypointAdded(const Utterance&, const StyleWaypoint&) override { rebuildAndRepaint(); }
  void styleWaypointRemoved(const Utterance&) override { rebuildAndRepaint(); }
  void styleWaypointsReordered(const Utterance&) override { rebuildAndRepaint(); }
  void styleWaypointMoved(const StyleWaypoint& waypoint, int64_t ticks) override;
  void styleWaypointValuesChanged(const StyleWaypoint& waypoint) override;
  void styleWaypointParentChanged(const StyleWaypoint& waypoint) override;

  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) override { return {}; }

  static constexpr int kEraserTool = 5;

 private:
  void rebuildAndRepaint();
  void closeEraseTransaction() { eraseTransaction.reset(); }
  juce::UndoManager* undoManager() const;
  bool canPaste();
  void copySelected();
  void pasteOnSelected();
  void deleteSelected();

  std::size_t numStyles = 0;
  std::vector<juce::String> styleColours;
  std::vector<std::unique_ptr<ControlBar>> controlBars;
  StyleWaypointMonitor selectedWaypointMonitor;
  juce::ListenerList<StyleWaypointSelectionListener> selectionListeners;
  int tool = 3;
  juce::Point<int> lastEraserPoint;
  std::optional<LoquenProcessorImpl::ScopedUndoTransaction> eraseTransaction;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StyleEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
