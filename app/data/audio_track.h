#pragma once

// The handle of an audio track ("AudioTrack").

#include "data/audio_clip.h"
#include "data/track.h"
#include "data/track_impl_base.h"

namespace loquen {


namespace LoquenDataImpl {

class AudioTrackImplBase : public virtual NodeAccessor {
 protected:
  AudioTrackImplBase() = default;
  AudioTrackImplBase(const AudioTrackImplBase&) = default;
  AudioTrackImplBase& operator=(const AudioTrackImplBase&) = default;
  ~AudioTrackImplBase() = default;
};

}  // namespace LoquenDataImpl

class AudioTrack : public Track,
                   public LoquenDataImpl::TrackImplBase,
                   public LoquenDataImpl::AudioTrackImplBase {
 public:
  AudioTrack() = default;
  // Keeps the node only when it is an "AudioTrack".
  explicit AudioTrack(DataNode node);
  static AudioTrack fromTrack(const Track& track) { return AudioTrack(track); }

  using LoquenDataImpl::TrackImplBase::getName;
  using LoquenDataImpl::TrackImplBase::getNumClips;
  using LoquenDataImpl::TrackImplBase::getPan;
  using LoquenDataImpl::TrackImplBase::getPluginData;
  using LoquenDataImpl::TrackImplBase::getVolume;
  using LoquenDataImpl::TrackImplBase::indexOfClip;
  using LoquenDataImpl::TrackImplBase::isMuted;
  using LoquenDataImpl::TrackImplBase::isSoloed;
  // The audio clip at `index`; empty out of range.
  AudioClip getAudioClip(int index) const;

  // Decodes the file through the clip cache and places a new clip at `time`;
  // empty when the file gives no audio (the project is left unchanged).
  Clip addAudioFile(const juce::String& path, int64_t time, juce::UndoManager* um) const;
  // Places a detached "AudioClip" tree in start order.
  Clip addAudioClip(int64_t time, juce::ValueTree clipTree, juce::UndoManager* um) const;
  // A copy of a portable clip without its "start" and "track_name".
  Clip pasteAudioClip(const juce::ValueTree& clipTree, int64_t time, juce::UndoManager* um) const;
  // Keeps the node and its decoded audio across tracks.
  Clip moveAudioClip(const AudioClip& clip, int64_t time, juce::UndoManager* um) const;
  void removeAudioClip(const DataNode& clip, juce::UndoManager* um) const;

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
