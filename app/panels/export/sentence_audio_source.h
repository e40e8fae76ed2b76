#pragma once

// What the export worker asks of the audio processor about a sentence: its
// complete synthesised audio, and whether that audio will ever come.

#include <memory>

#include "data/clip_audio_cache.h"
#include "data/utterance.h"

namespace loquen {

class LoquenProcessor;

class SentenceAudioSource {
 public:
  virtual ~SentenceAudioSource() = default;
  // The sentence's cached audio when it is complete (every sample written);
  // null while it is missing or still being synthesised. A complete entry
  // is not written again, so its samples may be read without a lock.
  virtual std::shared_ptr<const ClipAudioBuffer> findCompleteAudio(const Utterance& sentence) = 0;
  // Whether the sentence will get no audio as things stand (no analysis, a
  // voice that cannot be made ready, a failed preparation).
  virtual bool isSynthesisBlocked(const Utterance& sentence) = 0;
};

// The processor's audio cache and synthesis state.
class ProcessorSentenceAudioSource : public SentenceAudioSource {
 public:
  explicit ProcessorSentenceAudioSource(LoquenProcessor& processor) : processor(processor) {}
  std::shared_ptr<const ClipAudioBuffer> findCompleteAudio(const Utterance& sentence) override;
  bool isSynthesisBlocked(const Utterance& sentence) override;

 private:
  LoquenProcessor& processor;
};

// Whether an entry holds all its samples (the caller holds the cache lock).
bool isCompleteAudio(const ClipAudioBuffer& entry);

}  // namespace loquen
