#pragma once

// The time-selection layer: lies over the timelines, shows the selection as
// a band with an edge bar at each end, and lets the user draw a new
// selection, drag either edge, Shift-click to extend, or click to clear the
// selection and move the play position. It takes no clicks itself; a
// MouseEventRouter feeds it (MouseEventHandler) after asking it where it
// wants the mouse (RoutedMouseTarget): everywhere with the time-selection
// tool, on the band always, on an edge bar with Shift, and on an edge bar
// without Shift only where nothing else covers the point.
//
// The layer does not scroll with the timelines: the owner keeps its scroll
// offset at their horizontal scroll position, and the layer's own times and
// pixels (selectionTimeToX, selectionXToTime) take it into account.
//
// TimeSelectionLayer<Panel> reaches the selection through the nearest Panel
// ancestor (see TimeSelectionOwner).

#include "panels/timeline/mouse_event_router.h"
#include "panels/timeline/time_selection_owner.h"
#include "panels/timeline/timeline_component.h"

#include <optional>

namespace loquen {

// An edge line of the layer; it takes no clicks. Colour id 0 (or a fully
// transparent colour) draws nothing, but the bar still marks where the edge
// can be grabbed.
class TimeSelectionEdgeBar : public juce::Component {
 public:
  explicit TimeSelectionEdgeBar(int colourId);
  int getColourId() const noexcept { return colourId; }
  void paint(juce::Graphics& g) override;

 private:
  const int colourId;
};

class TimeSelectionLayerBase : public TimelineComponent, public MouseEventHandler, public RoutedMouseTarget {
 public:
  enum Mode { modeNone = 0, modeNewSelection = 1, modeStartEdge = 2, modeEndEdge = 3 };
  static constexpr int edgeBarWidth = 7;
  static constexpr int minimumSelectionWidth = 2;

  TimeSelectionLayerBase(TimelineScaleSliderAndScrollBar* owner, int edgeColourId);
  ~TimeSelectionLayerBase() override;

  // The panel's side, in this order.
  virtual std::optional<TickRange> getTimeSelection() const = 0;
  virtual void setTimeSelection(TickRange range, bool keepPlayPosition) = 0;
  virtual void clearTimeSelection() = 0;
  virtual juce::int64 getEndTime() const = 0;
  virtual void setPlayPosition(double seconds) = 0;
  virtual bool isTimeSelectionToolActive() const = 0;
  virtual juce::int64 getPlayPosition() const = 0;
  virtual std::optional<int> getSelectionColourId() const = 0;

  void setScrollOffset(int offset) noexcept { scrollOffset = offset; }
  int getScrollOffset() const noexcept { return scrollOffset; }
  // The layer's conversions: those of the timeline, shifted by the scroll offset.
  int selectionTimeToX(juce::int64 time) const { return timeToX(time) - scrollOffset; }
  juce::int64 selectionXToTime(int x) const { return xToTime(x + scrollOffset); }
  double selectionXToSeconds(int x) const { return xToSeconds(x + scrollOffset); }

  // Places or hides the edge bars for the current selection.
  void updateEdgeBars();
  // 2 on the shown start edge bar, 3 on the shown end edge bar, else 1.
  int hitTestSelection(juce::Point<int> position) const;

  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  void handleMouseDown(const juce::MouseEvent& event) override;
  void handleMouseDrag(const juce::MouseEvent& event) override;
  void handleMouseUp(const juce::MouseEvent& event) override;
  void cancelMouseGesture() override;

  void paint(juce::Graphics& g) override;
  void resized() override { updateEdgeBars(); }

  TimeSelectionEdgeBar& getStartEdgeBar() noexcept { return startBar; }
  TimeSelectionEdgeBar& getEndEdgeBar() noexcept { return endBar; }
  int getMode() const noexcept { return mode; }

 private:
  void dragNewSelection(int x);
  void dragStartEdge(int x);
  void dragEndEdge(int x);

  int scrollOffset = 0;
  int mode = modeNone;
  juce::int64 anchorTime = 0;
  int grabOffset = 0;
  bool leftButtonDown = false, dragged = false, collapse = false;
  TimeSelectionEdgeBar startBar, endBar;
};

template <TimeSelectionOwner Panel>
class TimeSelectionLayer : public TimeSelectionLayerBase {
 public:
  using TimeSelectionLayerBase::TimeSelectionLayerBase;

  std::optional<TickRange> getTimeSelection() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getTimeSelection() : std::nullopt;
  }
  void setTimeSelection(TickRange range, bool keepPlayPosition) override {
    if (auto* panel = getPanel()) panel->setTimeSelection(range, keepPlayPosition);
  }
  void clearTimeSelection() override {
    if (auto* panel = getPanel()) panel->clearTimeSelection();
  }
  juce::int64 getEndTime() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getTimeSelectionEndTime() : 0;
  }
  void setPlayPosition(double seconds) override {
    if (auto* panel = getPanel()) panel->setPlayPositionInSeconds(seconds);
  }
  bool isTimeSelectionToolActive() const override {
    auto* panel = getPanel();
    return panel != nullptr && panel->isTimeSelectionToolActive();
  }
  juce::int64 getPlayPosition() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getPlayPositionTicks() : 0;
  }
  std::optional<int> getSelectionColourId() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getTimeSelectionColourId() : std::nullopt;
  }

 private:
  Panel* getPanel() const { return findParentComponentOfClass<Panel>(); }
};

}  // namespace loquen
