/*
 * Draws clips as boxes on track strips and turns mouse gestures into selection changes, shifts in
 * time and moves between tracks. A press works out the new selection: plain and right presses
 * apply one at once and arm dragging, while Shift and Ctrl results wait for the release. The first
 * drag event carries the boxes of the selected clips from their strips to a shared dragger, where
 * one time offset is clamped for them all. The release commits each box inside one edit and swaps
 * replaced clips in the selection. Separately, audio changes reach the thumbnail that paint uses
 * through a delay timer.
 */
#include "panels/track_panel/clip_box.h"

#include "data/audio_track.h"
#include "data/plugin_data.h"
#include "data/speech_track.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/intertrack_dragger.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"
#include "ui/status_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loquen::TrackPanelImpl {

namespace {

constexpr double ticksPerSecond = 27'000'000.0;

// Colour ids of each state: plain, selected, disabled, disabled and selected.
constexpr int backgroundIds[] = {1133, 1139, 1145, 1149};
constexpr int waveformIds[] = {1134, 1140, 1146, 1150};
constexpr int selectionBackgroundIds[] = {1152, 1154, 1156, 1158};
constexpr int selectionWaveformIds[] = {1153, 1155, 1157, 1159};
constexpr int textIds[] = {1132, 1138, 1144, 1148};
constexpr int outlineIds[] = {1131, 1137, 1143, 1147};
constexpr int progressLoadingId = 1135, progressCompleteId = 1136;
constexpr int selectedProgressLoadingId = 1141, selectedProgressCompleteId = 1142;

// Two invalid nodes do not count as the same, so an empty Clip matches nothing.
bool sameNode(const DataNode& a, const DataNode& b) { return a.getTree().isValid() && a.getTree() == b.getTree(); }

bool listHolds(const std::vector<Clip>& clips, const DataNode& clip) {
  return std::any_of(clips.begin(), clips.end(), [&](const Clip& c) { return sameNode(c, clip); });
}

// The list row at a y in list coordinates: 0 above the rows, the last one below.
int rowAtPositionClamped(ListBox& list, int y) {
  const int rows = list.getModel() != nullptr ? list.getModel()->getNumRows() : 0;
  auto* viewport = list.getViewport();
  // At least 1, because the height is a divisor below.
  const int h = std::max(1, list.getRowHeight());
  const int top = viewport != nullptr ? viewport->getY() : 0;
  if (list.getWidth() > 0 && viewport != nullptr) {
    // With the viewport at y 20, scrolled by 100 and rows 50 high, y 80 lies at 160 in the
    // content, which is row 3. In a scrolled list a y above the viewport can still hit a row that
    // is scrolled out of view.
    const int inContent = viewport->getViewPositionY() + y - top;
    if (inContent >= 0 && inContent / h < rows) return inContent / h;
  }
  // An empty list gives 0 as well, so the result is not proof that such a row exists.
  return y < top ? 0 : std::max(0, rows - 1);
}

ClipBox* findClipBox(ListBox& list, const Clip& clip) {
  // Searches the list's row components only; a clip whose row has none yields null and is left out
  // of a drag.
  for (auto* row : list.getRowComponents())
    if (auto* box = row->getTimeline().findBoxFor(clip)) return box;
  return nullptr;
}

juce::String languageOf(const SpeechTrack& track) {
  // A track without voice information yields an empty string, so two such tracks compare as having
  // the same language.
  const auto voice = track.getVoiceInformation();
  return voice ? voice->speaker.language : juce::String();
}

}  // namespace

ClipBox::ClipBox(LoquenProcessorEditor* editor) : LoquenComponentCommonImpl<ClipBox>(editor) {
  setWantsKeyboardFocus(true);
}

ClipBox::~ClipBox() { stopTimer(); }

bool ClipBox::isThisClip(const DataNode& node) const { return sameNode(getClip(), node); }

bool ClipBox::isSelected() const { return listHolds(getSelectedClipsOfEditor(), getClip()); }

// Bit 0 is selected and bit 1 is disabled, matching the order of the colour tables: a disabled,
// selected clip gives 3 and so background id 1149.
int ClipBox::getStateIndex() const { return 2 * (getClip().isDisabled() ? 1 : 0) + (isSelected() ? 1 : 0); }

TrackPanelBase* ClipBox::findPanel() const { return findParentComponentOfClass<TrackPanelBase>(); }

