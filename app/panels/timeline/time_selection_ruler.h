#pragma once

// The time ruler with the time selection: the marks of TimelineRuler, the
// selected range drawn in its own colours, and two handles for its ends.
// A click moves the play position, a drag selects a span (never past the
// end time), a Shift-click extends the selection from its farther end (or
// from the play position), dragging a handle moves that end, and dragging
// one handle onto the other removes the selection on release. Ctrl+wheel
// zooms around the pointer; a plain wheel scrolls the timeline sideways.
//
// The ruler's owner feeds it its press, drag and release events
// (rulerMouseDown/Drag/Up); the handles take their own.
//
// The selection lives with the panel: TimeSelectionRuler<Panel> reaches it
// through the nearest Panel ancestor (see TimeSelectionOwner below).

#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/time_selection_owner.h"
#include "panels/timeline/timeline_ruler.h"

#include <optional>

namespace loquen {

class TimeSelectionRulerBase;

// A selection handle of the ruler: the start handle points right, the end
// handle left.
class TimeSelectionBar : public juce::Component {
 public:
  explicit TimeSelectionBar(bool isEnd);

  bool isEndHandle() const noexcept { return isEnd; }
  void paint(juce::Graphics& g) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;

 private:
  TimeSelectionRulerBase* getRuler() const;

  const bool isEnd;
  int pressX = 0;
};

class TimeSelectionRulerBase : public TimelineRuler,
                               public TimelineComponent,
                               public LoquenComponentCommonImpl<TimeSelectionRulerBase> {
 public:
  enum ColourIds {
    backgroundColourId = 1090,
    ticksColourId = 1091,
    textColourId = 1092,
    selectedBackgroundColourId = 1093,
    selectedTicksColourId = 1094,
    selectedTextColourId = 1095,
    handleColourId = 1096
  };
  static constexpr int handleHeight = 17;
  static constexpr int maximumHandleWidth = 5;
  static constexpr int bandTop = 1;
  static constexpr int bandHeight = 15;
  // The narrowest selection, in pixels, that a drag or a Shift-click makes.
  static constexpr int minimumSelectionWidth = 2;

  TimeSelectionRulerBase(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner);
  ~TimeSelectionRulerBase() override;

  // The panel's side, in this order.
  virtual std::optional<TickRange> getTimeSelection() const = 0;
  virtual juce::int64 getEndTime() const = 0;
  // An empty range asks the owner to drop the selection.
  virtual void setTimeSelection(TickRange range, bool keepPlayPosition) = 0;
  virtual juce::int64 getPlayPosition() const = 0;
  virtual void setPlayPosition(double seconds) = 0;

  // The ruler, with the selected band (if any) in the selection colours.
  void paintWithSelection(juce::Graphics& g, std::optional<TickRange> selection);
  // Places or hides the two handles for the current selection.
  void updateSelectionHandles();

  void rulerMouseDown(const juce::MouseEvent& event);
  void rulerMouseDrag(const juce::MouseEvent& event);
  void rulerMouseUp(const juce::MouseEvent& event);

  // A handle dragged to ruler x (its outer edge).
  void dragSelectionEdge(bool isEnd, int x);
  void handlePressed() noexcept { collapsePending = false; }
  void handleReleased();

  TimeSelectionBar& getStartHandle() noexcept { return startHandle; }
  TimeSelectionBar& getEndHandle() noexcept { return endHandle; }

  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  juce::MouseCursor getMouseCursor() override;
  void paint(juce::Graphics& g) override;
  void resized() override;

 private:
  void extendSelectionTo(int x);

  TimeSelectionBar startHandle{false}, endHandle{true};
  bool collapsePending = false;
  bool leftButtonDown = false;
  int pressX = 0;
  bool dragged = false;
};

// The ruler of a panel type: the selection, end time and play position come
// from the nearest Panel ancestor; without one there is no selection, the end
// time and play position are 0 and changes go nowhere.
template <TimeSelectionOwner Panel>
class TimeSelectionRuler : public TimeSelectionRulerBase {
 public:
  using TimeSelectionRulerBase::TimeSelectionRulerBase;

  std::optional<TickRange> getTimeSelection() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getTimeSelection() : std::nullopt;
  }
  juce::int64 getEndTime() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getTimeSelectionEndTime() : 0;
  }
  void setTimeSelection(TickRange range, bool keepPlayPosition) override {
    if (auto* panel = getPanel()) panel->setTimeSelection(range, keepPlayPosition);
  }
  juce::int64 getPlayPosition() const override {
    auto* panel = getPanel();
    return panel != nullptr ? panel->getPlayPositionTicks() : 0;
  }
  void setPlayPosition(double seconds) override {
    if (auto* panel = getPanel()) panel->setPlayPositionInSeconds(seconds);
  }
  void paint(juce::Graphics& g) override { paintWithSelection(g, getTimeSelection()); }

 private:
  Panel* getPanel() const { return findParentComponentOfClass<Panel>(); }
};

}  // namespace loquen
