#pragma once

// A speaker together with one of its voices: how a speech track names its
// voice.

#include "voices/speaker_information.h"

namespace loquen {

struct SpeakerVoice {
  SpeakerInformation_V2 speaker;
  VoiceInformation_V2 voice;

  const juce::String& getVoiceName() const { return voice.fileName; }
  const juce::String& getVoiceVersion() const { return voice.version; }
};

}  // namespace loquen