TrackListItem* ClipBox::findRowOf(const Track& track) const {
  auto* panel = findPanel();
  if (panel == nullptr || !track.isValid()) return nullptr;
  for (auto* row : panel->getListBox().getRowComponents())
    if (sameNode(row->getTrack(), track)) return row;
  return nullptr;
}

TrackListItem* ClipBox::findTargetRow(const juce::MouseEvent& event) const {
  auto* panel = findPanel();
  if (panel == nullptr) return nullptr;
  auto& list = panel->getListBox();
  // rowOffset shifts the mouse to this box's own height in the group: a box that started 120 px
  // below the grabbed one looks for its row 120 px below the mouse.
  const int y = juce::roundToInt(event.getEventRelativeTo(&list).position.y) + rowOffset;
  return dynamic_cast<TrackListItem*>(list.getComponentForRowNumber(rowAtPositionClamped(list, y)));
}

void ClipBox::layOutForStart() {
  const Clip clip = getClip();
  if (clip.isEmpty()) return;
  auto* strip = dynamic_cast<TrackTimeline*>(getParentComponent());
  if (strip == nullptr) return;
  const auto start = clip.getStartTime();
  // The end is never before the start, so a negative duration gives an empty range at the start
  // instead of a reversed one.
  const auto range = strip->timeRangeToX({start, std::max(start, start + clip.getDuration())});
  setBounds(range.getStart(), 0, range.getLength(), strip->getHeight());
}

void ClipBox::handleStartChanged(const Clip& clip) {
  if (isThisClip(clip)) layOutForStart();
}

void ClipBox::handleAudioChanged(const Clip& clip) {
  // While the timer runs, further changes are dropped and do not restart it, so a burst of notices
  // costs one thumbnail load, counted from the first of them.
  if (!isThisClip(clip) || isTimerRunning() || !getClip().isInProject()) return;
  startTimer(refreshDelayMs);
}

void ClipBox::timerCallback() {
  // JUCE timers repeat until stopped. Stopping also lets handleAudioChanged start the timer again
  // for the next change.
  stopTimer();
  updateThumbnail();
}

void ClipBox::updateThumbnail() {
  const Clip clip = getClip();
  if (!clip.getTrack().isValid()) return;
  std::shared_ptr<ClipAudioBuffer> audio;
  if (auto* processor = clip.getProcessor())
    if (auto* cache = processor->getClipAudioCache()) {
      // The lock covers only the copy; the thumbnail is built from the shared pointer after the
      // lock is released.
      const DataNode::ScopedLock held(clip);
      audio = LoquenDataImpl::ClipImplBase::copyCachedAudio(*cache, clip.getTree());
    }
  ++thumbnailLoads;
  if (audio != nullptr && audio->samples.getNumSamples() > 0 && audio->samples.getNumChannels() > 0) {
    const int n = audio->samples.getNumSamples();
    thumbnail.reset(1, audio->sampleRate > 0.0 ? audio->sampleRate : placeholderRate, n);
    thumbnailSamples = n;
    // The valid range is cut to the buffer before use. The thumbnail is sized for all n samples
    // but fed only this part, in its true place, and an empty range adds nothing.
    const int from = std::clamp(audio->validStart, 0, n), to = std::clamp(audio->validEnd, 0, n);
    if (to > from) thumbnail.addBlock(from, audio->samples, from, to - from);
  } else {
    // Without audio the thumbnail is reset to the clip's length with no samples in it: 13,500,000
    // ticks are half a second, so half of placeholderRate, rounded down. A negative duration
    // counts as 0.
    const auto samples = static_cast<juce::int64>(
        std::floor(static_cast<double>(std::max<juce::int64>(0, clip.getDuration())) * placeholderRate / ticksPerSecond));
    thumbnail.reset(1, placeholderRate, samples);
    thumbnailSamples = samples;
  }
  repaint();
}

bool ClipBox::isThumbnailComplete() const { return thumbnail.isFullyLoaded(); }

int ClipBox::getProgressWidth() const {
  const double finished = static_cast<double>(thumbnail.getNumSamplesFinished());
  // The divisor is at least 1, so a thumbnail of no samples does not divide by zero. With 3000 of
  // 12000 samples finished a box 200 wide gets a bar of 50.
  const double f = std::clamp(finished / static_cast<double>(std::max<juce::int64>(thumbnailSamples, 1)), 0.0, 1.0);
  return static_cast<int>(std::floor(getWidth() * f));
}

