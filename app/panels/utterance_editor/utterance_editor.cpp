/*
 * Stacks the rows of one sentence over a shared time axis and keeps them on the same target, tab,
 * tool and offset. A new clip enters through targetClipChanged, which hands the sentence to the
 * rows and picks the English or Japanese pair by the track's language. showTab then decides which
 * row lies in front and is enabled, and the wheel and focus lookups rely on that stacking by
 * searching the children from front to back. The curve rows share one value slider, so zoom and
 * scroll go just to the visible one.
 */
#include "panels/utterance_editor/utterance_editor.h"

#include <cmath>

#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"

namespace loquen {

using namespace UtteranceEditorImpl;

namespace {

constexpr double pitchLow = 4.007333185232471;    // ln 55
constexpr double pitchHigh = 7.473069088032197;   // ln 1760
// The pitch range spans ln 32, five octaves or 6000 cents, so at this scale the pitch surface is
// about 6000 pixels tall.
constexpr double pitchMaxScale = 1731.2340490667561;  // 1200 / ln 2: one pixel per cent

// Showing: the component and its parents are shown, or on the desktop its
// window is not minimised.
bool isVisibleAndShowing(const juce::Component& component) { return component.isVisible() && component.isShowing(); }

}  // namespace

UtteranceEditor::UtteranceEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* time,
                                 TimelineVerticalScaleSliderAndScrollBar* value)
    : UtteranceComponentImpl(editor),
      waveformBackground(editor, time),
      ruler(editor, time),
      enPronEditor(editor, time),
      jaPronEditor(editor, time),
      durationEditor(editor, time),
      enAccentEditor(editor, time),
      jaAccentEditor(editor, time),
      styleEditor(editor, time),
      volumeEditor(editor, CurveKind::kVolume, {-5.0, 10.0}, time, value, 100.0),
      pitchEditor(editor, CurveKind::kPitch, {pitchLow, pitchHigh}, time, value, pitchMaxScale),
      alphaEditor(editor, CurveKind::kAlpha, {-1.0, 1.0}, time, value, 1000.0),
      huskinessEditor(editor, CurveKind::kHuskiness, {-20.0, 20.0}, time, value, 100.0),
      playCursor(editor, time),
      timeSelectionLayer(time),
      timeOwner(time),
      valueOwner(value) {
  // Rows, ruler, cursor and selection layer take the same inset; otherwise one time would fall on
  // different x positions in them.
  for (auto* row : getRows()) row->setFixedXOffset(timeInset);
  ruler.setXOffset(timeInset);
  playCursor.setXOffset(timeInset);
  timeSelectionLayer.setXOffset(timeInset);

  // Children are added from back to front, so the waveform and the selection layer lie behind the
  // rows.
  addAndMakeVisible(waveformBackground);
  addAndMakeVisible(timeSelectionLayer);
  addAndMakeVisible(ruler);
  for (juce::Component* row : {static_cast<juce::Component*>(&enPronEditor), static_cast<juce::Component*>(&jaPronEditor),
                               static_cast<juce::Component*>(&durationEditor)}) {
    addAndMakeVisible(row);
    // The true also delivers events from nested children. Without it, a press on a component
    // inside the row would not reach mouseDown here.
    row->addMouseListener(this, true);
  }
  for (juce::Component* row : {static_cast<juce::Component*>(&enAccentEditor), static_cast<juce::Component*>(&jaAccentEditor)}) {
    // Added hidden: targetClipChanged shows the accent row that fits the language, and showTab
    // shows the style row or a curve.
    addChildComponent(row);
    row->addMouseListener(this, true);
  }
  addChildComponent(styleEditor);
  for (auto* curve : getCurveEditors()) {
    addChildComponent(curve);
    curve->addMouseListener(this, true);
  }
  playCursor.setAlwaysOnTop(true);
  addAndMakeVisible(playCursor);
  router.setTarget(&timeSelectionLayer);
  router.setAlwaysOnTop(true);
  addAndMakeVisible(router);
  // Just the router's own events are wanted here. They drive the pointer time and the focus, and
  // the handlers recognise them by comparing eventComponent with the router.
  router.addMouseListener(this, false);
  utteranceMonitor.addListener(this);
}

