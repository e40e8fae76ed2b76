#pragma once

// What the project data model uses of the processor's cache of clip audio:
// the synthesized audio of every sentence and the decoded audio of every
// imported file, keyed by the clip's node (tree identity).

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace loquen {

// A clip's audio as stored: the samples, their rate and the part of the
// buffer already written ([validStart, validEnd); synthesized audio arrives
// in pieces).
struct ClipAudioBuffer {
  juce::AudioBuffer<float> samples;
  double sampleRate = 0.0;
  int validStart = 0;
  int validEnd = 0;
};

class ClipAudioCache {
 public:
  virtual ~ClipAudioCache() = default;

  // The cache's own lock, taken after the project lock.
  virtual juce::CriticalSection& getLock() = 0;
  // The clip's stored audio (shared), null when the clip has no entry or
  // its entry holds no audio; the caller holds getLock().
  virtual std::shared_ptr<ClipAudioBuffer> findSourceAudio(const juce::ValueTree& clip) = 0;
  // The samples [first, end) at the project rate (48,000 Hz) or at the
  // playback rate; none when the clip is not cached or the range is not
  // written yet.
  virtual std::optional<juce::AudioBuffer<float>> getAudioAtProjectRate(const juce::ValueTree& clip, int first,
                                                                       int end) = 0;
  virtual std::optional<juce::AudioBuffer<float>> getAudioAtPlaybackRate(const juce::ValueTree& clip, int first,
                                                                        int end) = 0;
  // Decodes `path` into the clip's entry (or shares an entry of the same
  // path); the length in ticks, 0 or less when the file cannot be read (a
  // positive `storedDuration` is then kept as a silent entry).
  virtual int64_t loadAudioFile(const juce::ValueTree& clip, const juce::String& path, int64_t storedDuration) = 0;
  // Makes `target` share the entry of `source`; the source's length in
  // ticks, 0 when it has none (the target's entry is then removed).
  virtual int64_t copyEntry(const juce::ValueTree& target, const juce::ValueTree& source) = 0;
  // Removes the clip's entry (others sharing it keep it).
  virtual void removeEntry(const juce::ValueTree& clip) = 0;
  // Tells the audio-cache listeners that the clip's audio changed.
  virtual void announceClipChanged(const juce::ValueTree& clip) = 0;
};

}  // namespace loquen
