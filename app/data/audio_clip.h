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
  // The latest end of any clip: one hour.
  static constexpr int64_t kProjectLengthLimit = 97'200'000'000;

  // "start" in ticks; 0 when absent.
  int64_t getStartTime() const;
  juce::String getPath() const;  // "path"
  // The path as shown: "./name" for a file in the project file's folder, a
  // relative path below it, else the full path.
  juce::String getDisplayPath() const;
  // The length of the cached audio when there is some, else "duration".
  int64_t getDuration() const;
  // "duration" not positive, or no node.
  bool isEmpty() const;
  // Stores the start (clamped to [0, one hour less the length]) and moves
  // the clip among its siblings so that starts stay in order.
  void setStartTime(int64_t start, juce::UndoManager* undoManager) const;
  // setStartTime, then, when the loaded file's length differs from the
  // stored "duration", corrects "duration" of every clip of that file.
  void setStartAndSyncDuration(int64_t start, juce::UndoManager* undoManager) const;
  // Takes over a portable clip's content, keeping this clip's start.
  void assignFrom(const juce::ValueTree& source, juce::UndoManager* undoManager) const;
  // A detached copy with "track_name".
  juce::ValueTree createPortableTree() const;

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
  using LoquenDataImpl::AudioClipImplBase::createPortableTree;
  using LoquenDataImpl::AudioClipImplBase::getDuration;
  using LoquenDataImpl::AudioClipImplBase::getStartTime;
  using LoquenDataImpl::AudioClipImplBase::isEmpty;
  using LoquenDataImpl::ClipImplBase::getAudio;
  using LoquenDataImpl::ClipImplBase::getComment;
  using LoquenDataImpl::ClipImplBase::getStartText;
  using LoquenDataImpl::ClipImplBase::isDisabled;
  using LoquenDataImpl::AudioClipImplBase::setStartTime;
  using LoquenDataImpl::ClipImplBase::setComment;
  using LoquenDataImpl::ClipImplBase::setDisabled;
  Clip toClip() const { return static_cast<const Clip&>(*this); }

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