void ClipBox::paint(juce::Graphics& g) {
  const int s = getStateIndex();
  const Clip clip = getClip();
  g.fillAll(findColour(backgroundIds[s]));
  const double seconds = static_cast<double>(clip.getDuration()) / ticksPerSecond;
  const bool hasWaveform = clip.getTrack().isValid() && thumbnail.getTotalLength() > 0.0;
  if (hasWaveform) {
    g.setColour(findColour(waveformIds[s]));
    // The time span is the clip's duration, not the thumbnail's length, so the waveform keeps to
    // the time scale of the box even if the two differ.
    thumbnail.drawChannels(g, getLocalBounds(), 0.0, seconds, 1.0f);
  }
  auto* strip = dynamic_cast<TrackTimeline*>(getParentComponent());
  auto* panel = findParentComponentOfClass<TrackPanel>();
  if (strip != nullptr && panel != nullptr)
    if (const auto selection = panel->getTimeSelection()) {
      // Strip coordinates become box coordinates and are cut to the box. For a selection from 150
      // to 400 and a box at 200 that is 100 wide, l is 0 and r is 100, the whole box.
      const int l = std::max(0, strip->timeToX(selection->getStart()) - getX());
      const int r = std::min(strip->timeToX(selection->getEnd()) - getX(), getWidth());
      if (l < r) {
        const juce::Rectangle<int> area(l, 0, r - l, getHeight());
        g.setColour(findColour(selectionBackgroundIds[s]));
        g.fillRect(area);
        if (hasWaveform) {
          // The waveform is drawn a second time in the selection colour, clipped to the selected
          // area. The saved state ends with this block; otherwise the clip region would also cut
          // the progress bar and the outline below.
          const juce::Graphics::ScopedSaveState saved(g);
          g.reduceClipRegion(area);
          g.setColour(findColour(selectionWaveformIds[s]));
          thumbnail.drawChannels(g, getLocalBounds(), 0.0, seconds, 1.0f);
        }
      }
    }
  const int b = std::min(getHeight(), 4);
  const bool complete = isThumbnailComplete();
  // The lowest bit of the state is the selected flag. A disabled clip shares the progress colours
  // of an enabled one.
  const int progressId = (s & 1) != 0 ? (complete ? selectedProgressCompleteId : selectedProgressLoadingId)
                                      : (complete ? progressCompleteId : progressLoadingId);
  g.setColour(findColour(progressId));
  g.fillRect(0, getHeight() - b, getProgressWidth(), b);
  g.setColour(findColour(outlineIds[s]));
  g.drawRect(getLocalBounds(), 1);
}

void ClipBox::paintLabel(juce::Graphics& g, const juce::String& text, bool centred) {
  const int s = getStateIndex();
  auto* settings = editor != nullptr ? editor->getSettings() : nullptr;
  const juce::Font font(settings != nullptr ? settings->getJaJpTypeface() : juce::String(), 16.0f, juce::Font::plain);
  g.setColour(findColour(textIds[s]));
  g.setFont(font);
  if (centred)
    g.drawFittedText(text, getLocalBounds(), juce::Justification::centred,
                     static_cast<int>(std::floor(getHeight() / font.getHeight())));
  else
    g.drawFittedText(text, getLocalBounds(), juce::Justification::topLeft, 1);
  // The text may cover the outline that paint has drawn, so the outline is drawn again on top.
  g.setColour(findColour(outlineIds[s]));
  g.drawRect(getLocalBounds(), 1);
}

int ClipBox::getMouseRouting(juce::Point<int>, const juce::ModifierKeys& mods) {
  if (editor != nullptr && editor->isTimeSelectionToolActive()) return notInterested;
  // Shift asks for clicks only, in line with mouseDown, which arms no drag for a left press with
  // Shift.
  return mods.isShiftDown() ? clicksOnly : takeMouse;
}

juce::ApplicationCommandTarget* ClipBox::findNextCommandTarget() {
  juce::Component* from = this;
  // On a strip the search starts above the strip, so the strip itself is passed over even if it is
  // a command target.
  if (auto* strip = findParentComponentOfClass<TrackTimeline>()) from = strip;
  for (auto* c = from->getParentComponent(); c != nullptr; c = c->getParentComponent())
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(c)) return target;
  return nullptr;
}

