#pragma once

// The mouse cursors of the editing tools, drawn from SVG into 20 by 20
// images; a drawing that does not parse gives JUCE's default cursor.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class EditorCursors {
 public:
  EditorCursors();

  // A cursor from an SVG text with its hot spot; the default cursor when the
  // text gives no drawing.
  static juce::MouseCursor makeCursor(const juce::String& svg, int hotSpotX, int hotSpotY);

  juce::MouseCursor pen, eraser, line, cut, connect, insert;

  static constexpr int size = 20;
};

}  // namespace loquen
