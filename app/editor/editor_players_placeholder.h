#pragma once

// PLACEHOLDER of the editor's pair of players (the project-mix player and
// the sentence player with the sentence it plays) until the processor
// provides them. The players are real nested players without a hosted
// processor: they keep positions, ranges and the playing flag.

#include <juce_core/juce_core.h>

#include "data/utterance.h"
#include "processor/nested_audio_player.h"

namespace loquen::EditorPlaceholderImpl {

// The sentence the sentence player plays, guarded for the audio thread.
class SentenceSource {
 public:
  void setUtterance(const Utterance& utterance) {
    const juce::ScopedLock held(lock);
    current = utterance;
  }
  Utterance getUtterance() const {
    const juce::ScopedLock held(lock);
    return current;
  }

 private:
  juce::CriticalSection lock;
  Utterance current;
};

struct EditorAudioProcessors {
  NestedAudioProcessorPlayer mixPlayer;
  SentenceSource sentenceProcessor;
  NestedAudioProcessorPlayer sentencePlayer;
};

}  // namespace loquen::EditorPlaceholderImpl
