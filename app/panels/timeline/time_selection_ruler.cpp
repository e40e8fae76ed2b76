/*
 * Paints the ruler with its selected part in other colours, and edits the selection by mouse. The
 * two TimeSelectionBar children find the ruler through their parent and hand it their drags, which
 * dragSelectionEdge applies at once; only a collapse waits in collapsePending for handleReleased.
 * Presses on the ruler itself take the rulerMouse methods, where a drag draws a new selection and
 * a click moves the play position or, with Shift, extends the selection. updateSelectionHandles
 * places the bars from the current selection.
 */
#include "panels/timeline/time_selection_ruler.h"

#include "panels/timeline/mouse_event_copy.h"
#include "panels/timeline/time_selection_extend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace loquen {

namespace {

// A mainly vertical wheel turned into a horizontal one (deltaX = sign * deltaY).
juce::MouseWheelDetails sidewaysWheel(const juce::MouseWheelDetails& wheel, float sign) {
  auto result = wheel;
  // With sign -1, deltas of x 0.1 and y 0.5 become x -0.5 and y 0; a wheel already mainly
  // horizontal, or equal in both, passes unchanged.
  if (std::abs(wheel.deltaY) > std::abs(wheel.deltaX)) {
    result.deltaX = sign * wheel.deltaY;
    result.deltaY = 0.0f;
  }
  return result;
}

juce::ModifierKeys modifiersNow() {
  auto mods = juce::ModifierKeys::currentModifiers;
  // The cursor can be asked for between events, when the stored modifiers may lag behind the
  // keyboard.
  if (!mods.isAnyMouseButtonDown()) mods = juce::ModifierKeys::getCurrentModifiersRealtime();
  return mods;
}

}  // namespace

TimeSelectionBar::TimeSelectionBar(bool isEnd) : isEnd(isEnd) {
  setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
  setVisible(false);
}

TimeSelectionRulerBase* TimeSelectionBar::getRuler() const {
  // Null while the bar has no parent or a parent of another type, so each caller checks it.
  return dynamic_cast<TimeSelectionRulerBase*>(getParentComponent());
}

void TimeSelectionBar::paint(juce::Graphics& g) {
  const float w = static_cast<float>(getWidth());
  juce::Path shape;
  // The bar is 2 px wide at the top and bottom and 5 px at the middle, with its straight side on
  // the selection's edge. The end bar mirrors this from its right side, so the straight side stays
  // put when the bar is narrower than 5 px.
  if (!isEnd) {
    shape.startNewSubPath(0, 0);
    shape.lineTo(2, 0);
    shape.lineTo(5, 8);
    shape.lineTo(5, 9);
    shape.lineTo(2, 17);
    shape.lineTo(0, 17);
  } else {
    shape.startNewSubPath(w, 0);
    shape.lineTo(w - 2, 0);
    shape.lineTo(w - 5, 8);
    shape.lineTo(w - 5, 9);
    shape.lineTo(w - 2, 17);
    shape.lineTo(w, 17);
  }
  shape.closeSubPath();
  g.setColour(findColour(TimeSelectionRulerBase::handleColourId));
  g.fillPath(shape);
}

void TimeSelectionBar::mouseDown(const juce::MouseEvent& event) {
  pressX = event.x;
  if (auto* ruler = getRuler()) ruler->handlePressed();
}

void TimeSelectionBar::mouseDrag(const juce::MouseEvent& event) {
  auto* ruler = getRuler();
  if (ruler == nullptr) return;
  const int x = event.getEventRelativeTo(ruler).x;
  // Takes off the press offset, so the edge does not jump to the pointer: a start bar pressed at 2
  // with the pointer at 62 in the ruler gives 60. For the end bar the result is the bar's last
  // pixel column.
  ruler->dragSelectionEdge(isEnd, isEnd ? x + getWidth() - pressX - 1 : x - pressX);
}

void TimeSelectionBar::mouseUp(const juce::MouseEvent&) {
  if (auto* ruler = getRuler()) ruler->handleReleased();
}

TimeSelectionRulerBase::TimeSelectionRulerBase(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner)
    : TimelineComponent(owner), LoquenComponentCommonImpl<TimeSelectionRulerBase>(editor) {
  addChildComponent(startHandle);
  addChildComponent(endHandle);
}

TimeSelectionRulerBase::~TimeSelectionRulerBase() = default;

void TimeSelectionRulerBase::paint(juce::Graphics& g) {
  paintRuler(*this, g, findColour(backgroundColourId), findColour(ticksColourId), findColour(textColourId));
}

// Paints the whole ruler twice under complementary clips, so a tick or label that crosses the
// band's edge changes colour exactly there. Each saved state restores the clip, without which the
// second pass would have nothing left to paint; that pass is skipped when the band lies outside
// the area being drawn.
void TimeSelectionRulerBase::paintWithSelection(juce::Graphics& g, std::optional<TickRange> selection) {
  if (!selection) {
    paintRuler(*this, g, findColour(backgroundColourId), findColour(ticksColourId), findColour(textColourId));
    return;
  }
  const int xs = timeToX(selection->getStart());
  const juce::Rectangle<int> band(xs, bandTop, timeToX(selection->getEnd()) - xs, bandHeight);
  {
    const juce::Graphics::ScopedSaveState state(g);
    g.excludeClipRegion(band);
    paintRuler(*this, g, findColour(backgroundColourId), findColour(ticksColourId), findColour(textColourId));
  }
  {
    const juce::Graphics::ScopedSaveState state(g);
    if (g.reduceClipRegion(band))
      paintRuler(*this, g, findColour(selectedBackgroundColourId), findColour(selectedTicksColourId),
                 findColour(selectedTextColourId));
  }
}

