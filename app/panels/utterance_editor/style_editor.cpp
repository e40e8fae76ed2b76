// g++ 12 takes the iterator that juce::ListenerList registers on its own
// stack during a call for a dangling pointer (it is removed before the call
// returns).
#pragma GCC diagnostic ignored "-Wdangling-pointer"

#include "panels/utterance_editor/style_editor.h"

#include <cmath>

#include "data/clipboard.h"
#include "data/speech_track.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/parameter_panel/default_style_colours.h"
#include "panels/timeline/timeline_time_format.h"
#include "panels/utterance_editor/play_range_owner.h"

namespace loquen::UtteranceEditorImpl {

namespace {

// Shows one sentence's style weights as stacked bands and turns mouse gestures and commands into
// edits of its waypoints. Handlers write to the sentence inside an undo transaction; listener
// callbacks then reposition the bars, rebuild them or repaint. Bars and row share one selection,
// held by the row: setSelectedWaypoint stores it and tells the listeners, among them each bar.
// Bars register with the row when constructed and leave it when destroyed, so the row must outlive
// them. Slots in controlBars follow waypoint order and may be null.
constexpr int kBarWidth = 5;
// Offset from a bar's left edge to its middle pixel. A waypoint at x 200 gets a bar from 198 to
// 202, and code reading a time back from a bar adds this offset again.
constexpr int kBarHalf = 2;
constexpr int kBarColourId = 1098;
constexpr int kSelectedBarColourId = 1099;
constexpr juce::uint8 kBandAlpha = 178;
constexpr int kStyleKind = 2;  // the clipboard's "StyleContainer"

void playAlert() { juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound(); }

}  // namespace

// ---- Control bar ----

StyleEditor::ControlBar::ControlBar(const StyleWaypoint& waypoint, TimelineScaleSliderAndScrollBar* timeOwner,
                                    StyleEditor& ownerRow, bool isFixed)
    : TimelineComponent(timeOwner), owner(&ownerRow), fixed(isFixed) {
  waypointMonitor.setNode(waypoint);
  if (!fixed) setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
  setWantsKeyboardFocus(true);
  owner->addSelectionListener(this);
}

// Undoes both registrations: the row was added to this bar's monitor in rebuild(), and the bar to
// the row's selection listeners in the constructor. The row's listener list must still exist here.
StyleEditor::ControlBar::~ControlBar() {
  waypointMonitor.removeListener(static_cast<StyleWaypointListener*>(owner));
  owner->removeSelectionListener(this);
}

// Called by the row's listener list and directly from rebuild(), since a bar may have been created
// or given another waypoint after the last announcement. Repaints only when the state flips.
void StyleEditor::ControlBar::selectedStyleWaypointChanged(const StyleWaypoint& waypoint) {
  const bool now = waypoint.isValid() && waypoint == getWaypoint();
  if (now == selected) return;
  selected = now;
  repaint();
}

void StyleEditor::ControlBar::paint(juce::Graphics& g) {
  // A resting bar leaves one pixel free on each side, so 3 of its 5 pixels are filled; during a
  // drag all 5 are.
  const int d = dragging ? 0 : 1;
  g.setColour(findColour(selected ? kSelectedBarColourId : kBarColourId));
  g.fillRect(d, 0, std::max(getWidth() - 2 * d, 0), getHeight());
}

// Reads the time from the bar's middle, not from the waypoint, so during a drag it shows where the
// bar would be dropped. Hiding sends an empty text.
void StyleEditor::ControlBar::showTime(bool show) {
  LoquenProcessorEditor* editor = owner->getEditor();
  if (editor == nullptr) return;
  editor->showStatus(true, 0, show ? formatTimelineTime(owner->xToTime(getX() + kBarHalf)) : juce::String());
}

// Only ever switches to the eraser cursor; mouseExit puts the normal one back.
void StyleEditor::ControlBar::updateHoverCursor() {
  if (owner->isEraser() && !fixed && owner->getEditor() != nullptr)
    setMouseCursor(owner->getEditor()->getEditingCursors().eraser);
}

void StyleEditor::ControlBar::mouseMove(const juce::MouseEvent&) {
  updateHoverCursor();
  showTime(true);
}

void StyleEditor::ControlBar::mouseEnter(const juce::MouseEvent&) {
  updateHoverCursor();
  showTime(true);
}

void StyleEditor::ControlBar::mouseExit(const juce::MouseEvent&) {
  setMouseCursor(fixed ? juce::MouseCursor::NormalCursor : juce::MouseCursor::LeftRightResizeCursor);
  showTime(false);
}

// Removes this bar's waypoint without opening a transaction, so that the caller decides what forms
// one undo step: a single click or a whole eraser stroke.
void StyleEditor::ControlBar::deleteWaypoint(juce::UndoManager* undoManager) {
  // A copy, because getWaypoint() refers into the monitor and a rebuild during the removal can
  // give this bar another waypoint or destroy it. For the same reason nothing of the bar is used
  // after the removal.
  const StyleWaypoint waypoint = getWaypoint();
  const DataNode::ScopedLock held(waypoint);
  const Utterance sentence = waypoint.getUtterance();
  if (!sentence.isValid()) return;
  const int n = sentence.getNumStyleWaypoints();
  const int index = sentence.indexOfStyleWaypoint(waypoint);
  StyleEditor* row = owner;
  // The selection moves off the waypoint before it goes: to the next one, or to the first when the
  // last is deleted. Of 4 waypoints, deleting index 1 selects index 2, and deleting index 3
  // selects index 0.
  row->setSelectedWaypoint(index + 1 < n ? sentence.getStyleWaypoint(index + 1) : sentence.getStyleWaypoint(0));
  // Index 0, the fixed waypoint, and -1, not found, are both refused.
  if (index > 0 && index < n) sentence.removeStyleWaypoint(index, undoManager, true);
}

void StyleEditor::ControlBar::mouseDown(const juce::MouseEvent& event) {
  // On the fixed bar the eraser has no effect, so the press goes on to select it.
  if (owner->isEraser() && !fixed) {
    const LoquenProcessorImpl::ScopedUndoTransaction step(owner->undoManager(), "Delete Style Control Point",
                                                          owner->getEditor());
    deleteWaypoint(owner->undoManager());
    return;
  }
  owner->setSelectedWaypoint(getWaypoint());
  grabKeyboardFocus();
  // A right press selects the waypoint for the menu that mouseUp opens, but starts no drag.
  if (!event.mods.isRightButtonDown()) {
    dragStartBounds = getBounds();
    dragging = true;
  }
}

// Moves only the bar. The waypoint keeps its time until mouseUp, so a drag makes one undo step,
// not one per mouse event.
void StyleEditor::ControlBar::mouseDrag(const juce::MouseEvent& event) {
  if (fixed || !dragging) return;
  const Utterance sentence = getWaypoint().getUtterance();
  const std::vector<int64_t> bounds = sentence.isValid() ? sentence.getPhonemeTiming(CurveKind::kTiming) : std::vector<int64_t>();
  // Entry 4 and the last entry are the limits of the drag; with fewer than five entries the bar
  // stays where it is.
  if (bounds.size() > 4) {
    const int first = owner->timeToX(bounds[4]);
    const int last = owner->timeToX(bounds.back());
    // Both positions are relative to the bar's current place, so their difference is the pointer's
    // travel even though the bar moves along. Adding it to the starting bounds keeps rounding
    // errors from piling up.
    const int moved = dragStartBounds.getX() + juce::roundToInt(event.position.x - event.mouseDownPosition.x);
    // The limits apply to the bar's middle. With limits 100 and 500 the left edge stays within 98
    // and 498.
    setBounds(dragStartBounds.withX(std::max(first - kBarHalf, std::min(last - kBarHalf, moved))));
  }
  showTime(true);
}

void StyleEditor::ControlBar::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isPopupMenu()) {
    dragging = false;
    auto* commands = owner->getEditor() != nullptr ? owner->getEditor()->getCommandManager() : nullptr;
    if (commands != nullptr) {
      juce::PopupMenu menu;
      for (const int id : {static_cast<int>(CommandIds::copy), static_cast<int>(CommandIds::paste),
                           static_cast<int>(CommandIds::deleteClips)})
        menu.addCommandItem(commands, id);
      menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition());
    }
    repaint();
    return;
  }
  // A travel that rounds to 0 pixels counts as a click: no time is written and no undo step is
  // made. Otherwise the time comes from the bar, which mouseDrag has already clamped.
  if (dragging && !fixed && juce::roundToInt(event.position.getDistanceFrom(event.mouseDownPosition)) != 0) {
    const juce::int64 time = owner->xToTime(getX() + kBarHalf);
    const LoquenProcessorImpl::ScopedUndoTransaction step(owner->undoManager(), "Move Style Control Point",
                                                          owner->getEditor());
    getWaypoint().setTime(time, owner->undoManager());
  }
  dragging = false;
  repaint();
}

