/*
 * Keeps a box on a curve surface with two pieces of state: the captured curve with its source
 * ranges, and the box's present ranges in ticks and values. Drawing sets both; moving or resizing
 * changes only the present ranges, which componentMovedOrResized derives from the pixel bounds.
 * Where the exact ranges are already known, the bounds are set under placingBox, so that
 * whole-pixel rounding does not flow back into them. Moves and deletions go through
 * storeChangedCurve, which puts a snapshot action before and after the curve change in one undo
 * step.
 */
#include "panels/utterance_editor/curve_selection_tool.h"

#include <cmath>

#include "editor/loquen_processor_editor.h"
#include "panels/timeline/timeline_time_format.h"
#include "panels/utterance_editor/curve_selection_snapshot.h"
#include "panels/utterance_editor/curves/curve_path.h"

namespace loquen::UtteranceEditorImpl {

namespace {

using Surface = TimeseriesParameterEditorBase::EditorComponent;
using Tool = Surface::SelectionToolImpl;

bool isEmptySpan(TickRange range) { return range.getStart() == range.getEnd(); }
bool isEmptySpan(ValueRange range) { return range.getStart() == range.getEnd(); }

}  // namespace

Tool::SelectionToolImpl(EditorComponent& surface) : owner(surface) {
  // With nested events on, the border inside the box reports here too; isOwnBoxEvent sorts out
  // which events count.
  box.addMouseListener(this, true);
  box.addComponentListener(this);
  box.createPreviewPath = [this] { return createPreviewPath(); };
  if (auto* editor = owner.getMainEditor()) editor->addSelectionListener(this);
}

// The listeners are removed in the body, before the box member is destroyed, so its teardown
// cannot call back into a half-destroyed tool.
Tool::~SelectionToolImpl() {
  stopTimer();
  if (auto* editor = owner.getMainEditor()) editor->removeSelectionListener(this);
  box.removeComponentListener(this);
  box.removeMouseListener(this);
}

bool Tool::isBoxShown() const { return box.getParentComponent() != nullptr && box.isVisible(); }

void Tool::clearSelection() {
  // The parent decides whether there is a box at all, so repeated calls do nothing and cause no
  // repaint.
  if (box.getParentComponent() == nullptr) return;
  box.getParentComponent()->removeChildComponent(&box);
  captured = {};
  boxTimeRange = {};
  boxValueRange = {};
  established = false;
  owner.repaint();
}

void Tool::putBoxOnSurface() {
  if (box.getParentComponent() != &owner) {
    if (auto* parent = box.getParentComponent()) parent->removeChildComponent(&box);
    box.setVisible(true);
    owner.addAndMakeVisible(box);
  }
  // False raises the box without giving it the keyboard focus.
  box.toFront(false);
}

// ---- making a box ----

void Tool::mouseDown(EditorComponent& surface, const juce::MouseEvent& event) {
  putBoxOnSurface();
  captured = {};
  boxTimeRange = {};
  boxValueRange = {};
  // A press alone leaves both captured spans empty, so a click without a drag ends in
  // clearSelection at the release.
  established = false;
  surfacePress = event.getEventRelativeTo(&surface).position;
  {
    // Without the flag this thin starting box would be converted into ranges. A press at (40.7,
    // 25.2) gives x 40, y 24, width 0 and height 2.
    const juce::ScopedValueSetter<bool> placing(placingBox, true);
    box.setBounds(static_cast<int>(std::floor(surfacePress.x)), static_cast<int>(std::floor(surfacePress.y)) - 1, 0, 2);
  }
  setTooltip("alt: " + TRANS("Auto Range"));
  startTimer(SelectionTooltipClock::kTickMilliseconds);
}

void Tool::mouseDrag(EditorComponent& surface, const juce::MouseEvent& event) {
  const juce::Point<float> position = event.getEventRelativeTo(&surface).position;
  showValueAt(surface, position);
  // The box can vanish while the button is down, for example by Escape; the rest of that drag then
  // draws nothing.
  if (box.getParentComponent() == nullptr) return;
  FrameCurve base;
  {
    // The lock covers only the copying of the curve; fitting and drawing work on the copy. The
    // sentence is declared before the lock and so outlives it.
    const Utterance sentence = surface.getSentence();
    const LockedDataNode<Utterance> locked(sentence);
    base = readBaseCurve(sentence, surface.getKind());
  }
  std::optional<std::pair<double, double>> fitted;
  if (event.mods.isAltDown()) fitted = getCapturedValueRange(captured.values, captured.sourceTimeRange);
  const DrawnBox drawn = drawBox(surface, surfacePress, position, fitted);
  captured = {std::move(base), drawn.time, drawn.value};
  // placingBox is not set here on purpose: the listener call made by setBounds fills boxTimeRange
  // and boxValueRange from the new pixels, while captured keeps the ranges drawBox returned.
  box.setBounds(drawn.bounds);
  box.repaint();
  showValueAt(surface, position);
}

void Tool::mouseUp(EditorComponent&, const juce::MouseEvent&) {
  // The clock has to be told that the tip is gone, or isTipShown would go on reporting it after
  // the timer stops.
  if (tooltipClock.isShown()) {
    if (auto* editor = owner.getMainEditor()) editor->getTooltipWindow().hideTip();
    tooltipClock.hidden();
  }
  stopTimer();
  setTooltip({});
  if (box.getParentComponent() == nullptr) return;
  // Both spans need an extent; a box that is flat in time or in value selects nothing and is
  // dropped.
  if (!isEmptySpan(captured.sourceTimeRange) && !isEmptySpan(captured.sourceValueRange))
    established = true;
  else
    clearSelection();
}

// ---- the box follows its bounds ----

void Tool::componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) {
  // Only a real change of the box on its own surface counts, and not one made by code that sets
  // the ranges itself.
  if (&component != &box || !(wasMoved || wasResized) || placingBox || box.getParentComponent() != &owner) return;
  updateRangesFromBounds(owner, box.getBounds(), boxTimeRange, boxValueRange);
}

