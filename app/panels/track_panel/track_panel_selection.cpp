// The track panel's time selection (the mix player's loop range), the play
// position, "Delete" of the selected clips, and the panel's commands.

#include "data/audio_track.h"
#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/timeline_cursor.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"
#include "panels/track_panel/track_timeline_ruler.h"
#include "processor/loquen_processor.h"

#include <cmath>

namespace loquen {

namespace {

// Goes through double and rounds down, so a tick between two samples gives the earlier one: ticks
// worth half a second at a rate of 48000 give 24000.
juce::int64 ticksToSamplesFloor(juce::int64 ticks, double rate) {
  return static_cast<juce::int64>(std::floor(static_cast<double>(ticks) * rate / static_cast<double>(kTicksPerSecond)));
}

bool sameNode(const DataNode& a, const DataNode& b) { return a.getTree() == b.getTree(); }

}  // namespace

juce::int64 TrackPanel::getTimeSelectionEndTime() const { return processor.getProjectLength(); }

// Rounds to the nearest tick, a half going up. Zero is also the answer when the position info
// carries no time.
juce::int64 TrackPanel::getPlayPositionTicks() const {
  const auto info = processor.getPositionInfo();
  if (const auto seconds = info.getTimeInSeconds())
    return static_cast<juce::int64>(std::floor(*seconds * static_cast<double>(kTicksPerSecond) + 0.5));
  return 0;
}

void TrackPanel::setPlayPositionInSeconds(double seconds) {
  if (mixPlayer != nullptr) mixPlayer->setPositionInSeconds(seconds);
}

bool TrackPanel::isTimeSelectionToolActive() const { return editor->isTimeSelectionToolActive(); }

void TrackPanel::setTimeSelection(juce::Range<int64_t> range, bool keepPlayPosition) {
  if (range.getStart() == range.getEnd()) {
    clearTimeSelection();
    return;
  }
  // The start is held at zero or above, and the end between the start and the project length. With
  // a length of 1000, 900 to 1500 becomes 900 to 1000, while 1200 to 1500 gives 1200 for both and
  // so ends as a cleared selection.
  const auto s = std::max<int64_t>(0, range.getStart());
  const auto e = std::max(s, std::min(std::max<int64_t>(0, processor.getProjectLength()), range.getEnd()));
  const double rate = processor.getPlaybackSampleRate();
  // The negated test catches a NaN rate too. Without a positive rate the range can't be turned
  // into samples for the player.
  if (s == e || !(rate > 0.0)) {
    clearTimeSelection();
    return;
  }
  timeSelection = juce::Range<int64_t>(s, e);
  if (mixPlayer != nullptr) {
    const auto first = ticksToSamplesFloor(s, rate);
    mixPlayer->setPlayRange({first, std::max(first, ticksToSamplesFloor(e, rate))}, keepPlayPosition);
  }
  selectionRedraw();
}

void TrackPanel::clearTimeSelection() {
  if (!timeSelection) return;
  timeSelection.reset();
  if (mixPlayer != nullptr) mixPlayer->clearPlayRange();
  selectionRedraw();
}

// Has to run after timeSelection has changed, because the redrawn parts read it back: each row's
// strip paints its own piece of the band in TrackTimeline::paint.
void TrackPanel::selectionRedraw() {
  rulerViewport->getRuler().updateSelectionHandles();
  rulerViewport->getRuler().repaint();
  repaint();
  for (auto* row : listBox->getRowComponents()) row->getTimeline().repaint();
  layer->updateEdgeBars();
  layer->repaint();
  cursor->repaint();
}

void TrackPanel::endTimeChanged() {
  if (!timeSelection) return;
  const auto s = std::max<int64_t>(0, timeSelection->getStart());
  const auto e = std::max(s, std::min(std::max<int64_t>(0, processor.getProjectLength()), timeSelection->getEnd()));
  // An unchanged range returns here, so the player isn't given it again. With a selection of 200
  // to 800, a project cut to 500 leaves 200 to 500, and one cut to 100 gives 200 to 200, which
  // clears it.
  if (juce::Range<int64_t>(s, e) == *timeSelection) return;
  if (s == e)
    clearTimeSelection();
  else
    setTimeSelection({s, e}, true);
}

bool TrackPanel::deleteSelectedClips() {
  // A copy, since the selection changes below while the old one is still needed for the removal.
  const std::vector<Clip> selected = editor->getSelectedClips();
  if (selected.empty()) return false;
  const auto isSelected = [&](const Clip& clip) {
    return std::any_of(selected.begin(), selected.end(), [&](const Clip& c) { return sameNode(c, clip); });
  };
  std::optional<Clip> next;
  std::vector<juce::ValueTree> examined;
  bool hasAudio = false;
  for (const auto& clip : selected) {
    hasAudio = hasAudio || clip.asAudioClip().has_value();
    // The loop must reach the last clip even after a neighbour is found, because hasAudio picks
    // the name of the edit.
    if (next) continue;
    const auto track = clip.getTrack();
    // One scan covers a whole track, so a track without a clip left over isn't scanned again for
    // its other selected clips.
    if (std::find(examined.begin(), examined.end(), track.getTree()) != examined.end()) continue;
    examined.push_back(track.getTree());
    const int i = track.indexOfClip(clip);
    // Later clips are tried first, then earlier ones. Among A, B, C, D with B and C selected, D is
    // chosen; with C and D selected, B.
    for (int k = i + 1; k < track.getNumClips() && !next; ++k)
      if (!isSelected(track.getClip(k))) next = track.getClip(k);
    for (int k = i - 1; k >= 0 && !next; --k)
      if (!isSelected(track.getClip(k))) next = track.getClip(k);
  }
  // The neighbour is found and selected before the removal, while the track still holds the
  // selected clips and their indices are valid.
  if (next)
    editor->setSelectedClip(*next);
  else
    editor->setSelectedClips({});
  {
    auto edit = editor->beginEdit(hasAudio ? "Delete Clip" : "Delete Sentence");
    auto* undo = &editor->getUndoManager();
    for (const auto& clip : selected) {
      const auto track = clip.getTrack();
      if (clip.asUtterance()) {
        if (const auto speech = track.asSpeechTrack(); speech.getTree().isValid()) speech.removeUtterance(clip, undo);
      } else if (clip.asAudioClip()) {
        if (const auto audio = track.asAudioTrack(); audio.getTree().isValid()) audio.removeAudioClip(clip, undo);
      }
    }
  }
  return true;
}

juce::ApplicationCommandTarget* TrackPanel::getNextCommandTarget() { return findFirstTargetParentComponent(); }

void TrackPanel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::deleteClips, CommandIds::zoomInHorizontal, CommandIds::zoomOutHorizontal});
}

namespace {
bool zoomSliderUsable(const LoquenScaleSlider& slider) {
  return slider.isEnabled() && slider.isVisible() && (slider.getParentComponent() == nullptr || slider.getParentComponent()->isShowing());
}
}  // namespace

void TrackPanel::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  // The next target fills the info first; the active flag is set last so that this panel's answer
  // stands.
  if (auto* next = getNextCommandTarget()) next->getCommandInfo(commandID, result);
  bool enabled = false;
  if (commandID == CommandIds::deleteClips) enabled = !getSelectedClipsOfEditor().empty();
  if (commandID == CommandIds::zoomInHorizontal || commandID == CommandIds::zoomOutHorizontal)
    enabled = zoomSliderUsable(getZoomSlider());
  result.setActive(enabled);
}

bool TrackPanel::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  if (info.commandID == CommandIds::deleteClips) return deleteSelectedClips();
  if (info.commandID == CommandIds::zoomInHorizontal || info.commandID == CommandIds::zoomOutHorizontal) {
    if (!zoomSliderUsable(getZoomSlider())) return false;
    getZoomSlider().stepZoom(info.commandID == CommandIds::zoomInHorizontal);
    return true;
  }
  return false;
}

}  // namespace loquen