void ClipBox::showCommandMenu(const juce::MouseEvent& event, std::initializer_list<int> commandIds) {
  auto* commands = editor != nullptr ? editor->getCommandManager() : nullptr;
  if (commands == nullptr) return;
  juce::PopupMenu menu;
  for (const int id : commandIds) {
    // An id of 0 in the list stands for a separator.
    if (id == 0) {
      menu.addSeparator();
      continue;
    }
    const auto* info = commands->getCommandForID(id);
    auto text = info != nullptr ? TRANS(info->shortName) : juce::String();
    if (id == CommandIds::exportFilesPerSentence) text << "...";
    menu.addCommandItem(commands, id, text);
  }
  // The order matters: withTargetComponent sets the target area to the whole box, and the next
  // call replaces it with one pixel at the mouse. The menu is asynchronous, so this returns before
  // a choice is made.
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(
      juce::Rectangle<int>(event.getScreenX(), event.getScreenY(), 1, 1)));
}

// ---- Gestures ----

void ClipBox::mouseDown(const juce::MouseEvent& event) {
  dragArmed = false;
  selectOnlyThisOnRelease = false;
  pendingSelection.reset();
  // mouseDrag takes a hidden dragger as the sign that the drag has not begun, so each press has to
  // start with it hidden.
  if (auto* panel = findPanel()) panel->getIntertrackDragger().setVisible(false);
  const Clip clip = getClip();
  if (editor == nullptr || !clip.isValid() || clip.isEmpty()) return;
  const auto selected = getSelectedClipsOfEditor();
  const bool right = event.mods.isRightButtonDown();
  const bool shift = event.mods.isShiftDown(), ctrl = event.mods.isCtrlDown();
  // If this clip is the whole selection, a plain or Ctrl click leaves it as it is; Ctrl can
  // therefore not deselect the last clip.
  const bool onlyThis = selected.size() == 1 && sameNode(selected.front(), clip);
  if (!right) {
    if (shift) {
      const Track track = clip.getTrack();
      const int c = track.indexOfClip(clip);
      std::vector<int> indices;
      for (const auto& s : selected)
        if (const int i = track.indexOfClip(s); i >= 0) indices.push_back(i);
      // Both binary_search and upper_bound need the indices sorted. Clips without an index in this
      // track have been left out, so the range is formed within the clicked track.
      std::sort(indices.begin(), indices.end());
      indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
      const auto has = [&](int i) { return std::binary_search(indices.begin(), indices.end(), i); };
      int first = c, end = c + 1;
      if (!indices.empty()) {
        const auto atOrBelow = std::upper_bound(indices.begin(), indices.end(), c);
        if (atOrBelow != indices.begin()) {
          // The range runs from the nearest selected clip at or below the clicked one, extended
          // down through its unbroken run. With 2, 3 and 6 selected, a click on 5 starts at 3,
          // goes down to 2 and gives 2 to 5.
          first = *(atOrBelow - 1);
          while (has(first - 1)) --first;
        } else {
          // With selected clips only above the click, the range goes up to the end of the first
          // run. With 4, 5 and 8 selected, a click on 2 gives 2 to 5; end is exclusive and becomes
          // 6.
          end = indices.front();
          while (has(end + 1)) ++end;
          ++end;
        }
      }
      // The clicked clip comes first. Without Ctrl the range replaces the old selection, including
      // clips of other tracks; with Ctrl it is added to it.
      std::vector<Clip> next{clip};
      if (ctrl)
        for (const auto& s : selected)
          if (!sameNode(s, clip)) next.push_back(s);
      for (int i = first; i < end; ++i) {
        const Clip inRange = track.getClip(i);
        if (inRange.isValid() && !listHolds(next, inRange)) next.push_back(inRange);
      }
      pendingSelection = std::move(next);
    } else if (!onlyThis) {
      if (ctrl) {
        std::vector<Clip> next;
        // Ctrl toggles: a selected clip is taken out and an unselected one is put in front of the
        // others.
        if (listHolds(selected, clip)) {
          for (const auto& s : selected)
            if (!sameNode(s, clip)) next.push_back(s);
        } else {
          next.push_back(clip);
          next.insert(next.end(), selected.begin(), selected.end());
        }
        pendingSelection = std::move(next);
      } else {
        // Deferred to the release, because a press on one of several selected clips may be the
        // start of a drag of them all; startDrag clears the flag.
        selectOnlyThisOnRelease = true;
      }
    }
  }
  if (right || (!shift && !ctrl)) {
    std::vector<Clip> next{clip};
    // Pressing a clip that is already selected keeps the other selected clips, except empty ones,
    // so that they can be dragged along. Pressing an unselected one selects it alone.
    if (listHolds(selected, clip))
      for (const auto& s : selected)
        if (!sameNode(s, clip) && !s.isEmpty()) next.push_back(s);
    LoquenProcessorEditor::setSelectedClipsAsync(editor, std::move(next));
    pressPosition = event.getEventRelativeTo(this).position.roundToInt();
    dragArmed = true;
  }
}

