#pragma once

// The four base folders under which voice and vocoder files are installed.
// Speaker type 2 is this application's; type 1 has empty folders here.

#include <juce_core/juce_core.h>

namespace loquen {

struct VoiceFileRecord {
  juce::File voiceFolderType1;    // empty in this application
  juce::File voiceFolderType2;    // the voices folder
  juce::File vocoderFolderType1;  // empty in this application
  juce::File vocoderFolderType2;  // the vocoder folder inside the voices folder
};

}  // namespace loquen
