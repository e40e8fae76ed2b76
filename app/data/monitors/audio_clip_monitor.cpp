#include "data/monitors/audio_clip_monitor.h"

#include <utility>

namespace loquen {

AudioClipListener::~AudioClipListener() = default;

AudioClipMonitor::AudioClipMonitor(AudioClipMonitor&& other) noexcept : AudioClipImplBase(), Base(std::move(other)) {
  attachAfterMove();
}

AudioClipMonitor::~AudioClipMonitor() { detachBeforeDestruction(); }

void AudioClipMonitor::setAudioClip(AudioClip clip) { assignNode(std::move(clip)); }

void AudioClipMonitor::setClip(const Clip& clip) {
  if (auto audioClip = clip.asAudioClip())
    assignNode(std::move(*audioClip));
  else
    assignNode(AudioClip());
}

void AudioClipMonitor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  const DataNode::ScopedLock held(node);
  if (isWatched(tree) && property == ids::path)
    post(&AudioClipListener::audioClipPathChanged, node);
  else if (isWatched(tree) && property == ids::duration)
    post(&AudioClipListener::audioClipDurationChanged, node);
  else
    Base::valueTreePropertyChanged(tree, property);
}

void AudioClipMonitor::clipCacheInvalidated(const Clip& clip) {
  if (isWatched(clip.getTree())) post(&ClipListener::clipAudioChanged, clip);
}

void AudioClipMonitor::clipAudioCached(const Clip& clip) {
  if (isWatched(clip.getTree())) post(&ClipListener::clipAudioChanged, clip);
}

}  // namespace loquen