UtteranceEditor::~UtteranceEditor() {
  // The rows and monitors are members and still exist in this body, so every registration made in
  // the constructor can be undone here.
  utteranceMonitor.removeListener(this);
  for (juce::Component* row : {static_cast<juce::Component*>(&enPronEditor), static_cast<juce::Component*>(&jaPronEditor),
                               static_cast<juce::Component*>(&durationEditor), static_cast<juce::Component*>(&enAccentEditor),
                               static_cast<juce::Component*>(&jaAccentEditor)})
    row->removeMouseListener(this);
  for (auto* curve : getCurveEditors()) curve->removeMouseListener(this);
  router.removeMouseListener(this);
}

// The order is part of showTab's logic: the curve at index i belongs to tab volumeTab + i, so
// reordering this list would show the wrong curve for a tab.
std::array<TimeseriesParameterEditor*, 4> UtteranceEditor::getCurveEditors() noexcept {
  return {&volumeEditor, &pitchEditor, &alphaEditor, &huskinessEditor};
}

// The components placed with setFixedXOffset. The ruler, play cursor and selection layer are
// absent because they take their inset through setXOffset.
std::array<UtteranceTimelineComponent*, 11> UtteranceEditor::getRows() noexcept {
  return {&waveformBackground, &enPronEditor, &jaPronEditor, &durationEditor, &enAccentEditor, &jaAccentEditor,
          &styleEditor,        &volumeEditor, &pitchEditor,  &alphaEditor,    &huskinessEditor};
}

// Also run again for the current sentence when its track or voice changes, so it must give the
// right result from any earlier state. An audio clip or no clip becomes an empty sentence, which
// still goes through the rows so that they drop their old content.
void UtteranceEditor::targetClipChanged(const Clip& clip) {
  const Utterance target = clip.asUtterance().value_or(Utterance());
  // Re-targets this component's own monitors first; getTargetUtterance answers from them.
  setUtterance(target);

  waveformBackground.setUtterance(target);
  waveformBackground.rebuild();
  enAccentEditor.setUtterance(target);
  enAccentEditor.rebuild();
  jaAccentEditor.setUtterance(target);
  jaAccentEditor.rebuild();
  styleEditor.setTargetClip(clip);
  enPronEditor.setUtterance(target);
  enPronEditor.rebuild();
  jaPronEditor.setUtterance(target);
  jaPronEditor.rebuild();
  durationEditor.setUtterance(target);
  durationEditor.rebuild();
  durationEditor.repaint();

  for (auto* curve : getCurveEditors()) curve->targetClipChanged(clip);

  enAccentEditor.rebuild();
  jaAccentEditor.rebuild();

  // Without a sentence there is no track to ask for a language, so both pronunciation and both
  // accent rows are hidden and the choice below is skipped. The style and curve rows keep their
  // visibility, which belongs to showTab.
  if (!target.getTree().isValid()) {
    for (UtteranceTimelineComponent* row : {static_cast<UtteranceTimelineComponent*>(&enPronEditor),
                                            static_cast<UtteranceTimelineComponent*>(&jaPronEditor)}) {
      row->setUtterance(Utterance());
      row->rebuild();
      row->setVisible(false);
    }
    enAccentEditor.setVisible(false);
    jaAccentEditor.setVisible(false);
    return;
  }
  // Exactly "ja_JP" selects the Japanese rows; any other language string selects the English ones.
  const bool japanese = target.getTrack().getLanguage() == "ja_JP";
  UtteranceTimelineComponent& shownPron = japanese ? static_cast<UtteranceTimelineComponent&>(jaPronEditor)
                                                   : static_cast<UtteranceTimelineComponent&>(enPronEditor);
  UtteranceTimelineComponent& hiddenPron = japanese ? static_cast<UtteranceTimelineComponent&>(enPronEditor)
                                                    : static_cast<UtteranceTimelineComponent&>(jaPronEditor);
  // Both pronunciation rows received the sentence above, so the unused one is emptied again. The
  // unused accent row is merely hidden and keeps its target.
  hiddenPron.setUtterance(Utterance());
  hiddenPron.rebuild();
  hiddenPron.setVisible(false);
  shownPron.setUtterance(target);
  shownPron.rebuild();
  shownPron.setVisible(true);
  shownPron.repaint();
  juce::Component& shownAccent = japanese ? static_cast<juce::Component&>(jaAccentEditor)
                                          : static_cast<juce::Component&>(enAccentEditor);
  juce::Component& hiddenAccent = japanese ? static_cast<juce::Component&>(enAccentEditor)
                                           : static_cast<juce::Component&>(jaAccentEditor);
  hiddenAccent.setVisible(false);
  // Shown whatever the tab is; whether it can be edited is showTab's decision through setEnabled.
  shownAccent.setVisible(true);
  shownAccent.repaint();
}

