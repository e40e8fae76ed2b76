/*
 * Answers the export worker's questions about a sentence from the processor's cache and synthesis
 * state.
 */
#include "panels/export/sentence_audio_source.h"

#include "processor/loquen_processor.h"

namespace loquen {

bool isCompleteAudio(const ClipAudioBuffer& entry) {
  // An entry without samples and with a zero range counts as complete.
  return entry.validStart == 0 && entry.validEnd == entry.samples.getNumSamples();
}

std::shared_ptr<const ClipAudioBuffer> ProcessorSentenceAudioSource::findCompleteAudio(const Utterance& sentence) {
  const std::shared_ptr<ClipAudioBuffer> entry = sentence.getAudioCacheEntry();
  if (entry == nullptr) return nullptr;
  // The synthesis threads fill the entry under the cache lock.
  ClipAudioCache* cache = processor.getClipAudioCache();
  const juce::ScopedLock held(cache->getLock());
  // Only the check needs the lock; the shared pointer keeps the samples alive after it is
  // released.
  return isCompleteAudio(*entry) ? entry : nullptr;
}

bool ProcessorSentenceAudioSource::isSynthesisBlocked(const Utterance& sentence) {
  return processor.isSynthesisBlocked(sentence.getTree());
}

}  // namespace loquen