void ClipBox::mouseDrag(const juce::MouseEvent& event) {
  if (!dragArmed) return;
  auto* panel = findPanel();
  if (panel == nullptr) return;
  // Positions are taken relative to the list, which does not move while the
  // boxes are carried around.
  const auto listEvent = event.getEventRelativeTo(&panel->getListBox());
  if (!panel->getIntertrackDragger().isVisible()) startDrag(listEvent);
  drag(listEvent);
}

void ClipBox::startDrag(const juce::MouseEvent& event) {
  auto* panel = findPanel();
  auto& dragger = panel->getIntertrackDragger();
  auto& list = panel->getListBox();
  auto* listViewport = list.getViewport();
  const auto contentHeight = listViewport != nullptr && listViewport->getViewedComponent() != nullptr
                                 ? listViewport->getViewedComponent()->getHeight()
                                 : 0;
  dragger.setContentSize(dragger.getAdapter().getVirtualBounds().getWidth(), std::max(0, contentHeight));
  juce::int64 viewX = dragger.getViewPosition().x;
  // The dragger takes over the row's horizontal and the list's vertical scroll position, so that
  // boxes line up with the places they are lifted from.
  if (auto* row = findParentComponentOfClass<TrackListItem>()) viewX = row->getViewport().getViewPosition().x;
  dragger.setViewPositionQuietly(this, viewX, listViewport != nullptr ? listViewport->getViewPositionY() : 0);
  dragger.setVisible(true);
  // Measured before beginIntertrackDrag gives this box another parent, since the offsets of all
  // boxes are relative to where it stood.
  const int grabbedTop = list.getLocalPoint(this, juce::Point<int>()).y;
  std::vector<ClipBox*> boxes;
  for (const auto& clip : editor->getSelectedClips())
    if (auto* box = findClipBox(list, clip)) boxes.push_back(box);
  for (auto* box : boxes) {
    // With rows 60 high, a box two rows below the grabbed one gets 120 and one a row above gets
    // -60; the grabbed box itself gets 0.
    box->rowOffset = list.getLocalPoint(box, juce::Point<int>()).y - grabbedTop;
    box->beginIntertrackDrag(event);
  }
  selectOnlyThisOnRelease = false;
}

void ClipBox::beginIntertrackDrag(const juce::MouseEvent& event) {
  languageRefused = false;
  const Clip clip = getClip();
  const Track track = clip.getTrack();
  auto* panel = findPanel();
  if (editor == nullptr || panel == nullptr || !clip.isValid() || !track.isValid()) return;
  const auto root = editor->getPluginData();
  if (!root.isValid()) return;
  auto& list = panel->getListBox();
  auto& content = panel->getIntertrackDragger().getTimeline();
  const int offsetKept = rowOffset;
  // The grab point and x are both taken while the box is still on its strip; after the change of
  // parent the same conversions would give other values.
  const auto p = getLocalPoint(event.eventComponent, event.getMouseDownPosition()).roundToInt();
  const int x = content.getLocalPoint(this, juce::Point<int>()).x;
  int k;
  {
    // The lock is held just for the lookup of the track index and released before components are
    // changed.
    const DataNode::ScopedLock held(root);
    k = root.indexOfTrack(track);
  }
  const int top = list.getViewport() != nullptr ? list.getViewport()->getY() : 0;
  setVisible(true);
  content.addAndMakeVisible(this);
  setBounds(x, k * list.getRowHeight() + top + 1, getWidth(), getHeight());
  pressPosition = p;
  dragArmed = true;
  rowOffset = offsetKept;
}

