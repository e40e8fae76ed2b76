#pragma once

// The content of a VirtualViewport: an ordinary component no larger than the
// visible area, plus a virtual rectangle in signed 64-bit coordinates that
// says where the (much larger) content lies relative to the viewport's
// content holder. Without a transform the virtual position is minus the view
// position. The component draws only what is visible; scrolling moves the
// virtual rectangle, never the component.
//
// Usage: derive from it, draw from getVirtualBounds() in paint, and give it
// to VirtualViewport::setViewedContent; the owner keeps it alive.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

using Rect64 = juce::Rectangle<juce::int64>;
using Point64 = juce::Point<juce::int64>;

class VirtualViewportContent : public juce::Component {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void virtualContentMovedOrResized(VirtualViewportContent& content, bool wasMoved, bool wasResized) = 0;
  };

  VirtualViewportContent() = default;

  // Negative sizes are stored as 0. An unchanged rectangle only refits the
  // component; a changed one refits, tells the listeners and repaints.
  void setVirtualBounds(Rect64 bounds);
  void setVirtualSize(juce::int64 width, juce::int64 height);
  Rect64 getVirtualBounds() const noexcept { return virtualBounds; }

  void addListener(Listener* listener) { listeners.add(listener); }
  void removeListener(Listener* listener) { listeners.remove(listener); }

  void parentSizeChanged() override { refitComponentBounds(); }

 private:
  // The parent's area (through the inverse transform), cut to the virtual size.
  void refitComponentBounds();

  Rect64 virtualBounds;
  juce::ListenerList<Listener> listeners;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VirtualViewportContent)
};

}  // namespace loquen
