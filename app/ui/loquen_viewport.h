#pragma once

// A viewport whose scroll bars hand wheel movements to the nearest enclosing
// LoquenViewport, and that can turn a vertical wheel over a horizontal bar
// into horizontal scrolling when the user asks for it; and the overlay scroll
// bar that list boxes lay over their own.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

// What the scroll bars ask of the editor that encloses them: whether a
// vertical wheel over a horizontal scroll bar scrolls horizontally (the
// setting "vertical_wheel_on_horizontal_scrollbar"). The main editor
// implements it.
struct VerticalWheelSetting {
  virtual ~VerticalWheelSetting() = default;
  virtual bool isVerticalWheelOnHorizontalScrollbar() = 0;
};

// Turns a vertical wheel into a horizontal one for a horizontal scroll bar
// when the enclosing editor's setting asks for it.
juce::MouseWheelDetails adjustWheelForHorizontalBar(juce::Component& bar, bool barIsVertical,
                                                    const juce::MouseWheelDetails& wheel);

class LoquenViewport : public juce::Viewport {
 public:
  class ScrollBar : public juce::ScrollBar {
   public:
    using juce::ScrollBar::ScrollBar;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  };

  explicit LoquenViewport(const juce::String& name = {});

 protected:
  juce::ScrollBar* createScrollBarComponent(bool isVertical) override;
};

// The list-box side of wheel handling.
class LoquenListBoxWheelImplBase {
 public:
  // A scroll bar laid over a target scroll bar: it mirrors the target's
  // bounds, visibility and range, and moving it moves the target.
  class OverlayScrollBar : public juce::ScrollBar,
                           private juce::ComponentListener,
                           private juce::ScrollBar::Listener {
   public:
    using juce::ScrollBar::ScrollBar;
    ~OverlayScrollBar() override;

    void attachTo(juce::ScrollBar& target);
    void detach();
    void updateFromTarget();
    juce::ScrollBar* getTarget() const { return target.getComponent(); }

    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

   private:
    void componentMovedOrResized(juce::Component&, bool, bool) override { updateFromTarget(); }
    void componentVisibilityChanged(juce::Component&) override { updateFromTarget(); }
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    juce::Component::SafePointer<juce::ScrollBar> target;
  };

  virtual ~LoquenListBoxWheelImplBase() = default;
};

}  // namespace loquen
