#pragma once

// What a VirtualTimelineViewport shows: a component that is laid out only
// over the visible width and learns the horizontal scroll position as a
// 64-bit timeline offset (minus the view position) instead of being moved.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class VirtualTimelineContent {
 public:
  virtual ~VirtualTimelineContent() = default;

  // The content as a component (the viewport's adapter uses the second).
  virtual const juce::Component& getTimelineComponent() const = 0;
  virtual juce::Component& getTimelineComponent() = 0;
  // Stores the offset, in pixels, of the timeline's origin.
  virtual void setTimelineOffset(juce::int64 offset) = 0;
  // The timeline moved or changed its scale: lay the content out again.
  virtual void timelineChanged() = 0;
};

}  // namespace loquen