// ---- Row ----

StyleEditor::StyleEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

// The bars must go in the destructor body. Members are destroyed in reverse order, so
// selectionListeners would otherwise be gone before controlBars, whose bars still remove
// themselves from it.
StyleEditor::~StyleEditor() {
  eraseTransaction.reset();
  controlBars.clear();
}

juce::UndoManager* StyleEditor::undoManager() const {
  return editor != nullptr ? &editor->getUndoManager() : nullptr;
}

// The target is set first because rebuild() reads it. rebuild() would keep a selection that is
// still among the bars, so the first waypoint is selected explicitly afterwards.
void StyleEditor::setTargetClip(const Clip& clip) {
  targetClipChanged(clip);
  rebuild();
  const Utterance sentence = getTargetUtterance();
  setSelectedWaypoint(sentence.isValid() && sentence.getNumStyleWaypoints() > 0 ? sentence.getStyleWaypoint(0)
                                                                                  : StyleWaypoint());
}

// Reloads the style count and the voice's colours. Without a voice the colour list stays empty and
// styleColour falls back to the default table.
void StyleEditor::updateStyleInfo() {
  const Utterance sentence = getTargetUtterance();
  numStyles = 0;
  styleColours.clear();
  if (!sentence.isValid()) return;
  const DataNode::ScopedLock held(sentence);
  numStyles = static_cast<std::size_t>(std::max(0, sentence.getNumStyles()));
  const SpeechTrack track = sentence.getTrack();
  if (const auto voice = track.isValid() ? track.getVoiceInformation() : std::nullopt)
    styleColours.assign(voice->voice.emotionColours.begin(), voice->voice.emotionColours.end());
}