// ---- moving and resizing ----

bool Tool::isOwnBoxEvent(const juce::MouseEvent& event) const {
  return (event.eventComponent == &box || event.eventComponent == &box.getBorder()) &&
         box.getParentComponent() == &owner;
}

void Tool::mouseEnter(const juce::MouseEvent& event) {
  if (isOwnBoxEvent(event)) showValueAt(owner, event.getEventRelativeTo(&owner).position);
}

void Tool::mouseMove(const juce::MouseEvent& event) {
  if (isOwnBoxEvent(event)) showValueAt(owner, event.getEventRelativeTo(&owner).position);
}

void Tool::mouseDown(const juce::MouseEvent& event) {
  // Reset before the checks, so that a refused press, such as one for a popup menu, cannot leave
  // an earlier press to be committed at the release.
  pressedOnBox = false;
  if (!isOwnBoxEvent(event) || event.mods.isPopupMenu()) return;
  pressedOnBox = true;
  // The ranges at the press serve three later uses: the old place in commitMovedCurve, the box
  // that undo brings back, and the axis held by Shift.
  pressTimeRange = boxTimeRange;
  pressValueRange = boxValueRange;
  // Only a drag of the box itself needs these points. The border resizes the box, and the ranges
  // follow through componentMovedOrResized.
  if (event.eventComponent == &box) {
    pressInBox = event.getPosition();
    pressOnSurface = event.getEventRelativeTo(&owner).getPosition();
  }
}

void Tool::mouseDrag(const juce::MouseEvent& event) {
  if (!pressedOnBox || event.eventComponent != &box || box.getParentComponent() != &owner) return;
  // Measured on the surface, because the box itself moves under the pointer. With pressInBox (5,
  // 3) and the pointer at (105, 43), the box goes to (100, 40).
  const juce::Point<int> p = event.getEventRelativeTo(&owner).getPosition();
  juce::Rectangle<int> bounds(p.x - pressInBox.x, p.y - pressInBox.y, box.getWidth(), box.getHeight());
  if (event.mods.isShiftDown()) {
    // Shift holds the axis with the smaller travel since the press: 30 across and 10 down keeps
    // the value span. Equal travel keeps the time span.
    if (std::abs(p.x - pressOnSurface.x) > std::abs(p.y - pressOnSurface.y)) {
      // The range of the press is put back first, so that boxBoundsFor yields the rows the box had
      // then, whatever earlier drag events did to it.
      boxValueRange = pressValueRange;
      const juce::Rectangle<int> kept = boxBoundsFor(owner, boxTimeRange, boxValueRange);
      bounds = bounds.withY(kept.getY()).withHeight(kept.getHeight());
    } else {
      boxTimeRange = pressTimeRange;
      const juce::Rectangle<int> kept = boxBoundsFor(owner, boxTimeRange, boxValueRange);
      bounds = bounds.withX(kept.getX()).withWidth(kept.getWidth());
    }
  }
  box.setBounds(bounds);
  // Comes after setBounds, so the display shows the ranges of the new place.
  showValueAt(owner, event.getEventRelativeTo(&owner).position);
}

