#pragma once

// A transparent component laid over its sibling components that decides, at
// every pointer position, whether the mouse goes to the components under it
// or to one main target (the time-selection layer).
//
// Each component under the point that is a RoutedMouseTarget answers
// getMouseRouting: 0 not interested, 1 wants clicks only, 2 wants the mouse
// itself. The main target answers 2 (take the mouse) or 3 (take it unless
// some component under the router covers the point). The router claims the
// point only when the main target should have it, never over a scroll bar
// and never for a right-button press; a claimed press that ends as a plain
// click (no movement) is cancelled for the main target and delivered to the
// component that asked for clicks, as a press and a release. Wheel events
// pass to the component underneath, so timelines scroll as without the
// router; a change of the modifier keys re-evaluates hit test and cursor at
// once.
//
// Usage (the owner, after both exist):
//   addAndMakeVisible(timelines); addAndMakeVisible(layer); addAndMakeVisible(router);
//   router.setTarget(&layer);   // a MouseEventHandler and RoutedMouseTarget

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class RoutedMouseTarget {
 public:
  enum Routing { notInterested = 0, clicksOnly = 1, takeMouse = 2, takeUnlessCovered = 3 };

  // `position` in the target's own coordinates.
  virtual int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) = 0;
  virtual juce::MouseCursor getRoutedMouseCursor(juce::Point<int> position, const juce::ModifierKeys& mods) = 0;

 protected:
  ~RoutedMouseTarget() = default;
};

class MouseEventHandler {
 public:
  // Events in the handler's own coordinates.
  virtual void handleMouseDown(const juce::MouseEvent& event) = 0;
  virtual void handleMouseDrag(const juce::MouseEvent& event) = 0;
  virtual void handleMouseUp(const juce::MouseEvent& event) = 0;
  // The press became a click for another component.
  virtual void cancelMouseGesture() = 0;

 protected:
  ~MouseEventHandler() = default;
};

class MouseEventRouter : public juce::Component {
 public:
  // A component that passes its mouse events, cursor and modifier changes
  // on to another component.
  class PassThroughChild : public juce::Component {
   public:
    explicit PassThroughChild(juce::Component* receiver = nullptr) : receiver(receiver) {}
    void setReceiver(juce::Component* newReceiver) noexcept { receiver = newReceiver; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    juce::MouseCursor getMouseCursor() override;
    void modifierKeysChanged(const juce::ModifierKeys& mods) override;

   private:
    juce::Component* receiver;
  };

  struct Route {
    bool takeMouse = false;
    RoutedMouseTarget* clickTarget = nullptr;
    juce::Component* clickComponent = nullptr;
  };

  MouseEventRouter();

  // The main target (not owned); its handler and routing faces are found by
  // dynamic cast, either may be missing.
  void setTarget(juce::Component* target);
  juce::Component* getTarget() const noexcept { return target; }

  // The frontmost component of the parent's other visible children at a
  // point in router coordinates.
  juce::Component* getComponentUnderneath(juce::Point<int> position) const;
  Route findRoute(juce::Point<int> position, const juce::ModifierKeys& mods) const;

  bool hitTest(int x, int y) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  juce::MouseCursor getMouseCursor() override;
  void modifierKeysChanged(const juce::ModifierKeys& mods) override;

 private:
  // The current modifiers; the system's when they hold no mouse button.
  static juce::ModifierKeys currentModifiers();

  juce::Component* target = nullptr;
  MouseEventHandler* handler = nullptr;
  RoutedMouseTarget* routing = nullptr;
  juce::Component::SafePointer<juce::Component> clickComponent;
  bool dragged = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MouseEventRouter)
};

}  // namespace loquen