// The new track may have another language, so the whole targeting is repeated to choose the rows
// again and to move the speech-track monitor.
void UtteranceEditor::clipTrackChanged(const Clip&, const Track&) { targetClipChanged(getTargetUtterance()); }

// The language is read from the track again here, so a voice change that alters it swaps the
// English and Japanese rows.
void UtteranceEditor::speechTrackVoiceChanged(const SpeechTrack&) { targetClipChanged(getTargetUtterance()); }

void UtteranceEditor::showTab(int tab) {
  for (juce::Component* accent : {static_cast<juce::Component*>(&enAccentEditor), static_cast<juce::Component*>(&jaAccentEditor)}) {
    accent->setAlwaysOnTop(tab == accentTab);
    // A focused mora would lose the focus to nobody when its row is
    // disabled, and the editor's keys would stop working: the ruler keeps it.
    if (tab != accentTab && accent->hasKeyboardFocus(true)) ruler.grabKeyboardFocus();
    accent->setEnabled(tab == accentTab);
  }
  styleEditor.setAlwaysOnTop(tab == styleTab);
  styleEditor.setVisible(tab == styleTab);
  const auto curves = getCurveEditors();
  for (int i = 0; i < 4; ++i) {
    // With tab equal to volumeTab + 2, i = 2 matches and the alpha curve is raised and shown,
    // while the other three are hidden.
    curves[static_cast<size_t>(i)]->setAlwaysOnTop(tab == volumeTab + i);
    // Showing a curve runs its visibilityChanged, which loads its scale and scroll into the shared
    // slider. A curve being hidden runs it too, but no longer counts as visible and leaves the
    // slider alone.
    curves[static_cast<size_t>(i)]->setVisible(tab == volumeTab + i);
  }
  // These tabs have no value axis, so the slider gets empty ranges. On a curve tab the newly shown
  // curve has already filled them in.
  if ((tab == accentTab || tab == styleTab) && valueOwner != nullptr) {
    valueOwner->setScaleRange({0.0, 0.0});
    valueOwner->setScrollRangeLimits({0.0, 0.0}, juce::sendNotificationAsync);
  }
  // setAlwaysOnTop brings a row to the front, above siblings that are also always on top. The
  // cursor and then the router are raised again so that the router ends up frontmost; the false
  // keeps the keyboard focus where it is.
  playCursor.toFront(false);
  router.toFront(false);
}

void UtteranceEditor::setTool(int tool) {
  durationEditor.setTool(tool);
  enAccentEditor.setTool(tool);
  jaAccentEditor.setTool(tool);
  styleEditor.setTool(tool);
  for (auto* curve : getCurveEditors()) {
    curve->getEditorComponent().setToolId(tool);
  }
  // Tool 5 shows the eraser cursor over the duration and style rows. Any other tool, or a missing
  // editor, resets them to the default cursor, so no eraser is left behind after a switch.
  const juce::MouseCursor cursor =
      tool == 5 && editor != nullptr ? editor->getEditingCursors().eraser : juce::MouseCursor();
  durationEditor.setMouseCursor(cursor);
  styleEditor.setMouseCursor(cursor);
}

// Searches from the highest child index, the frontmost, downwards. On a curve tab the accent row
// is still visible, but the curve is always on top and so is found first. Returns null when no
// such row is visible.
juce::Component* UtteranceEditor::getWheelTarget() {
  for (int i = getNumChildComponents(); --i >= 0;) {
    auto* child = getChildComponent(i);
    if (!child->isVisible()) continue;
    if (child == &enAccentEditor || child == &jaAccentEditor || child == &styleEditor) return child;
    if (auto* curve = dynamic_cast<TimeseriesParameterEditor*>(child)) {
      for (int j = curve->getNumChildComponents(); --j >= 0;) {
        auto* viewport = dynamic_cast<juce::Viewport*>(curve->getChildComponent(j));
        if (viewport == nullptr || !viewport->isVisible()) continue;
        // The target is the scrolled content, not the row around it; the viewport itself serves
        // when it has no content.
        if (auto* viewed = viewport->getViewedComponent()) return viewed;
        return viewport;
      }
    }
  }
  return nullptr;
}

