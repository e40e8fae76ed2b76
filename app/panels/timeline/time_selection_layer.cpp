/*
 * Turns presses, drags and releases into changes of the time selection, and draws its band and
 * edge lines. handleMouseDown picks a mode from the edge bar under the pointer, handleMouseDrag
 * edits the selection in that mode, and handleMouseUp finishes a collapse or treats an unmoved
 * press as a click. The mode and the flags live from press to release, so the three calls must
 * come in that order; cancelMouseGesture ends the gesture early.
 */
#include "panels/timeline/time_selection_layer.h"

#include "panels/timeline/mouse_event_copy.h"
#include "panels/timeline/time_selection_extend.h"

#include <algorithm>

namespace loquen {

TimeSelectionEdgeBar::TimeSelectionEdgeBar(int colourId) : colourId(colourId) {
  setInterceptsMouseClicks(false, false);
}

void TimeSelectionEdgeBar::paint(juce::Graphics& g) {
  if (colourId == 0) return;
  const auto colour = findColour(colourId);
  if (colour == juce::Colours::transparentBlack) return;
  g.setColour(colour);
  g.fillRect(getWidth() / 2, 0, 1, getHeight());
}

TimeSelectionLayerBase::TimeSelectionLayerBase(TimelineScaleSliderAndScrollBar* owner, int edgeColourId)
    : TimelineComponent(owner), startBar(edgeColourId), endBar(edgeColourId) {
  // Keeps JUCE from sending clicks here directly, so they reach the components below unless the
  // router claims them.
  setInterceptsMouseClicks(false, false);
  addChildComponent(startBar);
  addChildComponent(endBar);
}

TimeSelectionLayerBase::~TimeSelectionLayerBase() = default;

void TimeSelectionLayerBase::paint(juce::Graphics& g) {
  const auto colourId = getSelectionColourId();
  const auto selection = getTimeSelection();
  if (!colourId || !selection) return;
  const int x1 = selectionTimeToX(selection->getStart()), x2 = selectionTimeToX(selection->getEnd());
  if (x1 >= x2) return;
  g.setColour(findColour(*colourId));
  g.fillRect(x1, 0, x2 - x1, getHeight());
}

void TimeSelectionLayerBase::updateEdgeBars() {
  const auto selection = getTimeSelection();
  const int a = selection ? selectionTimeToX(selection->getStart()) : 0;
  const int b = selection ? selectionTimeToX(selection->getEnd()) : 0;
  if (!selection || b - a <= 1) {
    startBar.setVisible(false);
    endBar.setVisible(false);
    return;
  }
  // The line is drawn in the middle of the 7 px bar, at its x 3. For a band from 100 to 200 the
  // bars start at 97 and 196, which puts the lines at 100 and 199, the band's first and last pixel
  // columns.
  startBar.setBounds(a - 3, 0, edgeBarWidth, getHeight());
  endBar.setBounds(b - 4, 0, edgeBarWidth, getHeight());
  startBar.setVisible(true);
  endBar.setVisible(true);
}

int TimeSelectionLayerBase::hitTestSelection(juce::Point<int> position) const {
  // Hidden bars cannot be grabbed, and where the two overlap on a narrow selection the start edge
  // wins.
  if (startBar.isVisible() && startBar.getBounds().contains(position)) return modeStartEdge;
  if (endBar.isVisible() && endBar.getBounds().contains(position)) return modeEndEdge;
  return modeNewSelection;
}

int TimeSelectionLayerBase::getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) {
  if (hitTestSelection(position) == modeNewSelection || isTimeSelectionToolActive()) return takeMouse;
  return mods.isShiftDown() ? takeMouse : takeUnlessCovered;
}

juce::MouseCursor TimeSelectionLayerBase::getRoutedMouseCursor(juce::Point<int> position, const juce::ModifierKeys&) {
  const int hit = mode != modeNone && leftButtonDown ? mode : hitTestSelection(position);
  return hit == modeNewSelection ? juce::MouseCursor::IBeamCursor : juce::MouseCursor::LeftRightResizeCursor;
}