void Tool::mouseUp(const juce::MouseEvent& event) {
  const bool wasPressed = pressedOnBox;
  pressedOnBox = false;
  // The box may have been dropped since the press; the parent check in isOwnBoxEvent then prevents
  // a commit.
  if (!wasPressed || !isOwnBoxEvent(event)) return;
  commitMove();
}

void Tool::commitMove() {
  const Utterance sentence = owner.getSentence();
  // Held from the first read to the end of the store, so the curve that is rewritten is the one
  // that was read. The read and store functions lock the sentence again inside it.
  const LockedDataNode<Utterance> locked(sentence);
  if (!sentenceExists(sentence)) return;
  const int kind = owner.getKind();
  const auto frameCount = static_cast<int64_t>(readSynthesisedCurve(sentence, kind).size());
  const auto result = commitMovedCurve(readEditedCurve(sentence, kind), frameCount, captured, pressTimeRange,
                                       pressValueRange, boxTimeRange, boxValueRange, owner.getValueRange());
  // No result means nothing to store, and no undo step is opened.
  if (!result) return;
  const CurveUndoTarget target = owner.getUndoTarget();
  // An undo manager undoes a step's actions in reverse, so the action added first restores the box
  // after the curve is back. The redo action is built after the store and runs last on redo. The
  // manager owns both actions.
  storeChangedCurve(
      sentence, kind, *result, target,
      [&] {
        if (target.undoManager != nullptr)
          target.undoManager->perform(new SelectForUndoAction(owner, pressTimeRange, pressValueRange));
      },
      [&] {
        if (target.undoManager != nullptr) target.undoManager->perform(new SelectForRedoAction(owner));
      });
  owner.repaint();
}

// ---- commands and keys ----

void Tool::selectAll() {
  const Utterance sentence = owner.getSentence();
  const LockedDataNode<Utterance> locked(sentence);
  if (!sentenceExists(sentence)) return;
  FrameCurve base = readBaseCurve(sentence, owner.getKind());
  const auto value = wholeCurveValueRange(base);
  if (!value) {
    clearSelection();
    return;
  }
  // The span runs from the sentence start to the end of the last frame: 200 frames give 0 to
  // 27,000,000 ticks.
  const TickRange time(0, static_cast<int64_t>(base.size()) * kCurveFrameTicks);
  putBoxOnSurface();
  captured = {std::move(base), time, *value};
  {
    const juce::ScopedValueSetter<bool> placing(placingBox, true);
    box.setBounds(boxBoundsFor(owner, time, *value));
  }
  // Stored directly rather than read back from the bounds, so the ranges cover the curve exactly
  // and not to the nearest pixel.
  boxTimeRange = time;
  boxValueRange = *value;
  established = true;
  box.repaint();
}

void Tool::deleteSelection() {
  const Utterance sentence = owner.getSentence();
  const LockedDataNode<Utterance> locked(sentence);
  const int kind = owner.getKind();
  const FrameCurve edited = readEditedCurve(sentence, kind);
  if (!sentenceExists(sentence) || edited.empty()) {
    clearSelection();
    return;
  }
  const DeletedCurve result = deleteInBox(edited, boxTimeRange, boxValueRange, owner.getValueRange());
  if (!result.changed) clearSelection();
  const CurveUndoTarget target = owner.getUndoTarget();
  // The box as it is now: zero ranges when nothing changed.
  const TickRange time = boxTimeRange;
  const ValueRange value = boxValueRange;
  // The undo snapshot must be made before clearSelection empties the captured selection. The redo
  // snapshot is made afterwards, so redo leaves the surface without a box.
  storeChangedCurve(
      sentence, kind, result.values, target,
      [&] {
        if (target.undoManager != nullptr) target.undoManager->perform(new SelectForUndoAction(owner, time, value));
        clearSelection();
      },
      [&] {
        if (target.undoManager != nullptr) target.undoManager->perform(new SelectForRedoAction(owner));
      });
  owner.repaint();
}

bool Tool::keyPressed(EditorComponent&, const juce::KeyPress& key) {
  const auto mods = key.getModifiers();
  // Only plain Escape is taken, and it counts as handled even when there is no box. With Shift,
  // Ctrl or Alt it is left to others.
  if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
    return false;
  clearSelection();
  return true;
}

