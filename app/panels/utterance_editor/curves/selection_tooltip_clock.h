#pragma once

// When the selection box's tooltip shows and hides. Every tick of its timer
// (123 ms) compares the pointer with the position at the previous tick: a
// move of more than 12 pixels (distance truncated) hides a shown tip and
// restarts the wait; once more than 700 ms have passed since the last such
// move the tip shows. The millisecond counter is handed in, so the rule runs
// on any clock.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace loquen::UtteranceEditorImpl {

class SelectionTooltipClock {
 public:
  static constexpr int kTickMilliseconds = 123;
  static constexpr int kStillMilliseconds = 700;
  static constexpr int kMovePixels = 12;

  enum class Action { none, show, hide };

  // One tick with the pointer's screen position and the counter's value.
  // `haveText` false hides a shown tip (and nothing else happens).
  Action tick(bool haveText, juce::Point<int> pointer, uint32_t now);

  bool isShown() const noexcept { return tipShown; }
  // Records that the tip was hidden from outside (the release).
  void hidden() noexcept { tipShown = false; }

 private:
  bool tipShown = false;
  juce::Point<int> lastMousePosition;
  uint32_t lastMoveTime = 0;
};

}  // namespace loquen::UtteranceEditorImpl