void ClipBox::drag(const juce::MouseEvent& event) {
  auto* panel = findPanel();
  auto& content = panel->getIntertrackDragger().getTimeline();
  // beginIntertrackDrag can return early and leave the box on its strip; then there is nothing to
  // move.
  if (getParentComponent() != &content) return;
  const auto q = getLocalPoint(event.eventComponent, event.position).roundToInt();
  // The box follows so that the grab point stays under the mouse: a box at 200 grabbed at 10, with
  // the mouse now at 35 inside it, goes to 225.
  const int x = getX() + q.x - pressPosition.x;
  // The offset is the total from the stored start time, which stays unchanged until the release,
  // so repeated events do not add up.
  const juce::int64 raw = content.xToTime(x) - getClip().getStartTime();
  juce::int64 lo = std::numeric_limits<juce::int64>::min(), hi = std::numeric_limits<juce::int64>::max();
  const auto boxes = content.getClipBoxes();
  for (auto* box : boxes) {
    const Clip clip = box->getClip();
    const juce::int64 start = clip.getStartTime(), duration = std::max<juce::int64>(0, clip.getDuration());
    // No clip may start before 0 or end after projectEnd, and the tightest limit holds for all,
    // which keeps their spacing. With starts at 100 and 400, a pull of -250 is cut to -100.
    lo = std::max(lo, -start);
    hi = std::min(hi, projectEnd - duration - start);
  }
  // The lower limit is applied last, so it wins if the two limits contradict each other.
  dragOffset = std::max(lo, std::min(hi, raw));
  for (auto* box : boxes) box->moveInDrag(event, dragOffset);
}

void ClipBox::moveInDrag(const juce::MouseEvent& event, juce::int64 offset) {
  auto* panel = findPanel();
  if (panel == nullptr) return;
  auto& list = panel->getListBox();
  auto& content = panel->getIntertrackDragger().getTimeline();
  const int y = juce::roundToInt(event.getEventRelativeTo(&list).position.y) + rowOffset;
  // The row is clamped for each box on its own, so boxes from different rows can end up in the
  // same first or last row, although they share the time offset.
  const int row = rowAtPositionClamped(list, y);
  const int top = list.getViewport() != nullptr ? list.getViewport()->getY() : 0;
  setBounds(content.timeToX(getClip().getStartTime() + offset), row * list.getRowHeight() + top + 1, getWidth(),
            getHeight());
  repaint();
}

void ClipBox::mouseUp(const juce::MouseEvent& event) {
  auto* panel = findPanel();
  if (panel != nullptr && editor != nullptr) {
    auto& dragger = panel->getIntertrackDragger();
    // A list of its own is needed, because commitDrag can move boxes from the dragger back to
    // their strips during the loop.
    const auto boxes = dragger.getTimeline().getClipBoxes();
    if (!boxes.empty()) {
      const auto listEvent = event.getEventRelativeTo(&panel->getListBox());
      const auto offset = dragOffset;
      bool refused = false;
      std::vector<std::pair<Clip, Clip>> moved;
      std::vector<Clip> selection;
      {
        // Lives to the end of this block, so all commits and the selection change fall within it.
        auto edit = editor->beginEdit("Change Track/Change Start Time");
        auto* undoManager = &editor->getUndoManager();
        for (auto* box : boxes) {
          const Clip before = box->getClip();
          const Clip result = box->commitDrag(listEvent, offset, undoManager);
          refused = refused || box->languageRefused;
          // A commit in the clip's own track returns the same node and needs no replacement; a
          // move to another track returns a different one, which must take the old one's place in
          // the selection.
          if (result.isValid() && !sameNode(result, before)) {
            if (moved.empty()) selection = editor->getSelectedClips();
            moved.emplace_back(before, result);
          }
        }
        // Reported once after the loop, however many sentences were refused.
        if (refused) {
          getLookAndFeel().playAlertSound();
          StatusBar::showMessageFrom(this, TRANS("Sentences cannot be moved to a track with a different language."));
        }
        if (!moved.empty()) {
          for (auto& clip : selection)
            for (const auto& [before, after] : moved)
              if (sameNode(clip, before)) clip = after;
          editor->setSelectedClips(selection);
        }
        dragger.setVisible(false);
      }
      dragArmed = false;
      pendingSelection.reset();
      return;
    }
    dragger.setVisible(false);
  }
  if (event.mods.isRightButtonDown())
    showPopupMenu(event);
  else if (selectOnlyThisOnRelease)
    LoquenProcessorEditor::setSelectedClipAsync(editor, getClip());
  else if (pendingSelection)
    LoquenProcessorEditor::setSelectedClipsAsync(editor, *pendingSelection);
  pendingSelection.reset();
}

// ---- Putting boxes back ----

