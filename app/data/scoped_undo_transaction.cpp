#include "data/scoped_undo_transaction.h"

#include <limits>

namespace loquen::LoquenProcessorImpl {

ScopedUndoTransaction::ScopedUndoTransaction(juce::UndoManager* manager, const juce::String& name,
                                             SelectionHost* host)
    : undoManager(manager), editor(host) {
  if (undoManager == nullptr) return;
  undoManager->beginNewTransaction(name);
  if (editor == nullptr) return;
  const PluginData project = editor->getPluginData();
  DataNode::ScopedLock lock(project.getLock());
  const std::vector<Clip> clips = editor->getSelectedClips();
  if (clips.empty()) {
    const Track track = editor->getSelectedTrack();
    if (track.isValid()) undoManager->perform(new SelectTrackAction(editor, track));
  } else {
    undoManager->perform(new SelectClipsAction(editor, clips));
  }
}

ScopedUndoTransaction::SelectTrackCommonAction::SelectTrackCommonAction(SelectionHost* host, const Track& track)
    : editor(host) {
  if (host == nullptr) return;
  const PluginData project = host->getPluginData();
  DataNode::ScopedLock lock(project.getLock());
  if (track.isValid()) trackIndex = project.indexOfTrack(track);
}

void ScopedUndoTransaction::SelectTrackCommonAction::restoreSelection() {
  SelectionHost* host = editor.get();
  if (host == nullptr) return;
  const PluginData project = host->getPluginData();
  DataNode::ScopedLock lock(project.getLock());
  const bool inRange = trackIndex >= 0 && trackIndex <= std::numeric_limits<int>::max();
  host->setSelectedTrack(inRange ? project.getTrack(static_cast<int>(trackIndex)) : Track());
}

ScopedUndoTransaction::SelectClipsCommonAction::SelectClipsCommonAction(SelectionHost* host,
                                                                       const std::vector<Clip>& clips)
    : editor(host) {
  if (host == nullptr || clips.empty()) return;
  const PluginData project = host->getPluginData();
  DataNode::ScopedLock lock(project.getLock());
  for (const Clip& clip : clips) {
    if (!clip.isValid()) continue;
    const Track track = clip.getTrack();
    if (!track.isValid()) continue;
    positions.emplace_back(project.indexOfTrack(track), track.indexOfClip(clip));
  }
}

void ScopedUndoTransaction::SelectClipsCommonAction::restoreSelection() {
  SelectionHost* host = editor.get();
  if (host == nullptr) return;
  const PluginData project = host->getPluginData();
  DataNode::ScopedLock lock(project.getLock());
  std::vector<Clip> clips;
  constexpr int64_t kMaxIndex = std::numeric_limits<int>::max();
  for (const auto& [trackIndex, clipIndex] : positions) {
    if (trackIndex < 0 || trackIndex > kMaxIndex || clipIndex < 0 || clipIndex > kMaxIndex) continue;
    const Track track = project.getTrack(static_cast<int>(trackIndex));
    if (!track.isValid()) continue;
    Clip clip = track.getClip(static_cast<int>(clipIndex));
    if (clip.isValid()) clips.push_back(std::move(clip));
  }
  if (!clips.empty()) host->setSelectedClips(clips);
}

}  // namespace loquen::LoquenProcessorImpl
