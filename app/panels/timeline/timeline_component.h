#pragma once

// The base of every component placed on the time axis (track timelines,
// clip boxes, play cursor, ruler, time-selection layer, sentence-editor
// rows): the time/pixel conversions against its owner, Ctrl+wheel zoom
// around the pointer, and the time under the pointer in the editor's status
// bar. Shown in a VirtualTimelineViewport it spans only the visible width
// and learns the scroll position as its timeline offset.

#include "panels/timeline/timeline_component_impl.h"
#include "panels/timeline/virtual_timeline_content.h"

#include <optional>

namespace loquen {

class TimelineComponent : public juce::Component,
                          public TimelineComponentImpl<TimelineComponent, juce::Component>,
                          public TimelineComponentWheelImpl<TimelineComponent, TimelineComponentImplBase, juce::Component>,
                          public VirtualTimelineContent {
 public:
  // The status-bar message kind of the time read-out.
  static constexpr int statusKind = 3;

  explicit TimelineComponent(TimelineScaleSliderAndScrollBar* owner);

  // The pointer moved over the component (a local position) or left it
  // (nothing): by default the time under it goes to the status bar's
  // information label of the nearest editor.
  virtual void pointerPositionChanged(std::optional<juce::Point<int>> position);

  void mouseMove(const juce::MouseEvent& event) override;
  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

  const juce::Component& getTimelineComponent() const override { return *this; }
  juce::Component& getTimelineComponent() override { return *this; }
  void setTimelineOffset(juce::int64 offset) override { setTimelineOffsetValue(offset); }
  void timelineChanged() override { relayOutForTimeline(); }

  // The status text for a pointer position: the formatted time there, or
  // empty without a position or beyond the 64-bit tick range.
  juce::String getPointerTimeText(std::optional<juce::Point<int>> position) const;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimelineComponent)
};

}  // namespace loquen
