#pragma once

// The multi-track area of the main editor: every track as one row of a
// list (header left of the splitter, timeline strip right of it) under the
// time ruler with the time selection, above the time scroll bar and the zoom
// slider, with the play cursor, the time-selection layer and the mouse event
// router over the strips.
//
// The panel is the timeline owner of all its timeline pieces: the zoom
// slider gives the scale (pixels per tick), the time scroll bar (in seconds)
// the visible time range, and one scroll moves every view exactly once
// (quiet moves of the followers). The time selection is also the loop range
// of the editor's project-mix player. It answers "Delete" (the selected
// clips), "Horizontal Zoom In" and "Horizontal Zoom Out", and offers "Add
// Track" and "Add Audio Track" through its add-track button.
//
// File map: track_panel.cpp (construction, layout, zoom and scrolling),
// track_panel_selection.cpp (time selection, delete, commands),
// track_timeline_ruler.h (ruler viewport, ruler and layer classes),
// timeline_cursor.h (play cursor), track_list.h (model, list, rows).

#include "data/monitors/plugin_data_monitor.h"
#include "data/monitors/processor_listeners.h"
#include "editor/panel_placeholders.h"
#include "editor/selection_listener.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/timeline/virtual_timeline_viewport.h"
#include "panels/track_panel/clip_box.h"
#include "ui/loquen_scale_slider.h"

#include <memory>
#include <optional>