void Tool::selectedClipsChanged(const std::vector<Clip>&) {
  // The captured curve belongs to the sentence that was shown before, so it must not be written
  // into another one.
  if (box.getParentComponent() != nullptr) clearSelection();
}

void Tool::timeseriesChanged(EditorComponent& surface, const Utterance& sentence, CurveKind kind) {
  if (toInt(kind) != surface.getKind()) return;
  // A change that leaves synthesised frames keeps the box and its captured copy.
  if (readSynthesisedCurve(sentence, surface.getKind()).empty()) clearSelection();
}

// ---- the box's place and paint ----

void Tool::placeBox() {
  const juce::Rectangle<int> bounds = boxBoundsFor(owner, boxTimeRange, boxValueRange);
  if (box.getBounds() == bounds) return;
  const juce::ScopedValueSetter<bool> placing(placingBox, true);
  box.setBounds(bounds);
}

void Tool::componentResized(EditorComponent&) {
  if (box.getParentComponent() != nullptr) placeBox();
}

void Tool::restoreSelection(const CapturedSelection& selection, TickRange time, ValueRange value) {
  captured = selection;
  boxTimeRange = time;
  boxValueRange = value;
  owner.repaint();
  // Both ranges empty stand for a state without a box; one empty range alone still shows it.
  if (time.isEmpty() && value.isEmpty()) {
    clearSelection();
    return;
  }
  putBoxOnSurface();
  established = true;
  {
    const juce::ScopedValueSetter<bool> placing(placingBox, true);
    box.setBounds(boxBoundsFor(owner, time, value));
  }
  box.repaint();
}

juce::Path Tool::createPreviewPath() const {
  // The preview is drawn only while this tool is the chosen one.
  if (owner.getSelectionTool() != this) return {};
  const auto frameCount = static_cast<int64_t>(readSynthesisedCurve(owner.getSentence(), owner.getKind()).size());
  const auto frames = mapSelectionIntoBox(captured, boxTimeRange, boxValueRange, frameCount);
  std::vector<juce::Point<float>> points;
  points.reserve(frames.size());
  // The points are computed on the surface and shifted into the box's own coordinates: x 150 with
  // the box at 100 becomes 50.
  const juce::Point<float> origin = box.getPosition().toFloat();
  for (const MappedFrame& frame : frames) {
    const auto x = static_cast<float>(owner.timeToX(frameCentre(frame.frame)));
    // A gap stays in the list as a point with y NaN instead of being dropped.
    const float y = std::isfinite(frame.value) ? valueToCurveY(owner, frame.value) : std::nanf("");
    points.emplace_back(x - origin.x, y - origin.y);
  }
  juce::Path path = createPathFromPoints(points);
  return hasLineSegment(path) ? path : juce::Path();
}

// ---- the value display and the tooltip ----

void Tool::showValueAt(EditorComponent& surface, juce::Point<float> position) {
  // With a box shown, the pointer position is ignored and the box's two corners are displayed
  // instead.
  if (!isBoxShown()) {
    EditToolImpl::showValueAt(surface, position);
    return;
  }
  const juce::String low = surface.getValueText(boxValueRange.getStart());
  const juce::String high = surface.getValueText(boxValueRange.getEnd());
  if (low.isEmpty() || high.isEmpty()) {
    showInStatusBar(surface, {});
    return;
  }
  showInStatusBar(surface, "(" + formatTimelineTime(boxTimeRange.getStart()) + ", " + low + ")-(" +
                               formatTimelineTime(boxTimeRange.getEnd()) + ", " + high + ")");
}

// The clock decides from text, pointer and time, and this method only carries out its answer. The
// owner's pointer and time functions, where set, replace the system's. The clock is ticked even
// without an editor to show the tip.
void Tool::timerCallback() {
  const juce::String text = getTooltip();
  const juce::Point<int> pointer =
      owner.pointerPosition ? owner.pointerPosition() : juce::Desktop::getMousePosition();
  const juce::uint32 now =
      owner.millisecondCounter ? owner.millisecondCounter() : juce::Time::getApproximateMillisecondCounter();
  auto* editor = owner.getMainEditor();
  switch (tooltipClock.tick(text.isNotEmpty(), pointer, now)) {
    case SelectionTooltipClock::Action::show:
      if (editor != nullptr) editor->getTooltipWindow().displayTip(pointer, text);
      break;
    case SelectionTooltipClock::Action::hide:
      if (editor != nullptr) editor->getTooltipWindow().hideTip();
      break;
    case SelectionTooltipClock::Action::none:
      break;
  }
}

}  // namespace loquen::UtteranceEditorImpl
