#pragma once

// Watches one imported audio clip and reports, as AudioClipListener calls on
// the message thread, its clip properties, its audio in the processor's
// cache, the track that holds it, and its "path" and "duration". Every call
// carries a copy of the clip handle taken when it was posted, so the monitor
// may be moved with calls pending.

#include "data/audio_clip.h"
#include "data/monitors/clip_monitor.h"

namespace loquen {

class AudioClipListener : public ClipListener {
 public:
  ~AudioClipListener() override = 0;
  virtual void audioClipPathChanged(const AudioClip&) {}
  virtual void audioClipDurationChanged(const AudioClip&) {}
};

class AudioClipMonitor : public LoquenDataImpl::AudioClipImplBase,
                         public LoquenDataImpl::ClipMonitorImpl<AudioClipMonitor, AudioClip, AudioClipListener> {
  using Base = LoquenDataImpl::ClipMonitorImpl<AudioClipMonitor, AudioClip, AudioClipListener>;

 public:
  AudioClipMonitor() = default;
  AudioClipMonitor(AudioClipMonitor&& other) noexcept;
  ~AudioClipMonitor() override;

  using LoquenDataImpl::AudioClipImplBase::createPortableTree;
  using LoquenDataImpl::AudioClipImplBase::getDuration;
  using LoquenDataImpl::AudioClipImplBase::getStartTime;
  using LoquenDataImpl::AudioClipImplBase::isEmpty;
  using LoquenDataImpl::ClipImplBase::getAudio;
  using LoquenDataImpl::ClipImplBase::getComment;
  using LoquenDataImpl::ClipImplBase::getStartText;
  using LoquenDataImpl::ClipImplBase::isDisabled;
  using Base::accessedNode;

  // Watches the clip (detaching and attaching again also for the same one).
  void setAudioClip(AudioClip clip);
  // Watches the clip when it is an audio clip, otherwise nothing.
  void setClip(const Clip& clip);

  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

  void clipCacheInvalidated(const Clip& clip) override;
  void clipAudioCached(const Clip& clip) override;
};

}  // namespace loquen
