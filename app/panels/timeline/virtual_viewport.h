#pragma once

// A scrolling view over a VirtualViewportContent whose extent is given in
// signed 64 bits: an hour of timeline at 10,000 px/s is 36,000,000 px, far
// past what a juce::Component may be. Scroll bars, wheel, keys and
// drag-to-scroll move the content's virtual rectangle; the content component
// stays as large as the visible area and draws only that.
//
// The scrolling rules are juce::Viewport's:
// - bars: laid out in at most three passes (a horizontal bar takes height,
//   which may call for a vertical bar, which takes width, ...); no bar at all
//   when the viewport is not wider and higher than the bar thickness;
// - wheel: 14 single steps (16 px) per unit of delta, at least 1 px; Ctrl or
//   Alt passes the event up to the ancestors; events that reach the viewport
//   as the listener of its own bars are left to the bars;
// - keys: arrows, page keys, Home and End go to the bars;
// - drag to scroll with momentum: mode 0 never, 1 only for sources that
//   cannot hover (touch, the default), 2 every source; a drag starts after
//   more than 8 px.
//
// Usage:
//   VirtualViewport viewport;
//   MyContent content;                 // a VirtualViewportContent, owned here
//   viewport.setViewedContent(&content);
//   content.setVirtualSize(36'000'000, 400);
//   viewport.setViewPosition(18'000'000, 0);

#include "panels/timeline/virtual_viewport_content.h"

#include <memory>

namespace loquen {

class VirtualViewport : public juce::Component,
                        public VirtualViewportContent::Listener,
                        public juce::ComponentListener,
                        public juce::ScrollBar::Listener {
 public:
  enum DragToScrollMode { dragNever = 0, dragNonHover = 1, dragAllSources = 2 };
  static constexpr int singleStepSize = 16;
  static constexpr int dragStartDistance = 8;

  // The child that holds the content: passes clicks to its children only
  // and is invisible to accessibility.
  class ContentHolder : public juce::Component {
   public:
    ContentHolder();
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
  };

  VirtualViewport();
  ~VirtualViewport() override;

  // Views `content` (not owned; null views nothing) at view position (0, 0).
  // The viewport never owns or deletes a content.
  void setViewedContent(VirtualViewportContent* content);
  VirtualViewportContent* getViewedContent() const noexcept { return content.getComponent(); }

  // Clamped to the content's extent less the holder's size.
  void setViewPosition(juce::int64 x, juce::int64 y);
  void setViewPosition(Point64 position) { setViewPosition(position.x, position.y); }
  Point64 getViewPosition() const noexcept { return lastVisibleArea.getPosition(); }
  // The last visible area; its position is the view position.
  Rect64 getViewArea() const noexcept { return lastVisibleArea; }

  void setScrollBarsShown(bool showVertical, bool showHorizontal, bool allowVerticalWithoutBar = false,
                          bool allowHorizontalWithoutBar = false);
  // Which scroll bars are shown when needed, and whether the wheel scrolls
  // an axis whose bar is hidden.
  bool areScrollBarsShownWhenNeeded(bool vertical) const noexcept {
    return vertical ? showVerticalIfNeeded : showHorizontalIfNeeded;
  }
  bool isScrollingWithoutBarAllowed(bool vertical) const noexcept {
    return vertical ? allowScrollVertical : allowScrollHorizontal;
  }
  void setScrollBarThickness(int thickness);
  int getScrollBarThickness() const noexcept { return scrollBarThickness; }
  void setScrollBarPositions(bool verticalOnRight, bool horizontalAtBottom);
  juce::ScrollBar& getVerticalScrollBar() noexcept { return *verticalBar; }
  juce::ScrollBar& getHorizontalScrollBar() noexcept { return *horizontalBar; }
  bool isVerticalScrollBarShown() const noexcept { return verticalBar->isVisible(); }
  bool isHorizontalScrollBarShown() const noexcept { return horizontalBar->isVisible(); }
  juce::Component& getContentHolder() noexcept { return holder; }

  void setDragToScrollMode(DragToScrollMode mode) noexcept { dragMode = mode; }
  DragToScrollMode getDragToScrollMode() const noexcept { return dragMode; }
  // Whether a press of this source drags the content in the current mode.
  bool wouldScrollOnEvent(const juce::MouseInputSource& source) const;

  void recreateScrollbars();
  void updateVisibleArea();

  // The overridable steps, in this order after those of juce::Component.
  virtual void viewedContentChanged(VirtualViewportContent* newContent);
  virtual void visibleAreaChanged(const Rect64& newVisibleArea);
  virtual juce::ScrollBar* createScrollBarComponent(bool isVertical);

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  void lookAndFeelChanged() override;
  bool keyPressed(const juce::KeyPress& key) override;
  void resized() override;

  void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;
  void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
  void virtualContentMovedOrResized(VirtualViewportContent& content, bool wasMoved, bool wasResized) override;

  // The transformed virtual rectangle of the content (empty without one).
  Rect64 getTransformedContentBounds() const;
  // The content position at which the view shows `viewPosition` (clamped).
  Point64 viewPositionToContentPosition(Point64 viewPosition) const;

  // Wheel delta to pixels: 0 stays 0, else 14 single steps per unit, at
  // least 1 pixel with the delta's sign.
  static juce::int64 wheelDeltaToPixels(float delta);

 private:
  class DragToScrollListeners;

  void deleteOrRemoveContent();
  bool scrollWithWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);

  // Destroyed in reverse: the drag object, the holder, the bars, the content pointer.
  juce::Component::SafePointer<VirtualViewportContent> content;
  std::unique_ptr<juce::ScrollBar> verticalBar, horizontalBar;
  ContentHolder holder;
  Rect64 lastVisibleArea;
  bool allowScrollVertical = false, allowScrollHorizontal = false;
  bool verticalOnRight = true, horizontalAtBottom = true;
  bool showVerticalIfNeeded = true, showHorizontalIfNeeded = true;
  bool customThickness = false;
  int scrollBarThickness = 0;
  DragToScrollMode dragMode = dragNonHover;
  std::unique_ptr<DragToScrollListeners> dragToScroll;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VirtualViewport)
};

}  // namespace loquen
