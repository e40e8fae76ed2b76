#pragma once

// Accessors shared by both clip kinds: the user's properties and the clip's
// cached audio. Each enters the node's lock for its own call.

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>

#include "data/clip_audio_cache.h"
#include "data/node_accessor.h"

namespace loquen::LoquenDataImpl {

class ClipImplBase : public virtual NodeAccessor {
 public:
  // A shared snapshot of a clip's cached audio.
  using AudioBuffer = ClipAudioBuffer;

  // "disable" set to the flag (never removed).
  void setDisabled(bool disabled, juce::UndoManager* undoManager) const;
  // "comment" set, or removed for an empty text.
  void setComment(const juce::String& comment, juce::UndoManager* undoManager) const;
  // An empty pattern removes "export_name".
  void setExportName(const juce::String& pattern, juce::UndoManager* undoManager) const;
  bool isDisabled() const;             // "disable", false when absent
  juce::String getComment() const;     // "comment" as stored
  juce::String getExportName() const;  // "export_name" as stored (the pattern)
  juce::String getStartText() const;   // "start" as stored, empty when unset

  // The cached samples [first, end) at the project rate (48,000 Hz) or at
  // the playback rate; none when first < 0, end < first, without a
  // processor or when the cache has not got them.
  std::optional<juce::AudioBuffer<float>> getAudio(int first, int end, bool atProjectRate) const;

  // A copy of the clip's cached audio with its rate and fill positions,
  // taken under the cache's lock; null when the cache holds none.
  static std::shared_ptr<AudioBuffer> copyCachedAudio(ClipAudioCache& cache, const juce::ValueTree& clip);

 protected:
  ClipImplBase() = default;
  ClipImplBase(const ClipImplBase&) = default;
  ClipImplBase& operator=(const ClipImplBase&) = default;
  ~ClipImplBase() = default;
};

}  // namespace loquen::LoquenDataImpl
