#include "data/monitors/speech_track_monitor.h"

namespace loquen {

SpeechTrackListener::~SpeechTrackListener() = default;

void SpeechTrackMonitor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  const DataNode::ScopedLock held(node);
  if (isWatched(tree)) {
    LoquenDataImpl::postTrackPropertyChange([this](auto... args) { post(args...); }, node, property);
    return;
  }
  if (tree.getType() != ids::Voice || !isWatched(tree.getParent())) return;
  if (property == ids::name || property == ids::version)
    post(&SpeechTrackListener::speechTrackVoiceChanged, node);
  else if (property == ids::vocoder || property == ids::vocoder_version)
    post(&SpeechTrackListener::speechTrackVocoderChanged, node);
}

void SpeechTrackMonitor::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) {
  const DataNode::ScopedLock held(node);
  auto* processor = node.getProcessor();
  if (!node.getTree().isValid() || processor == nullptr) return;
  if (isWatched(parent) && child.getType() == ids::Voice) {
    post(&SpeechTrackListener::speechTrackVoiceChanged, node);
  } else if (isOwnClips(parent)) {
    const Clip clip = Clip::fromUtteranceTree(processor, child, &processor->getProjectLock());
    if (clip.isValid()) post(&SpeechTrackListener::utteranceAdded, node, clip);
  }
}

void SpeechTrackMonitor::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) {
  const DataNode::ScopedLock held(node);
  if (isWatched(parent) && child.getType() == ids::Voice)
    post(&SpeechTrackListener::speechTrackVoiceChanged, node);
  else if (isOwnClips(parent) && child.getType() == ids::Utterance)
    post(&SpeechTrackListener::utteranceRemoved, node, index);
}

void SpeechTrackMonitor::valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) {
  const DataNode::ScopedLock held(node);
  if (isOwnClips(parent) && parent.getChild(newIndex).getType() == ids::Utterance)
    post(&SpeechTrackListener::utterancesReordered, node, oldIndex, newIndex);
}

}  // namespace loquen