// Brings the bars in line with the sentence's waypoints, reusing existing ones by index, and
// repairs the selection. Safe to repeat: bars that already match are only repositioned.
void StyleEditor::rebuild() {
  numStyles = 0;
  styleColours.clear();
  const Utterance sentence = getTargetUtterance();
  if (!sentence.isValid()) {
    controlBars.clear();
    setSelectedWaypoint({});
    resized();
    return;
  }
  {
    const DataNode::ScopedLock held(sentence);
    updateStyleInfo();
    const int n = sentence.getNumStyleWaypoints();
    // Surplus bars are dropped from the end and the rest are reassigned below. After waypoint 1 of
    // 4 is removed, bars 1 and 2 take over the later waypoints and bar 3 is destroyed. Bar 0 thus
    // stays the fixed one.
    controlBars.resize(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
      const StyleWaypoint waypoint = sentence.getStyleWaypoint(i);
      auto& bar = controlBars[static_cast<std::size_t>(i)];
      if (bar == nullptr) {
        bar = std::make_unique<ControlBar>(waypoint, getTimelineOwner(), *this, i == 0);
        addAndMakeVisible(*bar);
        // The row hears of a waypoint's changes through its bar's monitor; the bar's destructor
        // removes this registration.
        bar->getMonitor().addListener(static_cast<StyleWaypointListener*>(this));
      } else if (bar->getWaypoint() != waypoint) {
        bar->setWaypoint(waypoint);
      }
      bar->setBounds(timeToX(waypoint.getTime()) - kBarHalf, 0, kBarWidth, getHeight());
      bar->selectedStyleWaypointChanged(getSelectedWaypoint());
    }
    const StyleWaypoint& selected = getSelectedWaypoint();
    // If the selected waypoint has no bar any more, the selection falls back to the first
    // waypoint, or to none when there are no waypoints.
    const bool known = std::any_of(controlBars.begin(), controlBars.end(), [&](const auto& bar) {
      return bar != nullptr && selected.isValid() && bar->getWaypoint() == selected;
    });
    if (!known) setSelectedWaypoint(n > 0 ? sentence.getStyleWaypoint(0) : StyleWaypoint());
  }
  resized();
}

