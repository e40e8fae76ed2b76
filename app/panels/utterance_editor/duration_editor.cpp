/*
 * Shows phoneme boundaries as draggable bars and turns mouse and key gestures into stored phoneme
 * durations. rebuild makes the bars from the analysed markup, and resized places them from the
 * stored timing. Dragging moves bars in pixels without storing anything; at the release commitDrag
 * converts the dragged centre to ticks, stores the durations and lets resized place the bars anew.
 * Eraser sweeps collect entries in selectedPhonemes and reset them at the release. Index 0 of the
 * timing is the offset of the first phoneme, so bar k ends entry k + 1.
 */
#include "panels/utterance_editor/duration_editor.h"

#include <algorithm>
#include <limits>

#include "data/locked_data_node.h"
#include "data/scoped_undo_transaction.h"
#include "data/ticks.h"
#include "editor/loquen_processor_editor.h"
#include "panels/timeline/timeline_time_format.h"
#include "panels/utterance_editor/duration_edits.h"
#include "panels/utterance_editor/play_range_owner.h"
#include "panels/utterance_editor/segment_hits.h"
#include "panels/utterance_editor/utterance_editor.h"
#include "ui/editor_status_bar.h"

namespace loquen::UtteranceEditorImpl {

namespace {

using StatusContainer = LoquenProcessorEditorImpl::EditorBase::StatusBar::Container;

constexpr int stripColourId = 1067;
constexpr int cellOutlineColourId = 1068;
constexpr int markColourId = 1069;
constexpr int syllableLineColourId = 1070;
constexpr int nameColourId = 1071;

juce::Colour colourOf(const juce::Component& component, int id) { return component.getLookAndFeel().findColour(id); }

// Makes JUCE send a move at the current position, so the cursor and status text react to a
// modifier key while the mouse rests.
void fakeMouseMove() { juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove(); }

bool hasTarget(const Utterance& utterance) { return utterance.getTree().isValid(); }

}  // namespace

// ---- Boundary bars ----

DurationEditor::BoundaryBarBase::BoundaryBarBase() : juce::Component("BoundaryBar") {
  setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
  setWantsKeyboardFocus(true);
}

void DurationEditor::BoundaryBarBase::setHighlighted(bool shouldBeHighlighted) {
  // Skips the repaint when nothing changes.
  if (highlighted == shouldBeHighlighted) return;
  highlighted = shouldBeHighlighted;
  repaint();
}

void DurationEditor::BoundaryBarBase::showPointerTime(const juce::MouseEvent& event) {
  if (auto* row = findParentComponentOfClass<UtteranceTimelineComponent>())
    row->showTimeInStatusBar(event.getEventRelativeTo(row).position);
  showBoundaryTime(true);
}

void DurationEditor::BoundaryBarBase::mouseMove(const juce::MouseEvent& event) { showPointerTime(event); }
void DurationEditor::BoundaryBarBase::mouseDrag(const juce::MouseEvent& event) { showPointerTime(event); }
void DurationEditor::BoundaryBarBase::mouseEnter(const juce::MouseEvent&) { showBoundaryTime(true); }
void DurationEditor::BoundaryBarBase::mouseExit(const juce::MouseEvent&) { showBoundaryTime(false); }
void DurationEditor::BoundaryBarBase::mouseDown(const juce::MouseEvent&) { grabKeyboardFocus(); }
void DurationEditor::BoundaryBarBase::modifierKeysChanged(const juce::ModifierKeys&) { fakeMouseMove(); }

void DurationEditor::BoundaryBarBase::showBoundaryTime(bool show) {
  auto* container = findParentComponentOfClass<StatusContainer>();
  if (container == nullptr) return;
  juce::String text;
  if (show) {
    // A bar at rest can give the exact ticks that resized stored. Without a stored time, as after
    // placeDraggedBar has cleared it, the time is read back from the pixel at the bar's centre.
    auto time = getBoundaryTime();
    if (!time)
      if (auto* row = findParentComponentOfClass<DurationEditor>()) time = row->xToTime(centreOf(*this));
    if (time) text = formatTimelineTime(*time);
  }
  container->showStatus(true, 0, text);
}

void DurationEditor::PhonemeBoundaryBar::paint(juce::Graphics& g) {
  if (!highlighted) return;
  g.setColour(colourOf(*this, markColourId));
  g.fillRect(2, 0, std::max(getWidth() - 4, 0), getHeight());
}

void DurationEditor::SyllableBoundaryBar::paint(juce::Graphics& g) {
  if (highlighted) {
    g.setColour(colourOf(*this, markColourId));
    g.fillRect(2, 0, std::max(getWidth() - 4, 0), getHeight());
    return;
  }
  g.setColour(colourOf(*this, syllableLineColourId));
  // The plain line stops above the strip so that it does not cross the phoneme cells, whereas the
  // highlighted mark runs over the full height.
  g.fillRect(3, 0, std::max(getWidth() - 6, 0), std::max(getHeight() - std::min(getHeight(), stripHeight), 0));
}

// ---- The row ----

DurationEditor::DurationEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

DurationEditor::~DurationEditor() {
  stopTimer();
  for (auto& bar : phonemeBars) bar->removeKeyListener(this);
  for (auto& bar : syllableBars) bar->removeKeyListener(this);
}

void DurationEditor::setTool(int tool) { currentTool = tool; }

// Reuses the bar at this index if there is one. Listeners are attached just at creation, so a bar
// that survives several rebuilds is not registered again.
void DurationEditor::addBar(size_t index, bool endsSyllable, size_t& syllableCount, const juce::String& name) {
  if (phonemeBars.size() <= index) {
    auto& bar = phonemeBars.emplace_back(std::make_unique<PhonemeBoundaryBar>());
    addAndMakeVisible(*bar);
    bar->addMouseListener(this, false);
    bar->addKeyListener(this);
  }
  auto& bar = *phonemeBars[index];
  bar.endsSyllable = endsSyllable;
  // A reused bar may still point at a line from the previous layout that rebuild is about to
  // destroy, so the link is cut before a new one is made.
  bar.syllableBar = nullptr;
  if (endsSyllable) {
    if (syllableBars.size() <= syllableCount) {
      auto& line = syllableBars.emplace_back(std::make_unique<SyllableBoundaryBar>());
      addAndMakeVisible(*line);
      line->addMouseListener(this, false);
      line->addKeyListener(this);
    }
    auto& line = *syllableBars[syllableCount++];
    line.phonemeBar = &bar;
    bar.syllableBar = &line;
    line.setVisible(true);
  }
  bar.setVisible(true);
  phonemeNames.push_back(name);
}

void DurationEditor::rebuild() {
  phonemeNames.clear();
  DurationEdits::PhonemeSequence sequence;
  // Without a target the sequence stays empty, and the resizes below then remove the bars.
  if (const Utterance utterance = getTargetUtterance(); hasTarget(utterance)) {
    LockedDataNode<Utterance> locked(utterance);
    sequence = DurationEdits::phonemesOfMarkup(locked->getAnalysedData());
  }
  size_t syllableCount = 0;
  // The names hold one entry more than the bars: the first has no bar, and the name at k + 1
  // belongs to the cell that bar k ends. paint relies on this shift.
  if (sequence.numBars() > 0) phonemeNames.push_back(sequence.names[0]);
  for (size_t k = 0; k < sequence.numBars(); ++k)
    addBar(k, sequence.endsSyllable[k], syllableCount, sequence.names[static_cast<int>(k) + 1]);

  // Surplus bars go; a drag whose bar goes with them is dropped by its
  // weak reference.
  phonemeBars.resize(sequence.numBars());
  syllableBars.resize(syllableCount);
  // The drag and the reset menu remember a bar's index and later compare it with the current one
  // to notice that a rebuild has renumbered the bars.
  for (size_t k = 0; k < phonemeBars.size(); ++k) phonemeBars[k]->barIndex = k;
  // A line covers the full height and overlaps the phoneme bar in the strip; placed behind, it
  // leaves clicks in the strip to the phoneme bar.
  for (auto& line : syllableBars) line->toBack();
  resized();
}

void DurationEditor::resized() {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return;
  const auto timing = utterance.getPhonemeTiming(CurveKind::kPhonemeDurations);
  if (timing.empty()) return;
  // Boundaries are a running sum in ticks, converted to pixels one by one so that rounding does
  // not add up. A timing of 1000, 300, 500 puts the bars at 1300 and 1800.
  int64_t t = timing[0];
  // Stops at the shorter of the two lists, because the timing may not match the bars; bars without
  // an entry keep their bounds.
  for (size_t i = 1; i - 1 < phonemeBars.size() && i < timing.size(); ++i) {
    t += timing[i];
    auto& bar = *phonemeBars[i - 1];
    bar.setBounds(timeToX(t) - barWidth / 2, getHeight() - stripHeight, barWidth, stripHeight);
    bar.boundaryTime = t;
    alignSyllableBar(bar);
  }
}

void DurationEditor::alignSyllableBar(PhonemeBoundaryBar& bar) {
  if (bar.syllableBar != nullptr)
    bar.syllableBar->setBounds(centreOf(bar) - barWidth / 2, 0, barWidth, getHeight());
}

int DurationEditor::getFirstPhonemeStartX() const {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return 0;
  const auto timing = utterance.getPhonemeTiming(CurveKind::kPhonemeDurations);
  return timing.empty() ? 0 : timeToX(timing[0]);
}

std::vector<bool> DurationEditor::syllableEnds() const {
  std::vector<bool> ends;
  ends.reserve(phonemeBars.size());
  for (const auto& bar : phonemeBars) ends.push_back(bar->endsSyllable);
  return ends;
}

// Gives the part that both kinds of drag share, or null without a drag. The pointer leads into the
// drag member, so it must not be used after endDrag has reset it.
const DurationEditor::BarDrag* DurationEditor::currentDrag() const {
  if (!drag) return nullptr;
  return std::visit([](const auto& d) -> const BarDrag* { return &d; }, *drag);
}

int DurationEditor::getBoundaryX(size_t barIndex) const {
  if (barIndex >= phonemeBars.size()) return 0;
  if (drag && std::holds_alternative<SyllableBarDrag>(*drag)) {
    const auto dragged = std::get<SyllableBarDrag>(*drag).barIndex;
    // A syllable drag moves the dragged bar and those after it but leaves the earlier phoneme bars
    // in place. Their boundaries for painting therefore come from syllablePreviewX rather than
    // from the bars.
    if (barIndex < dragged && dragged < phonemeBars.size()) {
      const Utterance utterance = getTargetUtterance();
      std::vector<int> centres;
      centres.reserve(phonemeBars.size());
      for (const auto& bar : phonemeBars) centres.push_back(centreOf(*bar));
      return DurationEdits::syllablePreviewX(centres, syllableEnds(),
                                             utterance.getPhonemeTiming(CurveKind::kPhonemeDurations),
                                             getFirstPhonemeStartX(), dragged, barIndex);
    }
  }
  return centreOf(*phonemeBars[barIndex]);
}

void DurationEditor::paint(juce::Graphics& g) {
  const int height = getHeight();
  const int strip = std::min(height, stripHeight);
  g.setColour(colourOf(*this, stripColourId));
  g.fillRect(0, height - strip, getWidth(), strip);

  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance) || utterance.getPhonemeTiming(CurveKind::kPhonemeDurations).empty()) return;
  const auto edited = utterance.getEditedPhonemeDurations();
  const auto clip = g.getClipBounds();
  const int firstX = getFirstPhonemeStartX();
  int left = firstX;
  for (size_t k = 0; k < phonemeBars.size(); ++k) {
    const int right = getBoundaryX(k);
    // A boundary to the left of its predecessor gives a cell of zero width instead of a negative
    // one.
    const int cellLeft = std::min(left, right);
    const juce::Rectangle<int> cell(cellLeft, height - strip, right - cellLeft, strip);
    // Has to advance before the clip test skips the cell, or the next visible cell would start at
    // the wrong boundary.
    left = right;
    if (right < clip.getX() || cell.getX() > clip.getRight()) continue;
    g.setColour(colourOf(*this, cellOutlineColourId));
    g.drawRect(cell, 1);
    if (k + 1 < phonemeNames.size() && phonemeNames[k + 1].isNotEmpty()) {
      g.setColour(colourOf(*this, nameColourId));
      g.drawFittedText(phonemeNames[k + 1], cell, juce::Justification::centred, 1);
    }
    const auto p = k + 1;
    // Entries with a set duration get a mark along the top of the cell. Those already swept by the
    // eraser lose it at once, which previews the reset that follows at the release.
    if (p < edited.size() && edited[p] >= 0 && selectedPhonemes.count(p) == 0) {
      g.setColour(colourOf(*this, markColourId));
      g.fillRect(cell.getX(), height - strip, cell.getWidth(), 2);
    }
  }
}

