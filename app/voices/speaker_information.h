#pragma once

// One speaker of the voice catalogue with its voices in catalogue order.
// Speaker name and language identify the speaker; a track's "Voice" stores
// the name and its "lang" the language.

#include <vector>

#include "voices/localized_info.h"
#include "voices/voice_information.h"

namespace loquen {

class SpeakerInformation_V2 {
 public:
  SpeakerInformation_V2() = default;
  SpeakerInformation_V2(const SpeakerInformation_V2&) = default;
  SpeakerInformation_V2& operator=(const SpeakerInformation_V2&) = default;
  virtual ~SpeakerInformation_V2() = default;

  int speakerType = 0;  // 2 for this application's speakers
  juce::String speakerName;
  juce::String nameForUrl;
  juce::String productName;
  juce::String language;  // a locale name such as "ja_JP"
  juce::String image;
  std::vector<VoiceInformation_V2> voices;
  std::vector<LocalizedInfo> localizedInfos;
  juce::Range<int> noteRange;
  juce::Range<int> tempoRange;
  juce::Time releaseTime;
  juce::StringArray labels;
};

}  // namespace loquen