void StyleEditor::rebuildAndRepaint() {
  rebuild();
  repaint();
}

// Besides placing the bars, drops those whose waypoint is invalid or no longer in the project. The
// slot stays behind as null until the next rebuild() fills it, which is why loops over controlBars
// test for null.
void StyleEditor::resized() {
  for (auto& bar : controlBars) {
    if (bar == nullptr) continue;
    const StyleWaypoint& waypoint = bar->getWaypoint();
    if (waypoint.isValid() && waypoint.isInProject())
      bar->setBounds(timeToX(waypoint.getTime()) - kBarHalf, bar->getY(), bar->getWidth(), getHeight());
    else
      bar.reset();
  }
}

void StyleEditor::setSelectedWaypoint(const StyleWaypoint& waypoint) {
  // Ends the recursion when a listener selects the same waypoint again, and spares listeners
  // repeated announcements.
  if (waypoint.getTree() == selectedWaypointMonitor.getNode().getTree()) return;
  // With several clips selected, picking any waypoint but the first hands the selection to the
  // first selected clip. This comes before the new node is stored, so if it leads to
  // setTargetClip, which selects waypoint 0, the requested waypoint still wins.
  if (waypoint.isValid() && editor != nullptr && editor->getSelectedClips().size() > 1) {
    const Utterance sentence = waypoint.getUtterance();
    if (sentence.isValid() && sentence.indexOfStyleWaypoint(waypoint) != 0)
      editor->setSelectedClip(editor->getFirstSelectedClip());
  }
  // Stored before the announcement, so a listener that calls getSelectedWaypoint() gets the new
  // one.
  selectedWaypointMonitor.setNode(waypoint);
  selectionListeners.call([&](StyleWaypointSelectionListener& l) { l.selectedStyleWaypointChanged(waypoint); });
}

// Alpha is forced to opaque because paint() applies its own: translucent for the fill, full for
// the outline.
std::optional<juce::Colour> StyleEditor::styleColour(std::size_t k) const {
  if (k < styleColours.size()) return juce::Colour::fromString(styleColours[k]).withAlpha(juce::uint8(255));
  if (k < kDefaultStyleColourCount) return defaultStyleColours()[k];
  return std::nullopt;
}