// ---- Dragging ----

void DurationEditor::startDrag(const BoundaryBarLookup& lookup, const juce::MouseEvent& event) {
  BarDrag start{};
  start.bar = lookup.bar;
  // Kept in the bar's own coordinates from before it moves, so the bar stays under the point where
  // it was grabbed.
  start.mouseDownPosition = event.getEventRelativeTo(lookup.bar).getMouseDownPosition();
  start.barIndex = lookup.index;
  if (lookup.syllableBar)
    drag = SyllableBarDrag{start};
  else
    drag = PhonemeBarDrag{start};
  lookup.bar->setHighlighted(true);
  // The starting centres are the fixed reference for the shifts during the drag. Their count also
  // reveals a rebuild that changed the number of bars meanwhile.
  dragStartCentres.clear();
  for (const auto& bar : phonemeBars) dragStartCentres.push_back(centreOf(*bar));
  stopTimer();
}

void DurationEditor::placeDraggedBar(juce::Component& bar, const juce::MouseEvent& event,
                                     juce::Point<int> mouseDownPosition, int low, int high) {
  const int pointerX = juce::roundToInt(event.getEventRelativeTo(&bar).position.x);
  // The pointer is measured from the bar's current position, so that position is added back. A bar
  // at x 100 grabbed at 3 with the pointer now at 10 moves to 107.
  const int newX = bar.getX() + pointerX - mouseDownPosition.x;
  // The limits apply to the centre, which stands for the boundary, and not to the bar's left edge.
  const int centre = DurationEdits::clampCentre(newX + bar.getWidth() / 2, low, high);
  bar.setTopLeftPosition(centre - bar.getWidth() / 2, bar.getY());
  if (auto* boundary = dynamic_cast<BoundaryBarBase*>(&bar)) boundary->clearBoundaryTime();
}

