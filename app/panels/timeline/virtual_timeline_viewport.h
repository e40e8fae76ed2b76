#pragma once

// Timeline viewports: a VirtualViewport whose content is an adapter that
// keeps one timeline component exactly as wide as the view. Horizontal
// scrolling reaches the component only as a new timeline offset (so an hour
// at the highest zoom is never laid out), vertical scrolling moves it for
// real. Every change of the visible area becomes the owner's visible time
// range, shifted back so that it never runs past the total end.
//
// TimelineViewportWithCallback also tells a listener when it scrolled, so
// that several timelines scroll together: the listener moves the others
// with setViewPositionQuietly, which neither drives the owner nor calls the
// listener back.
//
// Usage:
//   TimelineViewportWithCallback viewport(&owner, &listener);
//   viewport.setTimelineContent(&timeline);            // a TimelineComponent
//   viewport.setContentSize(hourWidth + margins, height);

#include "panels/timeline/timeline_component_impl_base.h"
#include "panels/timeline/virtual_timeline_content.h"
#include "panels/timeline/virtual_viewport.h"

namespace loquen {

class TimelineComponent;

class VirtualTimelineContentAdapter : public VirtualViewportContent,
                                      public VirtualViewportContent::Listener,
                                      public juce::ComponentListener {
 public:
  VirtualTimelineContentAdapter() = default;
  ~VirtualTimelineContentAdapter() override;

  // Takes the content (not owned; null for none) at its current size.
  void setContent(VirtualTimelineContent* content);
  VirtualTimelineContent* getContent() const noexcept { return content; }

  void resized() override { layOutContent(); }
  void virtualContentMovedOrResized(VirtualViewportContent&, bool, bool) override { layOutContent(); }
  void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
  void componentBeingDeleted(juce::Component& component) override;

 private:
  // The offset, the visible width, the real vertical position, then
  // timelineChanged and a repaint.
  void layOutContent();

  VirtualTimelineContent* content = nullptr;
  // The content's component, kept apart: when it is being deleted, the
  // content's own part of it is gone already and cannot be asked.
  juce::Component* contentComponent = nullptr;
  bool busy = false;
};

class VirtualTimelineViewport : public VirtualViewport, public TimelineComponentImplBase {
 public:
  explicit VirtualTimelineViewport(TimelineScaleSliderAndScrollBar* owner);
  ~VirtualTimelineViewport() override;

  void setTimelineContent(VirtualTimelineContent* content) { adapter.setContent(content); }
  // The content as a TimelineComponent; null when none or not one.
  TimelineComponent* getTimelineContent() const;
  VirtualTimelineContentAdapter& getAdapter() noexcept { return adapter; }

  // The full timeline extent in pixels (negative values as 0).
  void setContentSize(juce::int64 width, juce::int64 height) { adapter.setVirtualSize(width, height); }

  void visibleAreaChanged(const Rect64& area) override;

 protected:
  // The owner's visible time range for this visible area.
  void updateOwnerTimeRange(const Rect64& area);

 private:
  VirtualTimelineContentAdapter adapter;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VirtualTimelineViewport)
};

class TimelineViewportWithCallback : public VirtualTimelineViewport {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void timelineViewportScrolled(const Rect64& visibleArea, TimelineViewportWithCallback& viewport) = 0;
  };

  TimelineViewportWithCallback(TimelineScaleSliderAndScrollBar* owner, Listener* listener)
      : VirtualTimelineViewport(owner), listener(listener) {}
  ~TimelineViewportWithCallback() override { listener = nullptr; }

  void setListener(Listener* newListener) noexcept { listener = newListener; }

  // Moves the view without telling the owner or the listener; `source` marks
  // who moved it for the duration of the call.
  void setViewPositionQuietly(const void* source, juce::int64 x, juce::int64 y);
  const void* getQuietSource() const noexcept { return quietSource; }

  void visibleAreaChanged(const Rect64& area) override;

 private:
  Listener* listener;
  const void* quietSource = nullptr;
};

}  // namespace loquen