// Works in three steps: a point with weights per waypoint, the band boundaries at each point, then
// one closed path per style. Boundaries run straight between points.
void StyleEditor::paint(juce::Graphics& g) {
  const Utterance sentence = getTargetUtterance();
  if (numStyles == 0 || !sentence.isValid()) return;
  const DataNode::ScopedLock held(sentence);
  const juce::int64 length = sentence.getDuration();
  const int count = sentence.getNumStyleWaypoints();
  if (length <= 0 || count <= 0) return;

  struct Point {
    double x;
    std::vector<double> weights;
  };
  std::vector<Point> points;
  const double scale = getScale();
  const double origin = static_cast<double>(timeToX(0));
  juce::int64 lastTime = 0;
  for (int i = 0; i < count; ++i) {
    const StyleWaypoint waypoint = sentence.getStyleWaypoint(i);
    if (!waypoint.isValid()) continue;
    std::vector<double> weights = waypoint.getValues();
    // Gives every point exactly numStyles weights, as the loops below index them: missing ones
    // count as 0, extra ones are cut off.
    weights.resize(numStyles, 0.0);
    lastTime = waypoint.getTime();
    points.push_back({origin + static_cast<double>(lastTime) * scale, std::move(weights)});
  }
  if (points.empty()) return;
  // Carries the last waypoint's mix on unchanged to the end of the sentence.
  if (lastTime < length) points.push_back({origin + static_cast<double>(length) * scale, points.back().weights});

  const double h = getHeight();
  // boundaries[p][k]: the top of style k at point p (style 0 at the bottom).
  std::vector<std::vector<float>> boundaries(points.size(), std::vector<float>(numStyles, 0.0f));
  for (std::size_t p = 0; p < points.size(); ++p) {
    double sum = 0.0;
    for (double w : points[p].weights) sum += w;
    double cumulative = 0.0;
    for (std::size_t k = 0; k < numStyles; ++k) {
      // Weights are shown as shares of their sum. Weights 1, 1, 2 add up to 0.25, 0.5 and 1.0,
      // which at height 100 puts the tops at 75, 50 and 0. If the sum is not positive, every style
      // gets an equal share, avoiding a division by zero.
      cumulative += sum > 0.0 ? points[p].weights[k] / sum : 1.0 / static_cast<double>(numStyles);
      boundaries[p][k] = static_cast<float>((1.0 - cumulative) * h);
    }
  }
  // Declared outside the loop on purpose: a style with no colour of its own takes that of the
  // style drawn before it, the one above.
  juce::Colour colour = defaultStyleColours()[0];
  for (std::size_t k = numStyles; k-- > 0;) {
    juce::Path band;
    // The top band's upper edge is set to 0 instead of the summed shares, so rounding cannot leave
    // a gap there.
    const bool top = k == numStyles - 1;
    band.startNewSubPath(static_cast<float>(points.front().x), top ? 0.0f : boundaries.front()[k]);
    for (std::size_t p = 0; p < points.size(); ++p)
      band.lineTo(static_cast<float>(points[p].x), top ? 0.0f : boundaries[p][k]);
    if (k == 0) {
      band.lineTo(static_cast<float>(points.back().x), static_cast<float>(h));
      band.lineTo(static_cast<float>(points.front().x), static_cast<float>(h));
    } else {
      // The lower edge runs back from right to left to close the outline, one pixel above the top
      // of the band below so that the two outlines do not coincide.
      for (std::size_t p = points.size(); p-- > 0;)
        band.lineTo(static_cast<float>(points[p].x), boundaries[p][k - 1] - 1.0f);
    }
    band.closeSubPath();
    if (const auto own = styleColour(k)) colour = *own;
    g.setColour(colour.withAlpha(kBandAlpha));
    g.fillPath(band);
    g.setColour(colour.withAlpha(juce::uint8(255)));
    g.strokePath(band, juce::PathStrokeType(1.0f));
  }
}

void StyleEditor::mouseDown(const juce::MouseEvent& event) {
  // Ends a stroke whose mouseUp never arrived, so its undo step cannot take in this gesture's
  // edits.
  closeEraseTransaction();
  if (!event.mods.isLeftButtonDown()) return;
  if (isEraser()) {
    lastEraserPoint = event.getPosition();
    // Stays open until mouseUp, so everything the stroke removes is one undo step. The press
    // itself removes nothing; mouseDrag does.
    eraseTransaction.emplace(undoManager(), "Erase Style Control Point", editor);
    return;
  }
  const Utterance sentence = getTargetUtterance();
  if (!sentence.isValid() || numStyles == 0) return;
  const juce::int64 time = xToTime(juce::roundToInt(event.position.x));
  // A new waypoint must lie strictly inside the sentence; clicks at time 0, at the end or beyond
  // are ignored.
  if (time <= 0 || time >= sentence.getDuration()) return;
  const LoquenProcessorImpl::ScopedUndoTransaction step(undoManager(), "Add Style Control Point", editor);
  const StyleWaypoint added = sentence.addStyleWaypoint(time, undoManager());
  if (added.isValid()) setSelectedWaypoint(added);
}