// Places each later bar at its starting centre plus the whole shift, so repeated drag events do
// not accumulate. With starting centres 40, 60 and 90, moving bar 0 to 50 puts the others at 70
// and 100.
void DurationEditor::moveFollowingBars(size_t barIndex, int shift) {
  for (size_t j = barIndex + 1; j < phonemeBars.size(); ++j) {
    auto& bar = *phonemeBars[j];
    bar.setTopLeftPosition(dragStartCentres[j] + shift - bar.getWidth() / 2, bar.getY());
    alignSyllableBar(bar);
  }
}

void DurationEditor::dragPhonemeBar(const juce::MouseEvent& event) {
  const auto* d = currentDrag();
  auto* bar = d != nullptr ? d->bar.get() : nullptr;
  const auto k = d != nullptr ? d->barIndex : 0;
  // The bar may have been deleted or the bars rebuilt since the drag began; the starting centres
  // would then belong to other bars, so the event is ignored.
  if (bar == nullptr || k >= phonemeBars.size() || phonemeBars.size() != dragStartCentres.size()) return;
  const int low = k == 0 ? getFirstPhonemeStartX() : centreOf(*phonemeBars[k - 1]);
  // With Ctrl held the next boundary stays put and limits the drag, so the following phoneme takes
  // up the difference. Without it, or at the last bar, there is no upper limit and later
  // boundaries shift along.
  const bool keepNext = event.mods.isCtrlDown() && k + 1 < phonemeBars.size();
  int high = keepNext ? dragStartCentres[k + 1] : std::numeric_limits<int>::max();
  // Keeps the limits in order before they reach the clamp.
  if (high < low) high = low;
  placeDraggedBar(*bar, event, d->mouseDownPosition, low, high);
  alignSyllableBar(*phonemeBars[k]);
  repaint();
  // Also called with a shift of 0: if Ctrl is pressed in mid-drag, the later bars have already
  // moved and must return to their starting places.
  moveFollowingBars(k, keepNext ? 0 : centreOf(*phonemeBars[k]) - dragStartCentres[k]);
}

