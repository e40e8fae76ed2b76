#pragma once

// Whether a stroke segment meets a rectangle: an end inside it, or a
// crossing of one of its edges (the eraser strokes of the sentence editor's
// rows, which test the segment between two pointer positions so that a fast
// stroke misses nothing). Inside means left and top edges inclusive, right
// and bottom exclusive.

#include <juce_graphics/juce_graphics.h>

namespace loquen::UtteranceEditorImpl {

inline bool segmentMeetsRectangle(const juce::Line<float>& segment, const juce::Rectangle<float>& r) {
  const auto inside = [&](juce::Point<float> p) {
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
  };
  if (inside(segment.getStart()) || inside(segment.getEnd())) return true;
  const juce::Line<float> edges[] = {{r.getTopLeft(), r.getTopRight()},
                                     {r.getTopRight(), r.getBottomRight()},
                                     {r.getBottomRight(), r.getBottomLeft()},
                                     {r.getBottomLeft(), r.getTopLeft()}};
  juce::Point<float> crossing;
  for (const auto& edge : edges)
    if (segment.intersects(edge, crossing)) return true;
  return false;
}

}  // namespace loquen::UtteranceEditorImpl