void StyleEditor::mouseDrag(const juce::MouseEvent& event) {
  UtteranceTimelineComponent::mouseDrag(event);
  if (!isEraser() || !eraseTransaction.has_value()) return;
  // Tests the whole line since the last event, so a fast stroke skips no bar: a jump from x 100 to
  // 160 still hits a bar at 128.
  const juce::Line<float> stroke(lastEraserPoint.toFloat(), event.position);
  std::vector<ControlBar*> crossed;
  for (auto& bar : controlBars)
    if (bar != nullptr && !bar->isFixed() && bar->getBounds().toFloat().intersects(stroke)) crossed.push_back(bar.get());
  // Waypoints are collected before any is deleted, because a deletion can rebuild the row and
  // reassign or destroy bars, leaving the pointers in crossed stale. Each waypoint's bar is then
  // looked up afresh.
  std::vector<StyleWaypoint> waypoints;
  for (auto* bar : crossed) waypoints.push_back(bar->getWaypoint());
  for (const StyleWaypoint& waypoint : waypoints)
    for (auto& bar : controlBars)
      if (bar != nullptr && bar->getWaypoint() == waypoint) {
        bar->deleteWaypoint(undoManager());
        break;
      }
  lastEraserPoint = event.getPosition();
}

void StyleEditor::mouseUp(const juce::MouseEvent&) { closeEraseTransaction(); }

// Places the bar from the ticks passed in, then refreshes the bands, whose shape depends on the
// waypoint times too.
void StyleEditor::styleWaypointMoved(const StyleWaypoint& waypoint, int64_t ticks) {
  for (auto& bar : controlBars)
    if (bar != nullptr && bar->getWaypoint() == waypoint)
      bar->setBounds(timeToX(ticks) - kBarHalf, 0, kBarWidth, getHeight());
  styleWaypointValuesChanged(waypoint);
}

void StyleEditor::styleWaypointValuesChanged(const StyleWaypoint&) {
  updateStyleInfo();
  repaint();
}

// Reacts only when the selected waypoint has changed parent, as when it is removed. The selection
// then goes to the first waypoint of the first selected clip, or to none if that clip is no
// sentence.
void StyleEditor::styleWaypointParentChanged(const StyleWaypoint& waypoint) {
  if (waypoint != getSelectedWaypoint()) return;
  const auto first = editor != nullptr ? editor->getFirstSelectedClip().asUtterance() : std::nullopt;
  setSelectedWaypoint(first.has_value() && first->getNumStyleWaypoints() > 0 ? first->getStyleWaypoint(0)
                                                                               : StyleWaypoint());
  rebuildAndRepaint();
}

// Declines the mouse while the time-selection tool is active or Shift is held. Without an owner
// above the row, only Shift counts.
int StyleEditor::getMouseRouting(juce::Point<int>, const juce::ModifierKeys& mods) {
  const PlayRangeOwner* panel = findPlayRangeOwner(this);
  if ((panel != nullptr && panel->isTimeSelectionToolActive()) || mods.isShiftDown()) return notInterested;
  return takeMouse;
}

// ---- Commands ----

juce::ApplicationCommandTarget* StyleEditor::getNextCommandTarget() { return findFirstTargetParentComponent(); }

void StyleEditor::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::copy, CommandIds::paste, CommandIds::deleteClips});
}

void StyleEditor::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  // The next target fills in the command's description first; the active state set at the end
  // replaces its own, since here it depends on the selected waypoint.
  if (auto* next = getNextCommandTarget()) next->getCommandInfo(id, info);
  const StyleWaypoint& selected = getSelectedWaypoint();
  const Utterance sentence = selected.isValid() ? selected.getUtterance() : Utterance();
  bool enabled = false;
  if (id == CommandIds::deleteClips)
    enabled = sentence.isValid() && sentence.indexOfStyleWaypoint(selected) > 0;
  else if (id == CommandIds::copy)
    enabled = selected.isValid();
  else if (id == CommandIds::paste)
    enabled = selected.isValid() && canPaste();
  info.setActive(enabled);
}

bool StyleEditor::canPaste() {
  ClipboardOwnerHook* hook = editor != nullptr ? editor->getClipboardHook() : nullptr;
  const Utterance sentence = getSelectedWaypoint().getUtterance();
  if (hook == nullptr || !sentence.isValid()) return false;
  ClipboardReader reader(*hook, sentence.getLock());
  const std::vector<int> kinds = reader.getAvailableKinds();
  // If the clipboard holds the program's own kind, that alone decides; text is parsed only without
  // it.
  if (std::find(kinds.begin(), kinds.end(), kStyleKind) != kinds.end())
    return !sentence.getTrack().getStyleWeightsFromClipboardTree(reader.readTree(kStyleKind)).empty();
  return !sentence.parseStyleText(reader.readText()).empty();
}