void DurationEditor::dragSyllableBar(const juce::MouseEvent& event) {
  const auto* d = currentDrag();
  auto* bar = d != nullptr ? d->bar.get() : nullptr;
  const auto k = d != nullptr ? d->barIndex : 0;
  if (bar == nullptr || k >= phonemeBars.size() || phonemeBars.size() != dragStartCentres.size()) return;
  const int previous = DurationEdits::previousSyllableEnd(syllableEnds(), k);
  // The lower limit is the end of the previous syllable rather than the previous phoneme, so the
  // drag can pass over phoneme bars inside the syllable.
  const int low = previous < 0 ? getFirstPhonemeStartX() : centreOf(*phonemeBars[static_cast<size_t>(previous)]);
  placeDraggedBar(*bar, event, d->mouseDownPosition, low, std::numeric_limits<int>::max());
  auto& phonemeBar = *phonemeBars[k];
  // The phoneme bar follows its line here, the reverse of alignSyllableBar, because commitDrag
  // reads the new time from the phoneme bar.
  phonemeBar.setTopLeftPosition(centreOf(*bar) - phonemeBar.getWidth() / 2, phonemeBar.getY());
  repaint();
  moveFollowingBars(k, centreOf(phonemeBar) - dragStartCentres[k]);
}

void DurationEditor::endDrag() {
  if (drag) {
    // The highlight goes first, since the bar is reached through the drag that the next line
    // clears.
    if (auto* bar = dynamic_cast<BoundaryBarBase*>(currentDrag()->bar.get())) bar->setHighlighted(false);
    drag.reset();
  }
  dragStartCentres.clear();
  // Places the bars from the stored timing, which takes back the pixel moves of an abandoned drag
  // and shows the result of a stored one.
  resized();
}