namespace loquen {

class LoquenProcessorEditor;

namespace TrackPanelImpl {
class TrackTimelineRuler;
class TrackTimeSelectionLayer;
class TimelineCursor;
class TrackListModel;
class ListBox;
class Splitter;
class IntertrackDragger;
class AudioTrackFileDropArea;
}  // namespace TrackPanelImpl

class TrackPanel : public TrackPanelBase,
                   public LoquenComponentCommonImpl<TrackPanel>,
                   public juce::ApplicationCommandTarget,
                   public PluginDataListener,
                   public EndTimeListener,
                   public juce::ScrollBar::Listener,
                   public juce::Slider::Listener,
                   public TimelineViewportWithCallback::Listener,
                   public SelectionListener,
                   public TimelineScaleSliderAndScrollBar,
                   public TrackPanelImpl::TrackPanelBase {
 public:
  // The time scroll bar: a wheel over it scrolls the list, or with the
  // setting "vertical_wheel_on_horizontal_scrollbar" the timelines.
  class HorizontalScrollBar : public juce::ScrollBar {
   public:
    HorizontalScrollBar() : juce::ScrollBar(false) {}
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  };

  static constexpr int rowHeight = 64;
  static constexpr int timelineXOffset = 2;
  static constexpr int splitterWidth = 5;
  static constexpr int splitterMinimum = 108;
  static constexpr int splitterMaximum = 300;
  static constexpr int initialSplitterX = 250;
  static constexpr double minimumPixelsPerSecond = 1.0;
  static constexpr double maximumPixelsPerSecond = 10000.0;
  static constexpr double initialPixelsPerSecond = 50.0;
  static constexpr int backgroundColourId = 1123;
  static constexpr int addTrackButtonColourId = 1126;
  static constexpr int selectionBandColourId = 1151;

  explicit TrackPanel(LoquenProcessorEditor& editor);
  ~TrackPanel() override;

  // ---- What the editor calls ----
  std::optional<juce::Range<int64_t>> getTimeSelection() const override { return timeSelection; }
  void setTimeSelection(juce::Range<int64_t> range, bool keepPlayPosition) override;
  void updateTrackList() override;
  void updateSpeakerLists(const std::vector<SpeakerInformation_V2>& speakers) override;

  // ---- What the ruler and the layer ask (TimeSelectionOwner) ----
  void clearTimeSelection();
  juce::int64 getTimeSelectionEndTime() const;
  juce::int64 getPlayPositionTicks() const;
  void setPlayPositionInSeconds(double seconds);
  bool isTimeSelectionToolActive() const;
  std::optional<int> getTimeSelectionColourId() const { return selectionBandColourId; }

  // ---- TimelineScaleSliderAndScrollBar ----
  double getScale() const override;
  void forwardWheelToScaleSlider(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  TickRange getTotalTimeRange() const override;
  TickRange getVisibleTimeRange() const override;
  void setVisibleTimeRange(juce::int64 start, juce::int64 length, juce::NotificationType notification) override;
  void setVisibleTimeStart(juce::int64 start, juce::NotificationType notification) override;

  // ---- juce::Component ----
  void paint(juce::Graphics& g) override;
  void resized() override;
  void childBoundsChanged(juce::Component* child) override;
  void lookAndFeelChanged() override;

  // ---- Commands ----
  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;
  // Removes the selected clips in one edit and selects a neighbour.
  bool deleteSelectedClips();

  // ---- Listeners ----
  void trackAdded(const PluginData&, const Track&) override { updateTrackList(); }
  void trackRemoved(const PluginData&, int64_t) override { updateTrackList(); }
  void tracksReordered(const PluginData&, int64_t, int64_t) override { updateTrackList(); }
  void endTimeChanged() override;
  void selectedTrackChanged(const Track&) override { updateTrackList(); }
  void selectedClipsChanged(const std::vector<Clip>&) override { updateTrackList(); }
  void sliderValueChanged(juce::Slider* slider) override;
  void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;
  void timelineViewportScrolled(const Rect64& area, TimelineViewportWithCallback& viewport) override;

  // ---- Parts, for the rows and the tests ----
  TrackPanelImpl::TrackTimelineRuler& getRulerViewport() noexcept { return *rulerViewport; }
  TrackPanelImpl::ListBox& getListBox() noexcept override { return *listBox; }
  TrackPanelImpl::IntertrackDragger& getIntertrackDragger() noexcept override { return *dragger; }
  const std::vector<std::unique_ptr<TrackPanelImpl::AudioTrackFileDropArea>>& getDropAreas() const noexcept {
    return dropAreas;
  }
  TrackPanelImpl::TrackTimeSelectionLayer& getTimeSelectionLayer() noexcept { return *layer; }
  TrackPanelImpl::TimelineCursor& getPlayCursor() noexcept { return *cursor; }
  MouseEventRouter& getRouter() noexcept { return router; }
  juce::ScrollBar& getTimeScrollBar() noexcept { return scrollBar; }
  LoquenScaleSlider& getZoomSlider() noexcept { return zoomSlider; }
  juce::Component& getSplitter();
  juce::Button& getAddTrackButton() noexcept { return *addTrackButton; }
  // The scroll-bar width of the look-and-feel.
  int getScrollBarWidth();
  // The x of the timelines' left edge (the splitter's right edge).
  int getTimelineLeft();

 private:
  // The time-selection redraw of ruler, layer, cursor and panel.
  void selectionRedraw();
  // Zoom update as after a move of the zoom slider.
  void updateZoom();
  void showAddTrackMenu();
  // Every created row's strip viewport.
  std::vector<TimelineViewportWithCallback*> getRowViewports() const;
  // Drop areas over the created audio rows.
  void updateDropAreas();

  PluginDataMonitor projectMonitor;
  std::unique_ptr<TrackPanelImpl::TrackListModel> listModel;
  std::unique_ptr<juce::DrawableButton> addTrackButton;
  std::unique_ptr<TrackPanelImpl::TrackTimelineRuler> rulerViewport;
  std::unique_ptr<TrackPanelImpl::ListBox> listBox;
  HorizontalScrollBar scrollBar;
  LoquenScaleSlider zoomSlider{false};
  std::unique_ptr<TrackPanelImpl::TimelineCursor> cursor;
  std::unique_ptr<TrackPanelImpl::TrackTimeSelectionLayer> layer;
  MouseEventRouter router;
  std::vector<std::unique_ptr<TrackPanelImpl::AudioTrackFileDropArea>> dropAreas;
  std::unique_ptr<TrackPanelImpl::Splitter> splitter;
  std::unique_ptr<TrackPanelImpl::IntertrackDragger> dragger;
  std::optional<juce::Range<int64_t>> timeSelection;
  juce::ResizableEdgeComponent bottomEdge{this, nullptr, juce::ResizableEdgeComponent::bottomEdge};

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TrackPanel)
};

}  // namespace loquen