void TimeSelectionRulerBase::resized() { updateSelectionHandles(); }

void TimeSelectionRulerBase::updateSelectionHandles() {
  const auto selection = getTimeSelection();
  const int xs = selection ? timeToX(selection->getStart()) : 0;
  const int xe = selection ? timeToX(selection->getEnd()) : 0;
  if (!selection || xe - xs <= 1) {
    startHandle.setVisible(false);
    endHandle.setVisible(false);
    return;
  }
  // Half the width at most, so the bars never overlap: a 7 px selection gives each no more than 3.
  // The check above ensures at least 1 px, provided the maximum allows it.
  const int m = std::min((xe - xs) / 2, maximumHandleWidth);
  startHandle.setBounds(xs, 0, m, handleHeight);
  endHandle.setBounds(xe - m, 0, m, handleHeight);
  startHandle.setVisible(true);
  endHandle.setVisible(true);
}

void TimeSelectionRulerBase::dragSelectionEdge(bool isEnd, int x) {
  const auto selection = getTimeSelection();
  if (!selection) return;
  const int xs = timeToX(selection->getStart()), xe = timeToX(selection->getEnd());
  // Too close to the other edge, the selection keeps its last width and the collapse is only
  // noted; dragging back out clears the note.
  if ((isEnd && x <= xs + minimumSelectionWidth) || (!isEnd && x >= xe - minimumSelectionWidth)) {
    collapsePending = true;
    return;
  }
  collapsePending = false;
  x = std::max(x, 0);
  TickRange range = *selection;
  if (isEnd) {
    x = std::min(std::max(x, xs + minimumSelectionWidth), timeToX(getEndTime()));
    const auto newEnd = xToTime(x);
    // The limits applied to x, or the conversion to ticks, can leave the new end at or before the
    // start, and such a range is dropped.
    if (!(selection->getStart() < newEnd)) return;
    range = {selection->getStart(), newEnd};
  } else {
    x = std::max(std::min(x, xe - minimumSelectionWidth), 0);
    const auto newStart = xToTime(x);
    if (!(newStart < selection->getEnd())) return;
    range = {newStart, selection->getEnd()};
  }
  // Skips drags that change no tick, and ranges of 1 px or less, for which the bars would be
  // hidden.
  if (range != *selection && timeRangeToX(range).getLength() > 1) setTimeSelection(range, true);
}

void TimeSelectionRulerBase::handleReleased() {
  if (!collapsePending) return;
  collapsePending = false;
  // The empty range drops the selection.
  setTimeSelection({0, 0}, true);
}

void TimeSelectionRulerBase::rulerMouseDown(const juce::MouseEvent& event) {
  dragged = false;
  // A press with another button leaves this false, so the drag and release that follow it are
  // ignored.
  leftButtonDown = event.mods.isLeftButtonDown();
  if (leftButtonDown) pressX = event.x;
}

void TimeSelectionRulerBase::rulerMouseDrag(const juce::MouseEvent& event) {
  if (!leftButtonDown || !pointerMovedSincePress(event)) return;
  // Set before the width check, so a press that moves by one pixel selects nothing and does not
  // move the play position at its release either.
  dragged = true;
  const int lo = std::min(pressX, event.x), hi = std::max(pressX, event.x);
  if (hi - lo < minimumSelectionWidth) return;
  const auto end = std::max<juce::int64>(getEndTime(), 0);
  const auto f = std::clamp<juce::int64>(xToTime(lo), 0, end);
  const auto g = std::clamp<juce::int64>(xToTime(hi), 0, end);
  if (f < g && timeToX(g) - timeToX(f) >= minimumSelectionWidth) setTimeSelection({f, g}, false);
}

void TimeSelectionRulerBase::rulerMouseUp(const juce::MouseEvent& event) {
  if (!leftButtonDown) return;
  leftButtonDown = false;
  const bool wasDragged = std::exchange(dragged, false);
  if (wasDragged) return;
  // Reached only by a left press that never moved.
  if (event.mods.isShiftDown())
    extendSelectionTo(event.x);
  else
    setPlayPosition(std::max(xToSeconds(event.x), 0.0));
}

void TimeSelectionRulerBase::extendSelectionTo(int x) {
  setTimeSelection(extendTimeSelection(
                       getTimeSelection(), getPlayPosition(), xToTime(x), [this](juce::int64 t) { return timeToX(t); },
                       [this](int px) { return xToTime(px); }),
                   true);
}

void TimeSelectionRulerBase::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  // With Ctrl the ruler handles the wheel itself, with Shift removed from the copy and the
  // sideways direction reversed. Any other wheel goes to the ancestors, where a vertical turn
  // arrives as a horizontal one.
  if (getTimelineOwner() != nullptr && event.mods.isCtrlDown()) {
    handleMouseWheel(*this, copyMouseEvent(event, event.mods.withoutFlags(juce::ModifierKeys::shiftModifier), event.position),
                     sidewaysWheel(wheel, -1.0f));
    return;
  }
  passWheelToAncestor(*this, event, sidewaysWheel(wheel, 1.0f));
}

juce::MouseCursor TimeSelectionRulerBase::getMouseCursor() {
  if (modifiersNow().isShiftDown() || dragged) return juce::MouseCursor::IBeamCursor;
  return juce::Component::getMouseCursor();
}

}  // namespace loquen