void TimeSelectionLayerBase::handleMouseDown(const juce::MouseEvent& event) {
  collapse = false;
  dragged = false;
  leftButtonDown = event.mods.isLeftButtonDown();
  if (!leftButtonDown) {
    mode = modeNone;
    return;
  }
  mode = hitTestSelection(event.getPosition());
  if (mode == modeNewSelection) {
    // Kept as a time, not a pixel, so the anchor stays on its place in the timeline if the view
    // scrolls during the drag.
    anchorTime = selectionXToTime(event.x);
    return;
  }
  const auto selection = getTimeSelection();
  // Keeps the edge from jumping to the pointer: an edge at 100 pressed at 102 gives 2, and a drag
  // to 150 then puts the edge at 148.
  grabOffset = selection ? event.x - selectionTimeToX(mode == modeStartEdge ? selection->getStart() : selection->getEnd())
                         : 0;
}

void TimeSelectionLayerBase::handleMouseDrag(const juce::MouseEvent& event) {
  // A pointer back at the press point changes nothing, but dragged stays set, so the release is
  // not taken for a click.
  if (!leftButtonDown || !pointerMovedSincePress(event)) return;
  dragged = true;
  if (mode == modeNewSelection)
    dragNewSelection(event.x);
  else if (mode == modeStartEdge)
    dragStartEdge(event.x);
  else if (mode == modeEndEdge)
    dragEndEdge(event.x);
}

void TimeSelectionLayerBase::dragNewSelection(int x) {
  const int c = selectionTimeToX(anchorTime);
  const int lo = std::min(c, x), hi = std::max(c, x);
  if (hi - lo < minimumSelectionWidth) return;
  const auto end = std::max<juce::int64>(getEndTime(), 0);
  const auto f = std::clamp<juce::int64>(selectionXToTime(lo), 0, end);
  const auto g = std::clamp<juce::int64>(selectionXToTime(hi), 0, end);
  // The width is checked again because clamping to the end time can shrink the range, down to
  // nothing when both ends lie beyond it.
  if (f < g && selectionTimeToX(g) - selectionTimeToX(f) >= minimumSelectionWidth) setTimeSelection({f, g}, false);
}

void TimeSelectionLayerBase::dragStartEdge(int x) {
  const auto selection = getTimeSelection();
  if (!selection) return;
  const auto d = std::max<juce::int64>(selectionXToTime(x - grabOffset), 0);
  const auto end = selection->getEnd();
  // Only notes the collapse and leaves the selection as it is, so the user can still drag back
  // out; handleMouseUp clears the selection if the flag is set at the release.
  collapse = d >= end || selectionTimeToX(end) - selectionTimeToX(d) <= minimumSelectionWidth;
  if (!collapse) setTimeSelection({d, end}, true);
}

void TimeSelectionLayerBase::dragEndEdge(int x) {
  const auto selection = getTimeSelection();
  if (!selection) return;
  // Without a positive end time the current end becomes the limit, so the selection can then only
  // shrink.
  const auto limit = getEndTime() >= 1 ? getEndTime() : selection->getEnd();
  const auto f = std::clamp<juce::int64>(selectionXToTime(x - grabOffset), 0, std::max<juce::int64>(limit, 0));
  const auto start = selection->getStart();
  collapse = f <= start || selectionTimeToX(f) - selectionTimeToX(start) <= minimumSelectionWidth;
  if (!collapse) setTimeSelection({start, f}, true);
}

void TimeSelectionLayerBase::handleMouseUp(const juce::MouseEvent& event) {
  if (!leftButtonDown) return;
  const int releasedMode = std::exchange(mode, modeNone);
  leftButtonDown = false;
  // Tested before dragged, since a collapsing drag has set that flag too and would otherwise
  // return without clearing.
  if (std::exchange(collapse, false)) {
    clearTimeSelection();
    return;
  }
  if (std::exchange(dragged, false)) return;
  if (event.mods.isShiftDown()) {
    setTimeSelection(extendTimeSelection(
                         getTimeSelection(), getPlayPosition(), selectionXToTime(event.x),
                         [this](juce::int64 t) { return selectionTimeToX(t); },
                         [this](int px) { return selectionXToTime(px); }),
                     true);
  } else if (releasedMode == modeNewSelection) {
    clearTimeSelection();
    setPlayPosition(std::max(selectionXToSeconds(event.x), 0.0));
  }
}

void TimeSelectionLayerBase::cancelMouseGesture() {
  mode = modeNone;
  // With this flag off, a later drag or release returns at once, until the next press sets it
  // again.
  leftButtonDown = false;
  collapse = false;
}

}  // namespace loquen