void ClipBox::placeOnStrip(TrackTimeline& strip) {
  const Clip clip = getClip();
  strip.addChildComponent(this, 0);
  // Bounds are set from the start time alone; the box keeps its size, and an empty clip is placed
  // but stays hidden.
  setVisible(!clip.isEmpty());
  setBounds(strip.timeToX(clip.getStartTime()), 0, getWidth(), getHeight());
}

void ClipBox::returnToTrackTimeline() {
  dragArmed = false;
  const Clip clip = getClip();
  auto* row = clip.isValid() ? findRowOf(clip.getTrack()) : nullptr;
  // If the track has no row component at present, the box goes to homeStrip, provided there is
  // one.
  if (auto* strip = row != nullptr ? &row->getTimeline() : homeStrip) placeOnStrip(*strip);
}

Clip ClipBox::commitInOwnTrack(juce::int64 offset, juce::UndoManager* undoManager) {
  const Clip clip = getClip();
  auto* row = clip.isValid() ? findRowOf(clip.getTrack()) : nullptr;
  dragArmed = false;
  if (row == nullptr) return {};
  auto& strip = row->getTimeline();
  // The box returns to its strip before the start time changes, because layOutForStart does
  // nothing unless the parent is a TrackTimeline.
  strip.addAndMakeVisible(this, 0);
  const auto start = clip.getStartTime();
  // A zero offset writes nothing, so no undoable change arises. The position below is read back
  // from the clip.
  if (offset != 0) clip.setStartTime(start + offset, undoManager);
  setBounds(strip.timeToX(clip.getStartTime()), 0, getWidth(), getHeight());
  return clip;
}

Clip ClipBox::commitDrag(const juce::MouseEvent&, juce::int64 offset, juce::UndoManager* undoManager) {
  return commitInOwnTrack(offset, undoManager);
}

// ---- Audio clip boxes ----

AudioClipBox::AudioClipBox(LoquenProcessorEditor* editor, const AudioClip& clip) : ClipBox(editor) {
  monitor.setAudioClip(clip);
  monitor.addListener(this);
  // Comes after the monitor has its clip, since the base class is given none to compare the
  // argument with.
  handleAudioChanged(clip);
}

AudioClipBox::~AudioClipBox() { monitor.removeListener(this); }

juce::String AudioClipBox::fileNameOf(const juce::String& path) {
  // fromLastOccurrenceOf returns the whole text if the separator is absent, so both kinds of path
  // and a bare name work: /a/b.wav gives b.wav.
  return path.fromLastOccurrenceOf("/", false, false).fromLastOccurrenceOf("\\", false, false);
}

void AudioClipBox::updateThumbnail() {
  ClipBox::updateThumbnail();
  layOutForStart();
}

void AudioClipBox::paint(juce::Graphics& g) {
  ClipBox::paint(g);
  paintLabel(g, fileNameOf(monitor.getNode().getPath()), false);
}

void AudioClipBox::audioClipPathChanged(const AudioClip& clip) {
  if (isThisClip(clip)) repaint();
}

// Goes through the start handler because layOutForStart sets the width from the duration as well.
void AudioClipBox::audioClipDurationChanged(const AudioClip& clip) { handleStartChanged(clip); }

Clip AudioClipBox::commitDrag(const juce::MouseEvent& event, juce::int64 offset, juce::UndoManager* undoManager) {
  // The cast rejects rows of other kinds. Over such a row, or its own, the clip stays in its track
  // but still takes the time offset.
  auto* row = dynamic_cast<AudioTrackListItem*>(findTargetRow(event));
  const AudioClip clip = monitor.getNode();
  if (row == nullptr || sameNode(row->getTrack(), clip.getTrack())) return commitInOwnTrack(offset, undoManager);
  const Clip result = row->getTrack().asAudioTrack().moveAudioClip(clip, clip.getStartTime() + offset, undoManager);
  dragArmed = false;
  if (!result.isValid()) return {};
  // From here on the box stands for the clip in the target track, not for the one it was dragged
  // from.
  monitor.setClip(result);
  return result;
}

void AudioClipBox::showPopupMenu(const juce::MouseEvent& event) {
  showCommandMenu(event, {CommandIds::reload, 0, CommandIds::cut, CommandIds::copy, CommandIds::paste, 0,
                          CommandIds::deleteClips, 0, CommandIds::selectAll});
}

void AudioClipBox::getAllCommands(juce::Array<juce::CommandID>& commands) { commands.add(CommandIds::reload); }