void DurationEditor::commitDrag(const juce::MouseEvent& event) {
  stopTimer();
  const auto* d = currentDrag();
  auto* bar = d != nullptr ? dynamic_cast<BoundaryBarBase*>(d->bar.get()) : nullptr;
  // A bar that was renumbered since the drag began no longer stands for the same phoneme, so
  // nothing is stored for it. A click without a drag ends up here as well, with no drag to commit.
  const bool valid = bar != nullptr && bar->getPhonemeIndex() == d->barIndex && d->barIndex < phonemeBars.size();
  const Utterance utterance = getTargetUtterance();
  if (valid && hasTarget(utterance)) {
    const auto k = d->barIndex;
    const bool syllableDrag = std::holds_alternative<SyllableBarDrag>(*drag);
    const auto timing = utterance.getPhonemeTiming(CurveKind::kPhonemeDurations);
    // The boundary is taken from the centre of the phoneme bar for both kinds of drag, so its
    // precision is that of one pixel.
    const auto t = xToTime(centreOf(*phonemeBars[k]));
    const auto edited =
        syllableDrag
            ? DurationEdits::afterSyllableDrag(timing, syllableEnds(), utterance.getEditedPhonemeDurations(), k, t)
            : DurationEdits::afterPhonemeDrag(timing, utterance.getEditedPhonemeDurations(), k, t,
                                              event.mods.isCtrlDown());
    // An empty result means there is nothing to store and opens no undo step.
    if (!edited.empty()) {
      auto* um = editor != nullptr ? &editor->getUndoManager() : nullptr;
      // Declared outside the condition so that it lives to the end of this block and both stores
      // below fall into one undo step.
      std::optional<LoquenProcessorImpl::ScopedUndoTransaction> step;
      if (editor != nullptr) step.emplace(editor->beginEdit("Change Duration"));
      utterance.setPhonemeDurations(edited, um);
      // The synthesis rounds to its frames and places the inner boundaries
      // of automatic spans: store what it realised.
      const auto realised = DurationEdits::withRealisedDurations(
          edited, utterance.getPhonemeTiming(CurveKind::kPhonemeDurations));
      if (realised != edited) utterance.setPhonemeDurations(realised, um);
    }
  }
  // Runs after the store so that the bars are placed from the new timing, and also when nothing
  // was stored, to put them back.
  endDrag();
}

// ---- Resets ----

