/*
 * Renders the editing tools' SVG drawings once, at construction, into cursors that the members
 * then hold.
 */
#include "ui/editor_cursors.h"

#include "ui/icon_set.h"

namespace loquen {

juce::MouseCursor EditorCursors::makeCursor(const juce::String& svg, int hotSpotX, int hotSpotY) {
  auto drawable = drawableFromSvg(svg);
  if (drawable == nullptr) return juce::MouseCursor();
  juce::Image image(juce::Image::ARGB, size, size, true);
  {
    // The scope ends the Graphics before the image goes into the cursor, so drawing is complete by
    // then.
    juce::Graphics g(image);
    drawable->drawWithin(g, {0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)},
                         juce::RectanglePlacement::centred, 1.0f);
  }
  return juce::MouseCursor(juce::ScaledImage(image, 1.0), {hotSpotX, hotSpotY});
}

// Hot spots count in pixels of the image, so 10, 10 is its centre and 1, 0 lies at the top left.
EditorCursors::EditorCursors()
    : pen(makeCursor(getNamedIconSvg("cur_pen"), 1, 0)),
      eraser(makeCursor(getNamedIconSvg("cur_erace"), 5, 5)),
      line(makeCursor(getNamedIconSvg("cur_line"), 10, 10)),
      cut(makeCursor(getNamedIconSvg("cur_cut"), 10, 5)),
      connect(makeCursor(getNamedIconSvg("cur_connect"), 10, 5)),
      insert(makeCursor(getNamedIconSvg("cur_insert"), 10, 5)) {}

}  // namespace loquen
