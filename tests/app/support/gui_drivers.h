#pragma once

// Drivers of the GUI tests: a component shown in a window on the X display,
// mouse and key input through the window's peer (JUCE's real routing: hit
// tests, focus, mouse listeners), a scoped modifier-key state, and component
// snapshots written as PNG into build/gui-snapshots/<suite>/ for a person to
// look at (no golden images).

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace loquen::test {

// Shows `content` (not owned) in a DocumentWindow of its size on the
// desktop and waits until it is on screen.
class WindowHost {
 public:
  explicit WindowHost(juce::Component& content, const juce::String& title = "test window");
  ~WindowHost();

  juce::DocumentWindow& getWindow() { return *window; }
  juce::ComponentPeer& getPeer();

 private:
  std::unique_ptr<juce::DocumentWindow> window;
};

// Mouse input at points given in a component's own coordinates, delivered
// through the peer of the window that shows it.
class MouseDriver {
 public:
  void move(juce::Component& component, juce::Point<float> position);
  void press(juce::Component& component, juce::Point<float> position,
             juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
  void drag(juce::Component& component, juce::Point<float> position);
  void release(juce::Component& component, juce::Point<float> position);
  // Press and release at one point (after moving there).
  void click(juce::Component& component, juce::Point<float> position);
  void wheel(juce::Component& component, juce::Point<float> position, float deltaX, float deltaY);

  // Modifier keys held during the events (shift, ctrl, alt).
  juce::ModifierKeys keys;

 private:
  void send(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods);
  juce::int64 nextTime();

  juce::ModifierKeys buttonsDown;
  juce::int64 time = 0;
};

// Key presses through the peer: they reach the component with keyboard focus.
class KeyDriver {
 public:
  explicit KeyDriver(juce::Component& anyComponentInTheWindow) : component(anyComponentInTheWindow) {}
  bool press(const juce::KeyPress& key);

 private:
  juce::Component& component;
};

// Sets juce::ModifierKeys::currentModifiers for its lifetime.
class ScopedModifiers {
 public:
  explicit ScopedModifiers(juce::ModifierKeys mods);
  ~ScopedModifiers();

 private:
  const juce::ModifierKeys previous;
};

// A synthetic mouse event on `component` at a local position, for logic that
// takes a MouseEvent without needing the display.
juce::MouseEvent makeMouseEvent(juce::Component& component, juce::Point<float> position,
                                juce::ModifierKeys mods = {});

// Writes the component's snapshot to build/gui-snapshots/<folder>/<name>.png
// (folder: the running test suite's name when empty); returns the file.
juce::File writeSnapshot(juce::Component& component, const juce::String& name, const juce::String& folder = {});

}  // namespace loquen::test