void UtteranceEditor::verticalScaleChanged() {
  for (auto* curve : getCurveEditors())
    if (curve->isVisible()) curve->verticalScaleChanged();
}

void UtteranceEditor::verticalScrollChanged() {
  for (auto* curve : getCurveEditors())
    if (curve->isVisible()) curve->verticalScrollBarMoved();
}

// Uses the same front-to-back search as getWheelTarget, but a row must also be enabled and really
// on screen. For a curve the drawing surface takes the focus rather than the row. If nothing
// qualifies, the focus stays where it was.
void UtteranceEditor::focusVisibleEditor() {
  for (int i = getNumChildComponents(); --i >= 0;) {
    auto* child = getChildComponent(i);
    // The accent row stays shown but disabled on the other tabs.
    if (!isVisibleAndShowing(*child) || !child->isEnabled()) continue;
    if (child == &enAccentEditor || child == &jaAccentEditor || child == &styleEditor) {
      child->grabKeyboardFocus();
      return;
    }
    if (auto* curve = dynamic_cast<TimeseriesParameterEditor*>(child)) {
      curve->getEditorComponent().grabKeyboardFocus();
      return;
    }
  }
}

// An empty waypoint clears the selection and counts as success, even without a sentence. False
// means that the waypoint belongs to a sentence other than the one shown, and the selection is
// then left as it was.
bool UtteranceEditor::selectStyleWaypoint(const StyleWaypoint& waypoint) {
  const Utterance shown = getTargetUtterance();
  // Held to the end of the method, so the ownership check and the selection happen under one lock.
  const DataNode::ScopedLock held(shown);
  if (!waypoint.getTree().isValid()) {
    styleEditor.selectWaypoint(StyleWaypoint());
    return true;
  }
  if (!shown.getTree().isValid() || waypoint.getUtterance().getTree() != shown.getTree()) return false;
  styleEditor.selectWaypoint(waypoint);
  return true;
}

void UtteranceEditor::repaintTimeSelection() {
  // The handles and, below, the edge bars are brought up to date before the repaints that draw the
  // selection around them.
  ruler.updateSelectionHandles();
  ruler.repaint();
  waveformBackground.repaint();
  timeSelectionLayer.updateEdgeBars();
  timeSelectionLayer.repaint();
}

// The offset is handed to each component separately, hidden rows included, so a row shown later is
// already at the right time. The edge bars are updated last, once the selection layer has its new
// offset.
void UtteranceEditor::setTimeOffset(juce::int64 offset) {
  waveformBackground.setTimeOffset(offset);
  ruler.setTimelineOffsetValue(offset);
  for (UtteranceTimelineComponent* row :
       {static_cast<UtteranceTimelineComponent*>(&enPronEditor), static_cast<UtteranceTimelineComponent*>(&jaPronEditor),
        static_cast<UtteranceTimelineComponent*>(&durationEditor), static_cast<UtteranceTimelineComponent*>(&enAccentEditor),
        static_cast<UtteranceTimelineComponent*>(&jaAccentEditor), static_cast<UtteranceTimelineComponent*>(&styleEditor)})
    row->setTimeOffset(offset);
  for (auto* curve : getCurveEditors()) curve->setTimeOffset(offset);
  playCursor.setTimelineOffsetValue(offset);
  timeSelectionLayer.setTimelineOffsetValue(offset);
  timeSelectionLayer.updateEdgeBars();
}

// Here the visible span of the time axis changed, not just its start, so the rows lay themselves
// out again; a curve row also resizes its surface. The waveform is just repainted.
void UtteranceEditor::visibleAreaChanged() {
  enPronEditor.timeAxisChanged();
  jaPronEditor.timeAxisChanged();
  ruler.timelineChanged();
  durationEditor.timeAxisChanged();
  enAccentEditor.timeAxisChanged();
  jaAccentEditor.timeAxisChanged();
  styleEditor.timeAxisChanged();
  for (auto* curve : getCurveEditors()) curve->timeAxisChanged();
  playCursor.timelineChanged();
  timeSelectionLayer.timelineChanged();
  repaint();
  waveformBackground.repaint();
}