void DurationEditor::resetDurations(size_t barIndex, bool wholeSyllable) {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return;
  // A reset drops a drag in progress, whose pixel positions would no longer fit the changed
  // timing.
  endDrag();
  auto edited = utterance.getEditedPhonemeDurations();
  // Changes the local copy; when it reports nothing to reset, the stored durations and the undo
  // history stay untouched.
  if (!DurationEdits::resetScope(syllableEnds(), edited, barIndex, wholeSyllable)) return;
  if (editor != nullptr) {
    auto step = editor->beginEdit(getResetName(wholeSyllable));
    utterance.setPhonemeDurations(edited, &editor->getUndoManager());
  } else {
    utterance.setPhonemeDurations(edited, nullptr);
  }
  resized();
}

bool DurationEditor::canResetDurations(size_t barIndex, bool wholeSyllable) const {
  const Utterance utterance = getTargetUtterance();
  return hasTarget(utterance) &&
         DurationEdits::canReset(syllableEnds(), utterance.getEditedPhonemeDurations(), barIndex, wholeSyllable);
}

// The name serves as both the menu text and the name of the undo step. The language is looked at
// just when the track has voice information; otherwise the syllable wording is used.
juce::String DurationEditor::getResetName(bool wholeSyllable) const {
  if (!wholeSyllable) return "Reset Phoneme Duration";
  const Utterance utterance = getTargetUtterance();
  if (hasTarget(utterance)) {
    const auto track = utterance.getTrack();
    if (track.getVoiceInformation().has_value() && track.getLanguage() == "ja_JP") return "Reset Mora Duration";
  }
  return "Reset Syllable Duration";
}

void DurationEditor::showResetMenu(const BoundaryBarLookup& lookup) {
  const bool whole = lookup.syllableBar;
  juce::PopupMenu menu;
  // The menu returns at once and its callback runs later, when the row or the bar may be gone.
  // Both are held weakly and tested in the callback.
  juce::WeakReference<DurationEditor> self(this);
  juce::Component::SafePointer<juce::Component> bar(lookup.bar);
  const auto index = lookup.index;
  menu.addItem(getResetName(whole), canResetDurations(index, whole), false, [self, bar, index, whole] {
    if (self == nullptr || bar == nullptr) return;
    const auto found = self->findBoundaryBar(bar.getComponent());
    // The bar may have survived a rebuild under another index, in which case the choice no longer
    // fits the phoneme it was made for.
    if (found.found && found.index == index) self->resetDurations(index, whole);
  });
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(
      juce::Rectangle<int>{}.withPosition(juce::Desktop::getMousePosition())));
}

// ---- Mouse and keys ----

void DurationEditor::mouseMove(const juce::MouseEvent& event) {
  // The row also listens to its bars, so their events arrive here too; the bars set their own
  // cursor and status text.
  if (event.eventComponent != this) return;
  if (isErasing(event.mods) && editor != nullptr)
    setMouseCursor(editor->getEditingCursors().eraser);
  else
    setMouseCursor(juce::MouseCursor::NormalCursor);
  showTimeInStatusBar(event.position);
}

void DurationEditor::mouseEnter(const juce::MouseEvent& event) {
  if (event.eventComponent == this) showTimeInStatusBar(event.position);
}

void DurationEditor::mouseExit(const juce::MouseEvent& event) {
  if (event.eventComponent == this) showTimeInStatusBar(std::nullopt);
}

void DurationEditor::mouseDown(const juce::MouseEvent& event) {
  clearSelection();
  // A set position means that an eraser sweep is running; mouseDrag and mouseUp depend on it, so a
  // stale one must not survive into a new press.
  lastSweepPosition.reset();
  if (!event.mods.isLeftButtonDown()) return;
  if (event.eventComponent == this && isErasing(event.mods)) {
    const auto position = event.position;
    selectItemsAt(position.roundToInt());
    lastSweepPosition = position;
    return;
  }
  // Lets timerCallback turn a press that is held still into drag events, so a bar can be picked up
  // without moving the mouse.
  startTimer(holdMilliseconds);
}

