/*
 * Fills audio blocks from the project at the time its play head reports. One processor asks its
 * owner for the rendered project mix; the other looks up a single sentence in the owner's audio
 * cache and retries while the audio is still missing. Both write silence when the play head gives
 * no time in samples. Each guards its state with its own lock, which the sentence processor
 * releases while it waits.
 */
#include "processor/mixed_audio_processor.h"

#include <cmath>
#include <limits>

#include "processor/loquen_processor.h"

namespace loquen {

MixedAudioProcessor::MixedAudioProcessor(LoquenProcessor& ownerProcessor, bool atProjectRate)
    : PlainAudioProcessor(), owner(ownerProcessor), renderAtProjectRate(atProjectRate) {}

void MixedAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  const juce::ScopedLock held(lock);
  std::optional<int64_t> time;
  if (juce::AudioPlayHead* head = getPlayHead())
    if (const auto position = head->getPosition())
      if (const auto samples = position->getTimeInSamples()) time = *samples;
  if (!time) {
    if (!buffer.hasBeenCleared()) buffer.clear();
    return;
  }
  const juce::AudioBuffer<float> mix =
      owner.renderMix(*time, buffer.getNumSamples(), buffer.getNumChannels(), renderAtProjectRate);
  // The mix may have fewer channels or samples than the block, and what it does not cover is
  // cleared: with 300 mix samples for a block of 512, samples 300 to 511 become silent.
  for (int c = 0; c < buffer.getNumChannels(); ++c) {
    if (c >= mix.getNumChannels() || mix.hasBeenCleared()) {
      buffer.clear(c, 0, buffer.getNumSamples());
      continue;
    }
    const int n = std::min(mix.getNumSamples(), buffer.getNumSamples());
    buffer.copyFrom(c, 0, mix, c, 0, n);
    if (n < buffer.getNumSamples()) buffer.clear(c, n, buffer.getNumSamples() - n);
  }
}

UtteranceAudioProcessor::UtteranceAudioProcessor() : PlainAudioProcessor() {}

void UtteranceAudioProcessor::setUtterance(const Utterance& handle) {
  const juce::ScopedLock held(lock);
  utterance = handle;
}

Utterance UtteranceAudioProcessor::getUtterance() const {
  const juce::ScopedLock held(const_cast<juce::CriticalSection&>(lock));
  return utterance;
}

void UtteranceAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  std::optional<int64_t> time;
  Utterance sentence;
  {
    const juce::ScopedLock held(lock);
    if (juce::AudioPlayHead* head = getPlayHead())
      if (const auto position = head->getPosition())
        if (const auto samples = position->getTimeInSamples()) time = *samples;
    // The handle is copied under the lock and used after its release, so setUtterance can swap the
    // sentence during a long wait; this block still finishes with its copy.
    sentence = utterance;
  }
  std::optional<juce::AudioBuffer<float>> audio;
  const int n = buffer.getNumSamples();
  if (time) {
    auto* owner = dynamic_cast<LoquenProcessor*>(sentence.getProcessor());
    for (int attempt = 0; attempt < kMaxWaits; ++attempt) {
      if (!sentence.isValid() || sentence.isEmpty()) break;
      const int64_t h = *time;
      if (h >= 0 && h <= std::numeric_limits<int>::max() - static_cast<int64_t>(n) && owner != nullptr) {
        // The node lock covers only the lookup and is released before the sleep below.
        const DataNode::ScopedLock nodeHeld(sentence);
        audio = owner->getAudioCacheManager().getAudioAtPlaybackRate(sentence.getTree(), static_cast<int>(h),
                                                                     static_cast<int>(h) + n);
      }
      if (audio) break;
      // A sentence that cannot get audio plays silence at once.
      if (owner == nullptr || owner->isSynthesisBlocked(sentence.getTree())) break;
      juce::Thread::sleep(kWaitMs);
    }
  }
  const juce::ScopedLock held(lock);
  buffer.clear();
  if (!audio || audio->getNumSamples() == 0 || audio->hasBeenCleared()) return;
  const int m = std::min(audio->getNumSamples(), n);
  if (buffer.getNumChannels() >= 2) {
    // Each side gets the mono signal times 1/sqrt(2), so two channels together carry the power of
    // one at full level: 0.5 + 0.5 = 1.
    buffer.copyFrom(0, 0, audio->getReadPointer(0), m, 0.70710677f);
    buffer.copyFrom(1, 0, audio->getReadPointer(0), m, 0.70710677f);
  } else if (buffer.getNumChannels() == 1) {
    buffer.copyFrom(0, 0, *audio, 0, 0, m);
  }
}

}  // namespace loquen