void AudioClipBox::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  if (commandID != CommandIds::reload) return;
  if (auto* next = getNextCommandTarget()) next->getCommandInfo(commandID, result);
  // The next target supplies the command's details; the active flag is then set whatever that
  // target decided.
  result.setActive(true);
}

bool AudioClipBox::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  if (info.commandID != CommandIds::reload) return false;
  reloadSelectedClips();
  return true;
}

void AudioClipBox::reloadSelectedClips() {
  if (editor == nullptr) return;
  auto& cache = editor->getProcessor().getAudioCacheManager();
  for (const auto& clip : editor->getSelectedClips()) {
    if (clip.getKind() != Clip::kAudioClip) continue;
    // Lookup and removal happen under one lock, taken anew for each clip, so the entry cannot
    // change between the two for code using the same lock.
    const juce::ScopedLock held(cache.getLock());
    if (cache.findSourceAudio(clip.getTree()) == nullptr)
      cache.removeEntry(clip.getTree());
    else
      cache.removeEntryAndSharers(clip.getTree());
  }
}

// ---- Sentence boxes ----

UtteranceBox::UtteranceBox(LoquenProcessorEditor* editor, const Utterance& utterance) : ClipBox(editor) {
  monitor.setNode(utterance);
  monitor.addListener(this);
  handleAudioChanged(utterance);
}

UtteranceBox::~UtteranceBox() { monitor.removeListener(this); }

void UtteranceBox::paint(juce::Graphics& g) {
  ClipBox::paint(g);
  paintLabel(g, monitor.getNode().getText(), true);
}

void UtteranceBox::layOutForDuration() {
  const Utterance sentence = monitor.getNode();
  auto* strip = dynamic_cast<TrackTimeline*>(getParentComponent());
  if (sentence.isEmpty() || strip == nullptr) return;
  const int x2 = strip->timeToX(sentence.getStartTime() + sentence.getDuration());
  // The left edge stays where it is unless the end lies before it, so the width is never negative:
  // with x 300 and an end at 280 the box becomes 0 wide at 280.
  const int x1 = std::min(getX(), x2);
  setBounds(x1, getY(), x2 - x1, strip->getHeight());
}

void UtteranceBox::utteranceTextChanged(const Utterance& utterance) {
  if (isThisClip(utterance)) repaint();
}

void UtteranceBox::utteranceAnalysedDataChanged(const Utterance& utterance) {
  if (!isThisClip(utterance)) return;
  if (monitor.getNode().isEmpty()) {
    setVisible(false);
    return;
  }
  setVisible(true);
  // The start goes first, because layOutForDuration keeps the current left edge and only works out
  // the right one.
  layOutForStart();
  layOutForDuration();
}

void UtteranceBox::utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) {
  // Other kinds of curve leave the width alone.
  if (isThisClip(utterance) && kind == CurveKind::kTiming) layOutForDuration();
}

Clip UtteranceBox::commitDrag(const juce::MouseEvent& event, juce::int64 offset, juce::UndoManager* undoManager) {
  auto* row = dynamic_cast<SpeechTrackListItem*>(findTargetRow(event));
  const Utterance sentence = monitor.getNode();
  const SpeechTrack own = sentence.getTrack();
  if (row == nullptr || sameNode(row->getTrack(), own)) return commitInOwnTrack(offset, undoManager);
  const SpeechTrack target = row->getTrack().asSpeechTrack();
  if (languageOf(own) != languageOf(target)) {
    // The sentence still moves in time on its own track; mouseUp reads the flag to show the
    // message, and beginIntertrackDrag clears it for the next drag.
    languageRefused = true;
    return commitInOwnTrack(offset, undoManager);
  }
  const Utterance result = target.moveUtterance(sentence, sentence.getStartTime() + offset, undoManager);
  dragArmed = false;
  if (!result.isValid()) return {};
  monitor.setNode(result);
  // The move itself has succeeded here; the sound tells the user that the sentence came out empty.
  if (result.isEmpty()) getLookAndFeel().playAlertSound();
  return result.toClip();
}

void UtteranceBox::showPopupMenu(const juce::MouseEvent& event) {
  showCommandMenu(event, {CommandIds::resetPronunciation, 0, CommandIds::cut, CommandIds::copy, CommandIds::paste, 0,
                          CommandIds::deleteClips, 0, CommandIds::selectAll, 0, CommandIds::exportFilesPerSentence,
                          CommandIds::freezeExportName});
}

}  // namespace loquen::TrackPanelImpl
