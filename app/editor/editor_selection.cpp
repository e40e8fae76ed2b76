// The editor's selection: a list of clips (the first is the current one)
// or one explicitly selected empty track. Changing it re-targets the data
// monitors, tells the selection listeners and loads the first sentence into
// the sentence player; the data listeners repair it when clips or tracks go.

#include <algorithm>

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "editor/style_waypoint_selection_listener.h"
#include "processor/loquen_processor.h"

namespace loquen {

PluginData LoquenProcessorEditor::getPluginData() const { return loquenProcessor.getPluginData(); }

// Returns a copy made under the project lock, so the caller can walk it without holding that lock.
std::vector<Clip> LoquenProcessorEditor::getSelectedClips() const {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  return selectedClips;
}

// An explicitly selected track wins; otherwise the answer is derived from the clips. Clips on
// tracks A, A and B give an invalid Track, because no single track covers them.
Track LoquenProcessorEditor::getSelectedTrack() const {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  if (selectedTrack.isValid()) return selectedTrack;
  if (selectedClips.empty()) return {};
  const Track first = selectedClips.front().getTrack();
  for (const Clip& clip : selectedClips)
    if (clip.getTrack() != first) return {};
  return first;
}

Clip LoquenProcessorEditor::getFirstSelectedClip() const {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  return selectedClips.empty() ? Clip() : selectedClips.front();
}

// An empty selection also answers true, since all_of holds for an empty range. Callers that need
// at least one sentence must test for that themselves.
bool LoquenProcessorEditor::areAllSelectedClipsSentences() const {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  return std::all_of(selectedClips.begin(), selectedClips.end(),
                     [](const Clip& clip) { return clip.getKind() == Clip::kUtterance; });
}

// selectedClips keeps the order it was given, with the current clip first. This walks tracks and
// then clips instead, so a selection of {c3, c1} on one track comes back as {c1, c3}. Selected
// clips that are no longer in the project are not met and drop out.
std::vector<Clip> LoquenProcessorEditor::getSelectedClipsInProjectOrder() const {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  std::vector<Clip> ordered;
  if (!root.isValid()) return ordered;
  for (int t = 0; t < root.getNumTracks(); ++t) {
    const Track track = root.getTrack(t);
    for (int c = 0; c < track.getNumClips(); ++c) {
      const Clip clip = track.getClip(c);
      if (std::find(selectedClips.begin(), selectedClips.end(), clip) != selectedClips.end()) ordered.push_back(clip);
    }
  }
  return ordered;
}

void LoquenProcessorEditor::setSelectedClip(const Clip& clip) {
  Clip copy;
  {
    // The inner scope releases the node's lock before setSelectedClips() takes the project lock.
    const DataNode::ScopedLock held(clip);
    copy = clip;
  }
  setSelectedClips({copy});
}

// Works in a fixed order: drop the track monitors, drop an explicit track, empty or replace the
// clips, re-target the monitors, tell the listeners, then update the player. The project lock is
// held throughout, listener calls included; it is a re-entrant juce::CriticalSection, so methods
// called from here on the same thread may take it again.
void LoquenProcessorEditor::setSelectedClips(const std::vector<Clip>& clips) {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  // Order counts: {a, b} to {b, a} is a change, because the current clip differs. With an explicit
  // track selected even an empty list must go on, since it has to clear that track.
  if (!selectedTrack.isValid() && clips == selectedClips) return;

  detachTrackMonitors();

  // A track and clips are not selected together, so the track is cleared, and its listeners told,
  // before any clip is set.
  if (selectedTrack.isValid()) {
    selectedTrack = {};
    clearClipMonitors();
    selectionListeners.call([](SelectionListener& l) { l.selectedTrackChanged({}); });
  }

  if (clips.empty()) {
    // Clip listeners and the player hear of an empty list only if there were clips to lose.
    if (!selectedClips.empty()) {
      selectedClips.clear();
      clearClipMonitors();
      selectionListeners.call([](SelectionListener& l) { l.selectedClipsChanged({}); });
      postSentencePlayerReset(true);
    }
    return;
  }

  // Remembered so that the last step can tell whether the current clip changed. Going from {a} to
  // {a, b} keeps the same first tree and leaves playback alone.
  const juce::ValueTree previousFirst = selectedClips.empty() ? juce::ValueTree() : selectedClips.front().getTree();
  selectedClips.clear();
  clearClipMonitors();
  selectedClips = clips;

  // Only the current clip is monitored. The monitor of the other kind keeps the empty node that
  // clearClipMonitors() gave it.
  const Clip& first = selectedClips.front();
  if (const auto sentence = first.asUtterance())
    utteranceMonitor.setNode(*sentence);
  else if (const auto audioClip = first.asAudioClip())
    audioClipMonitor.setNode(*audioClip);

  for (const Clip& clip : selectedClips) watchTrackOf(clip);

  // This must follow the assignment of selectedClips, which selectStyleWaypoint() checks against.
  // It refuses a selection of several clips, so a waypoint is picked only for a single sentence.
  if (const auto sentence = first.asUtterance(); sentence && sentence->getNumStyleWaypoints() > 0)
    selectStyleWaypoint(sentence->getStyleWaypoint(0));

  const std::vector<Clip> notified = selectedClips;
  selectionListeners.call([&notified](SelectionListener& l) { l.selectedClipsChanged(notified); });

  if (first.getTree() != previousFirst) {
    getSentencePlayer().stop();
    // The stop takes effect at once, while the load is posted and runs later. An audio clip as the
    // current one only stops the player.
    if (const auto sentence = first.asUtterance()) postSentencePlayerLoad(*sentence);
  }
}

// Turns a track into the selection it stands for: the current clip if it lies on the track, else
// the track's first clip, and the track itself only when it has no clips. An invalid track clears
// the selection.
void LoquenProcessorEditor::setSelectedTrack(const Track& track) {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  if (track.isValid() && track == selectedTrack) return;

  // A track holding the current clip keeps that clip alone selected. This
  // runs before the monitors are dropped: when the clip is already the whole
  // selection nothing changes, and its monitors must stay.
  if (track.isValid() && !selectedClips.empty() && selectedClips.front().getTrack() == track) {
    setSelectedClip(selectedClips.front());
    return;
  }

  detachTrackMonitors();

  if (!track.isValid()) {
    if (!selectedClips.empty()) {
      selectedClips.clear();
      clearClipMonitors();
      selectionListeners.call([](SelectionListener& l) { l.selectedClipsChanged({}); });
      // Passing false skips the stop and keeps the play range, unlike emptying the list through
      // setSelectedClips().
      postSentencePlayerReset(false);
    }
    if (selectedTrack.isValid()) {
      selectedTrack = {};
      selectionListeners.call([](SelectionListener& l) { l.selectedTrackChanged({}); });
    }
    return;
  }

  // A selection consisting of just this first clip was handled above, so setSelectedClips() cannot
  // return early here and leave the track without the monitor dropped a few lines earlier.
  if (track.getNumClips() > 0) {
    setSelectedClip(track.getClip(0));
    return;
  }

  if (!selectedClips.empty()) {
    selectedClips.clear();
    clearClipMonitors();
    selectionListeners.call([](SelectionListener& l) { l.selectedClipsChanged({}); });
  }
  selectedTrack = track;
  // The empty track is watched too, so the editor hears of changes to it although no clip is
  // selected.
  watchTrack(track);
  const Track notified = selectedTrack;
  selectionListeners.call([&notified](SelectionListener& l) { l.selectedTrackChanged(notified); });
}

// Accepts a waypoint only if it belongs to the one selected sentence. True means it passed these
// checks, even when no panel was there to show it.
bool LoquenProcessorEditor::selectStyleWaypoint(const StyleWaypoint& waypoint) {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  if (!waypoint.isValid() || selectedClips.size() != 1) return false;
  const auto sentence = selectedClips.front().asUtterance();
  if (!sentence || waypoint.getUtterance() != *sentence) return false;
  if (utteranceEditorPanel != nullptr) utteranceEditorPanel->selectStyleWaypoint(waypoint);
  // The parameter panel is told only if its current type implements the listener interface.
  if (auto* listener = dynamic_cast<UtteranceEditorImpl::StyleWaypointSelectionListener*>(parameterPanel.get()))
    listener->selectedStyleWaypointChanged(waypoint);
  return true;
}

// Clearing first makes the listeners and monitors let go of the old selection before the first
// track is resolved to its first clip, or to itself if empty.
void LoquenProcessorEditor::selectAfterProjectChange() {
  setSelectedClips({});
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  if (root.getNumTracks() > 0) setSelectedTrack(root.getTrack(0));
}

// ---- Asynchronous setters ----

namespace {

// The null test covers two cases: the component was deleted before the message ran, or it is not
// an editor. Either way the change is dropped.
template <class Apply>
void postToEditor(juce::Component* component, Apply apply) {
  juce::Component::SafePointer<juce::Component> weak(component);
  juce::MessageManager::callAsync([weak, apply = std::move(apply)]() {
    if (auto* editor = dynamic_cast<LoquenProcessorEditor*>(weak.getComponent())) apply(*editor);
  });
}

}  // namespace

void LoquenProcessorEditor::setSelectedClipsAsync(juce::Component* component, std::vector<Clip> clips) {
  postToEditor(component, [clips = std::move(clips)](LoquenProcessorEditor& editor) { editor.setSelectedClips(clips); });
}

void LoquenProcessorEditor::setSelectedClipAsync(juce::Component* component, Clip clip) {
  postToEditor(component, [clip = std::move(clip)](LoquenProcessorEditor& editor) { editor.setSelectedClip(clip); });
}

void LoquenProcessorEditor::setSelectedTrackAsync(juce::Component* component, Track track) {
  postToEditor(component, [track = std::move(track)](LoquenProcessorEditor& editor) { editor.setSelectedTrack(track); });
}

// ---- Monitors ----

void LoquenProcessorEditor::detachTrackMonitors() {
  // The monitors are destroyed by the clear, so the editor unregisters first. The cast picks the
  // listener base that watchTrack() registered.
  for (auto& monitor : audioTrackMonitors) monitor->removeListener(static_cast<AudioTrackListener*>(this));
  audioTrackMonitors.clear();
  for (auto& monitor : speechTrackMonitors) monitor->removeListener(static_cast<SpeechTrackListener*>(this));
  speechTrackMonitors.clear();
}

void LoquenProcessorEditor::watchTrackOf(const Clip& clip) { watchTrack(clip.getTrack()); }

// Keeps at most one monitor per track by comparing trees: three selected clips on one track give
// one monitor, so a removal there is not reported three times. Tracks of other kinds get none.
void LoquenProcessorEditor::watchTrack(const Track& track) {
  if (track.getKind() == Track::kSpeech) {
    for (const auto& monitor : speechTrackMonitors)
      if (monitor->getNode().getTree() == track.getTree()) return;
    auto monitor = std::make_unique<SpeechTrackMonitor>();
    monitor->setNode(track.asSpeechTrack());
    monitor->addListener(static_cast<SpeechTrackListener*>(this));
    speechTrackMonitors.push_back(std::move(monitor));
  } else if (track.getKind() == Track::kAudio) {
    for (const auto& monitor : audioTrackMonitors)
      if (monitor->getNode().getTree() == track.getTree()) return;
    auto monitor = std::make_unique<AudioTrackMonitor>();
    monitor->setNode(track.asAudioTrack());
    monitor->addListener(static_cast<AudioTrackListener*>(this));
    audioTrackMonitors.push_back(std::move(monitor));
  }
}

// Empty nodes detach the monitors without destroying them, so a later setNode() can reuse them.
void LoquenProcessorEditor::clearClipMonitors() {
  utteranceMonitor.setNode(Utterance());
  audioClipMonitor.setNode(AudioClip());
}

// ---- Sentence player ----

void LoquenProcessorEditor::postSentencePlayerLoad(const Utterance& utterance) {
  juce::Component::SafePointer<LoquenProcessorEditor> editor(this);
  // Posted calls run in order, so after two quick selection changes the later sentence is the one
  // that stays loaded.
  juce::MessageManager::callAsync([editor, utterance]() {
    if (editor == nullptr) return;
    EditorProcessors& players = editor->getPlayers();
    players.sentenceProcessor.setUtterance(utterance);
    // A negative length is raised to 0, which keeps the loop range from ending before it starts.
    const juce::int64 length =
        std::max<juce::int64>(0, editor->getProcessor().getUtteranceLengthInSamples(utterance.getTree()));
    players.sentencePlayer.setLoopRange({0, length});
    players.sentencePlayer.setPositionInSeconds(0.0);
  });
}

void LoquenProcessorEditor::postSentencePlayerReset(bool fromClipList) {
  juce::Component::SafePointer<LoquenProcessorEditor> editor(this);
  juce::MessageManager::callAsync([editor, fromClipList]() {
    if (editor == nullptr) return;
    EditorProcessors& players = editor->getPlayers();
    players.sentenceProcessor.setUtterance(Utterance());
    // Set when setSelectedClips() emptied the list; setSelectedTrack() passes false and skips
    // these two steps.
    if (fromClipList) {
      players.sentencePlayer.stop();
      players.sentencePlayer.clearPlayRange();
    }
    players.sentencePlayer.clearLoopRange();
    players.sentencePlayer.setPositionInSeconds(0.0);
  });
}

// ---- Selection repair ----

void LoquenProcessorEditor::keepAttachedSelectedClips() {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  // An explicitly selected track stays selected: it has no clips to lose.
  if (selectedClips.empty()) return;
  std::vector<Clip> kept;
  for (const Clip& clip : selectedClips)
    if (clip.getTree().getParent().isValid()) kept.push_back(clip);
  // If no clip was lost the lists are equal and this returns at once. If {a, b, c} loses a, then b
  // becomes the current clip and is loaded into the player.
  setSelectedClips(kept);
}

void LoquenProcessorEditor::utteranceRemoved(const SpeechTrack&, int64_t) { keepAttachedSelectedClips(); }

void LoquenProcessorEditor::audioClipRemoved(const AudioTrack&, int64_t) { keepAttachedSelectedClips(); }

void LoquenProcessorEditor::trackRemoved(const PluginData&, int64_t formerIndex) {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  std::vector<Clip> kept;
  // A clip of the removed track can still have that track as its parent, so the parent test alone
  // is not enough and isInProject() is asked too.
  for (const Clip& clip : selectedClips)
    if (clip.getTree().getParent().isValid() && clip.isInProject()) kept.push_back(clip);
  if (!kept.empty()) {
    setSelectedClips(kept);
    return;
  }
  const int count = root.getNumTracks();
  if (count == 0) {
    setSelectedTrack({});
    return;
  }
  // The track that moved into the gap is taken, or the last one if the gap was at the end. With
  // two tracks left, former index 0 gives 0 and former index 2 gives 1.
  const Track next = root.getTrack(static_cast<int>(std::min<int64_t>(formerIndex, count - 1)));
  // A neighbour that is not a speech track is not selected; the invalid Track clears the selection
  // instead.
  setSelectedTrack(next.getKind() == Track::kSpeech ? next : Track());
}

void LoquenProcessorEditor::trackAdded(const PluginData&, const Track& track) {
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  // An existing selection is left alone; only an editor with nothing selected moves to the new
  // track.
  if (selectedClips.empty() && !selectedTrack.isValid()) setSelectedTrack(track);
}

void LoquenProcessorEditor::pluginDataReplaced(const PluginData&) {
  {
    const PluginData root = getPluginData();
    const DataNode::ScopedLock held(root);
    if (root.getNumTracks() > 0) setSelectedTrack(root.getTrack(0));
  }
  if (utteranceListPanel != nullptr) {
    utteranceListPanel->rebuildRows();
    utteranceListPanel->updateContent();
  }
  if (trackPanel != nullptr) trackPanel->updateTrackList();
}

void LoquenProcessorEditor::utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) {
  if (kind != CurveKind::kTiming || getFirstSelectedClip() != utterance) return;
  NestedAudioProcessorPlayer& player = getSentencePlayer();
  // Must be read before setLoopRange() replaces the range, because the old end decides where the
  // position goes.
  const auto remembered = player.getActiveRange();
  const juce::int64 length = std::max<juce::int64>(0, loquenProcessor.getUtteranceLengthInSamples(utterance.getTree()));
  player.setLoopRange({0, length});
  if (const auto position = player.getPosition()) {
    if (const auto samples = position->getTimeInSamples()) {
      // With an old end of 48000 and a new length of 40000, position 20000 stays and 44000 is
      // pulled back to 40000. A position at or past the old end moves to the new end, so a player
      // that had finished stays finished when the sentence grows.
      if (remembered && *samples < remembered->getEnd())
        player.setPositionInSamples(juce::jlimit<juce::int64>(0, length, *samples));
      else
        player.setPositionInSamples(length);
    }
  }
  if (auto* commands = getCommandManager()) commands->commandStatusChanged();
}

void LoquenProcessorEditor::utteranceAnalysedDataChanged(const Utterance& utterance) {
  if (getFirstSelectedClip() != utterance) return;
  // Without analysed data the loop range is dropped and the position returns to the start.
  // Otherwise only the command states are refreshed.
  if (utterance.getAnalysedData().isEmpty()) {
    getSentencePlayer().clearLoopRange();
    getSentencePlayer().setPositionInSamples(0);
  }
  if (auto* commands = getCommandManager()) commands->commandStatusChanged();
}

}  // namespace loquen
