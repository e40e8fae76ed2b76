#include "data/monitors/audio_track_monitor.h"

namespace loquen {

AudioTrackListener::~AudioTrackListener() = default;

void AudioTrackMonitor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  const DataNode::ScopedLock held(node);
  if (isWatched(tree))
    LoquenDataImpl::postTrackPropertyChange([this](auto... args) { post(args...); }, node, property);
}

void AudioTrackMonitor::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) {
  const DataNode::ScopedLock held(node);
  auto* processor = node.getProcessor();
  if (!node.getTree().isValid() || processor == nullptr || !isOwnClips(parent)) return;
  const Clip clip = Clip::fromAudioClipTree(processor, child, &processor->getProjectLock());
  if (clip.isValid()) post(&AudioTrackListener::audioClipAdded, node, clip);
}

void AudioTrackMonitor::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) {
  const DataNode::ScopedLock held(node);
  if (isOwnClips(parent) && child.getType() == ids::AudioClip) post(&AudioTrackListener::audioClipRemoved, node, index);
}

void AudioTrackMonitor::valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) {
  const DataNode::ScopedLock held(node);
  if (isOwnClips(parent) && parent.getChild(newIndex).getType() == ids::AudioClip)
    post(&AudioTrackListener::audioClipsReordered, node, oldIndex, newIndex);
}

}  // namespace loquen