void UtteranceEditor::resized() {
  const int width = getWidth();
  int remaining = getHeight();
  int y = 0;
  const int pron = std::min(remaining, pronunciationHeight);
  // Both pronunciation rows get the same place, as targetClipChanged shows at most one of them.
  enPronEditor.setBounds(0, 0, width, pron);
  jaPronEditor.setBounds(0, 0, width, pron);
  y += pron;
  remaining -= pron;
  // Takes a strip off the top of what is left, never more than remains: with 12 pixels left, a
  // request for 20 gives 12, and later strips get height 0 instead of a negative one.
  const auto cut = [&](int amount) {
    const int taken = std::min(remaining, amount);
    const int top = y;
    y += taken;
    remaining -= taken;
    return juce::Rectangle<int>(0, top, width, taken);
  };
  // The returned rectangle is dropped on purpose; the call just moves y past the gap.
  cut(gapHeight);
  ruler.setBounds(cut(rulerHeight));
  cut(gapHeight);
  const juce::Rectangle<int> main(0, y, width, remaining);
  durationEditor.setBounds(main);
  timeSelectionLayer.setBounds(main);
  router.setBounds(main);
  // The tab rows stop above a strip at the bottom, while the duration row, selection layer and
  // router cover the whole main area. If less than the strip height remains, the upper part has
  // height 0.
  const auto upper = main.withHeight(remaining - std::min(remaining, durationStripHeight));
  waveformBackground.setBounds(upper);
  enAccentEditor.setBounds(upper);
  jaAccentEditor.setBounds(upper);
  styleEditor.setBounds(upper);
  for (auto* curve : getCurveEditors()) curve->setBounds(upper);
  playCursor.setBounds(upper);
  repaint();
}

void UtteranceEditor::paint(juce::Graphics& g) { g.fillAll(findColour(backgroundColourId, true)); }

// Accepts a row itself or anything nested in it, because the listeners also report events from
// children. The router, the selection layer and the waveform do not count.
bool UtteranceEditor::isEditingRow(const juce::Component* component) {
  for (const juce::Component* row :
       {static_cast<const juce::Component*>(&ruler), static_cast<const juce::Component*>(&enPronEditor),
        static_cast<const juce::Component*>(&jaPronEditor), static_cast<const juce::Component*>(&durationEditor),
        static_cast<const juce::Component*>(&enAccentEditor), static_cast<const juce::Component*>(&jaAccentEditor),
        static_cast<const juce::Component*>(&styleEditor), static_cast<const juce::Component*>(&volumeEditor),
        static_cast<const juce::Component*>(&pitchEditor), static_cast<const juce::Component*>(&alphaEditor),
        static_cast<const juce::Component*>(&huskinessEditor), static_cast<const juce::Component*>(&playCursor)})
    if (component == row || row->isParentOf(component)) return true;
  return false;
}

void UtteranceEditor::mouseDown(const juce::MouseEvent& event) {
  // The router lies over the rows, so a press on it would not focus the row of the current tab by
  // itself; the focus is passed on here.
  if (event.eventComponent == &router) {
    focusVisibleEditor();
    return;
  }
  if (!isEditingRow(event.eventComponent) || editor == nullptr) return;
  // The rows show the first selected clip, so starting to edit with several selected reduces the
  // selection to that one. With one clip or none, the selection is left alone.
  if (editor->getSelectedClipList().size() > 1) editor->setSelectedClip(editor->getSelectedClipList().front());
}

void UtteranceEditor::showRouterPointerTime(const juce::MouseEvent& event, bool inside) {
  // Moves over the rows arrive here as well through the nested listeners, and they must not change
  // the pointer time.
  if (event.eventComponent != &router) return;
  if (!inside) {
    timeSelectionLayer.pointerPositionChanged(std::nullopt);
    return;
  }
  // Converted because the event's position is relative to the router, while the layer expects its
  // own coordinates.
  timeSelectionLayer.pointerPositionChanged(event.getEventRelativeTo(&timeSelectionLayer).getPosition());
}

void UtteranceEditor::mouseMove(const juce::MouseEvent& event) { showRouterPointerTime(event, true); }

void UtteranceEditor::mouseEnter(const juce::MouseEvent& event) { showRouterPointerTime(event, true); }

// While a button is held, JUCE sends drags instead of moves, so without this the pointer time
// would stand still during a drag.
void UtteranceEditor::mouseDrag(const juce::MouseEvent& event) { showRouterPointerTime(event, true); }

void UtteranceEditor::mouseExit(const juce::MouseEvent& event) { showRouterPointerTime(event, false); }

}  // namespace loquen