// True means the command was taken, even if nothing changed, as with Delete on the first waypoint.
bool StyleEditor::perform(const InvocationInfo& info) {
  if (info.commandID == CommandIds::deleteClips)
    deleteSelected();
  else if (info.commandID == CommandIds::copy)
    copySelected();
  else if (info.commandID == CommandIds::paste)
    pasteOnSelected();
  else
    return false;
  return true;
}

void StyleEditor::deleteSelected() {
  // A copy, since removing the waypoint can change the monitor's node.
  const StyleWaypoint selected = getSelectedWaypoint();
  const Utterance sentence = selected.isValid() ? selected.getUtterance() : Utterance();
  if (!sentence.isValid()) return;
  const DataNode::ScopedLock held(sentence);
  const int index = sentence.indexOfStyleWaypoint(selected);
  if (index <= 0) return;
  {
    // The inner block closes the undo step before the selection changes.
    const LoquenProcessorImpl::ScopedUndoTransaction step(undoManager(), "Delete Style Control Point", editor);
    sentence.removeStyleWaypoint(index, undoManager(), true);
  }
  const int count = sentence.getNumStyleWaypoints();
  // The index now belongs to the following waypoint. After removing index 3 of 4, three are left
  // and min(3, 2) selects the new last one.
  if (count > 0) setSelectedWaypoint(sentence.getStyleWaypoint(std::min(index, count - 1)));
}

void StyleEditor::copySelected() {
  const StyleWaypoint selected = getSelectedWaypoint();
  ClipboardOwnerHook* hook = editor != nullptr ? editor->getClipboardHook() : nullptr;
  if (!selected.isValid() || hook == nullptr) {
    playAlert();
    return;
  }
  const DataNode::ScopedLock held(selected);
  ClipboardWriter writer(*hook);
  writer.writeTree(selected.createClipboardTree());
  // The stored list's commas become tabs, so "0.2,0.8" is copied as two tab-separated fields.
  writer.writeText(selected.getTree()[ids::value].toString().replaceCharacter(',', '\t'));
}

void StyleEditor::pasteOnSelected() {
  const StyleWaypoint selected = getSelectedWaypoint();
  ClipboardOwnerHook* hook = editor != nullptr ? editor->getClipboardHook() : nullptr;
  const Utterance sentence = selected.isValid() ? selected.getUtterance() : Utterance();
  if (!sentence.isValid() || hook == nullptr) {
    playAlert();
    return;
  }
  ClipboardReader reader(*hook, sentence.getLock());
  const juce::String text = reader.readText();
  // Text takes precedence: if there is any, it must parse, and the tree is not consulted.
  std::vector<double> weights = text.isNotEmpty() ? sentence.parseStyleText(text) : std::vector<double>();
  // Without text, the program's own copy of a waypoint still carries its
  // weights.
  if (text.isEmpty()) {
    const std::vector<int> kinds = reader.getAvailableKinds();
    if (std::find(kinds.begin(), kinds.end(), kStyleKind) != kinds.end())
      weights = sentence.getTrack().getStyleWeightsFromClipboardTree(reader.readTree(kStyleKind));
  }
  // The engine refuses weights that are no finite numbers ("nan", "inf").
  const bool finite = std::all_of(weights.begin(), weights.end(), [](double w) { return std::isfinite(w); });
  // The empty case needs its own test, because all_of is true for an empty list.
  if (weights.empty() || !finite) {
    playAlert();
    return;
  }
  // Opened only once the weights are accepted, so a refused paste leaves no undo step.
  const LoquenProcessorImpl::ScopedUndoTransaction step(undoManager(), "Paste Style Ratio", editor);
  selected.setValues(weights, undoManager(), true);
}

}  // namespace loquen::UtteranceEditorImpl