void DurationEditor::mouseDrag(const juce::MouseEvent& event) {
  if (event.eventComponent == this) {
    if (lastSweepPosition) {
      const auto position = event.position;
      // Tests the line between two events rather than the points, so a fast sweep does not jump
      // over markers.
      selectItemsInArea({*lastSweepPosition, position});
      lastSweepPosition = position;
    }
    showTimeInStatusBar(event.position);
    repaint();
    return;
  }
  if (!event.mods.isLeftButtonDown() || !hasTarget(getTargetUtterance())) return;
  const auto lookup = findBoundaryBar(event.eventComponent);
  if (!lookup.found) return;
  // The drag begins with the first drag event and not at the press, so a plain click or a double
  // click moves no bar.
  if (!drag) startDrag(lookup, event);
  if (std::holds_alternative<PhonemeBarDrag>(*drag))
    dragPhonemeBar(event);
  else
    dragSyllableBar(event);
}

void DurationEditor::mouseUp(const juce::MouseEvent& event) {
  stopTimer();
  const bool onSelf = event.eventComponent == this;
  if (event.mods.isRightButtonDown()) {
    // A right click abandons a drag in progress before the menu opens, so its moves are not
    // stored.
    endDrag();
    if (const auto lookup = findBoundaryBar(event.eventComponent); lookup.found) showResetMenu(lookup);
    return;
  }
  if (!event.mods.isLeftButtonDown()) return;
  if (onSelf && isErasing(event.mods)) {
    // Resets at the release, which makes the whole sweep one undo step. A release in eraser mode
    // without a sweep does nothing.
    if (lastSweepPosition) {
      lastSweepPosition.reset();
      resetSelectedPhonemeDurations();
    }
    return;
  }
  if (onSelf || findBoundaryBar(event.eventComponent).found) commitDrag(event);
}

void DurationEditor::mouseDoubleClick(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) return;
  if (const auto lookup = findBoundaryBar(event.eventComponent); lookup.found)
    resetDurations(lookup.index, lookup.syllableBar);
}

void DurationEditor::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  // Passes the wheel on to the component that the editor names, keeping x but using the middle of
  // its height, since the pointer's y lies in this row. Without another target the row handles the
  // wheel itself.
  if (auto* owner = findParentComponentOfClass<UtteranceEditor>())
    if (auto* target = owner->getWheelTarget(); target != nullptr && target != this) {
      const auto relative = event.getEventRelativeTo(target);
      const juce::Point<float> position{relative.position.x, target->getHeight() / 2.0f};
      target->mouseWheelMove(relative.withNewPosition(position), wheel);
      return;
    }
  handleMouseWheel(*this, event, wheel);
}

void DurationEditor::modifierKeysChanged(const juce::ModifierKeys&) { fakeMouseMove(); }

bool DurationEditor::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) {
  // Delete is left unhandled during a drag, because a reset would end the drag under the user's
  // hand.
  if (key.getKeyCode() != juce::KeyPress::deleteKey || drag) return false;
  // The bar with the keyboard focus decides what is reset: a syllable line resets its syllable, a
  // phoneme bar its phoneme. Bars take the focus when pressed.
  const auto lookup = findBoundaryBar(originatingComponent);
  if (!lookup.found) return false;
  resetDurations(lookup.index, lookup.syllableBar);
  return true;
}

void DurationEditor::timerCallback() {
  auto& desktop = juce::Desktop::getInstance();
  for (auto& source : desktop.getMouseSources()) {
    if (!source.isDragging()) continue;
    auto* under = source.getComponentUnderMouse();
    // A fake move with the button down arrives as a drag event. It is sent just while the pointer
    // is over this row or one of its children.
    if (under == this || isParentOf(under)) {
      desktop.getMainMouseSource().triggerFakeMove();
      return;
    }
  }
}

void DurationEditor::utteranceTimeseriesChanged(const Utterance&, CurveKind kind) {
  // Duration changes are reported as timing changes (they move every frame).
  if (kind != CurveKind::kTiming) return;
  rebuild();
  repaint();
}

int DurationEditor::getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) {
  // The order of the tests matters: the time selection tool and then Shift give 0 even over a bar,
  // and the eraser claims the strip before bars are looked for.
  if (auto* owner = findPlayRangeOwner(this); owner != nullptr && owner->isTimeSelectionToolActive()) return 0;
  if (mods.isShiftDown()) return 0;
  if (isErasing(mods) && position.y >= getHeight() - stripHeight) return 2;
  if (!getLocalBounds().contains(position)) return 0;
  auto* under = getComponentAt(position);
  // Over an empty part getComponentAt returns the row itself, so just a child under the pointer
  // counts here.
  return under != nullptr && under != this ? 2 : 0;
}

