#pragma once

// The editor's two players: the project mix and the sentence preview, each
// a processor hosted by a nested player with its own transport.

#include "processor/mixed_audio_processor.h"
#include "processor/nested_audio_player.h"

namespace loquen {

class LoquenProcessor;

class EditorAudioProcessors {
 public:
  // Prepares both players with the owner's playback rate and block size.
  explicit EditorAudioProcessors(LoquenProcessor& owner);
  ~EditorAudioProcessors();

  MixedAudioProcessor mixProcessor;
  NestedAudioProcessorPlayer mixPlayer;
  UtteranceAudioProcessor sentenceProcessor;
  NestedAudioProcessorPlayer sentencePlayer;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorAudioProcessors)
};

// Carries a player's ranges and position over from one device rate to
// another.
void carryPlayerOverToRate(NestedAudioPlayer& player, double oldRate, double newRate);

}  // namespace loquen
