#pragma once

// Gives the small project's speech track a voice of the speaker list with
// the given style names.

#include "project_fixture.h"

namespace loquen::test {

inline void giveVoiceStyles(SmallProject& project, const juce::StringArray& styles) {
  VoiceInformation_V2 voice;
  voice.fileName = "kana.voice";
  voice.version = "1.0";
  voice.emotions = styles;
  SpeakerInformation_V2 speaker;
  speaker.speakerName = "kana";
  speaker.language = "ja_JP";
  speaker.voices = {voice};
  project.processor.setSpeakers({speaker});
}

}  // namespace loquen::test