juce::MouseCursor DurationEditor::getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) { return {}; }

// ---- Phoneme selection ----

void DurationEditor::clearSelection() {
  if (selectedPhonemes.empty()) return;
  selectedPhonemes.clear();
  repaint();
}

// Walks the running time, builds the marker rectangle of each entry that is not unset and lets the
// caller's test decide on a hit. Returns whether the selection grew, so callers repaint when
// needed.
template <class Hit>
bool DurationEditor::selectMarkers(Hit hits) {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return false;
  const auto timing = utterance.getPhonemeTiming(CurveKind::kPhonemeDurations);
  const auto edited = utterance.getEditedPhonemeDurations();
  if (timing.empty() || edited.empty()) return false;
  // An automatic entry (-1) lies inside a span whose last entry carries
  // the span's length: it moves the running time by nothing.
  const auto advance = [&](size_t i) { return edited[i] != kUnsetTicks ? std::max<int64_t>(edited[i], 0) : timing[i]; };
  // With edited values unset, -1, 300 and a timing of 1000, 120, 180 the time runs 1000, 1000,
  // 1300. The last marker therefore covers the whole span, and the -1 entry has no width.
  int64_t time = advance(0);
  int previousX = timeToX(time);
  bool added = false;
  for (size_t i = 1; i < timing.size() && i < edited.size(); ++i) {
    time += advance(i);
    const int x = timeToX(time);
    if (edited[i] != kUnsetTicks) {
      const juce::Rectangle<int> marker(previousX, getHeight() - markerTopFromBottom, x - previousX, markerHeight);
      // Inserting an index that is already present reports false, so sweeping over the same marker
      // again causes no repaint.
      if (hits(marker) && selectedPhonemes.insert(i).second) added = true;
    }
    previousX = x;
  }
  return added;
}

bool DurationEditor::selectItemsAt(juce::Point<int> point) {
  const bool added = selectMarkers([point](const juce::Rectangle<int>& marker) { return marker.contains(point); });
  if (added) repaint();
  return added;
}

void DurationEditor::selectItemsInArea(juce::Line<float> segment) {
  if (selectMarkers([&segment](const juce::Rectangle<int>& marker) { return segmentMeetsRectangle(segment, marker.toFloat()); }))
    repaint();
}

void DurationEditor::resetSelectedPhonemeDurations() {
  if (selectedPhonemes.empty()) return;
  const Utterance utterance = getTargetUtterance();
  if (hasTarget(utterance)) {
    auto durations = utterance.getEditedPhonemeDurations();
    // The durations are read anew and may be shorter than when the entries were selected, so each
    // index is tested.
    for (const size_t index : selectedPhonemes)
      if (index < durations.size()) durations[index] = kUnsetTicks;
    if (editor != nullptr) {
      auto step = editor->beginEdit("Reset Phoneme Duration");
      utterance.setPhonemeDurations(durations, &editor->getUndoManager());
    } else {
      utterance.setPhonemeDurations(durations, nullptr);
    }
    resized();
  }
  // Cleared even when the target has gone, so that old indices do not carry over to another
  // utterance.
  selectedPhonemes.clear();
  repaint();
}

DurationEditor::BoundaryBarLookup DurationEditor::findBoundaryBar(const juce::Component* component) const {
  const auto* bar = dynamic_cast<const BoundaryBarBase*>(component);
  // The row itself, foreign components and null give an empty result, which callers recognise by
  // its found flag.
  if (bar == nullptr || bar->getParentComponent() != this) return {};
  return {true, bar->getPhonemeIndex(), bar->isSyllableBar(), const_cast<BoundaryBarBase*>(bar)};
}

DurationEditor* DurationEditor::findBesides(const juce::Component& row) {
  auto* parent = row.getParentComponent();
  if (parent == nullptr) return nullptr;
  // The search covers the parent's direct children, including the given row, and returns the first
  // match.
  for (auto* child : parent->getChildren())
    if (auto* duration = dynamic_cast<DurationEditor*>(child)) return duration;
  return nullptr;
}

}  // namespace loquen::UtteranceEditorImpl
