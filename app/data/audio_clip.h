#pragma once

// The handle of an imported audio clip ("AudioClip").

#include <cstdint>

#include "data/clip.h"
#include "data/clip_impl_base.h"

namespace loquen {

class AudioTrack;

namespace LoquenDataImpl {

class AudioClipImplBase : public virtual NodeAccessor {
 public:
  // "start" in ticks; 0 when absent.
  int64_t getStartTime() const;

 protected:
  AudioClipImplBase() = default;
  AudioClipImplBase(const AudioClipImplBase&) = default;
  AudioClipImplBase& operator=(const AudioClipImplBase&) = default;
  ~AudioClipImplBase() = default;
};

}  // namespace LoquenDataImpl

class AudioClip : public Clip, public LoquenDataImpl::ClipImplBase, public LoquenDataImpl::AudioClipImplBase {
 public:
  AudioClip() = default;
  // Keeps the node only when it is an "AudioClip".
  explicit AudioClip(DataNode node);

  // The audio track that holds the clip; empty on a speech track or without
  // a processor.
  AudioTrack getAudioTrack() const;
  Clip toClip() const { return static_cast<const Clip&>(*this); }

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
