#pragma once

// One voice library of a speaker: its file, optional native library, its
// styles (the catalogue's "emotions", whose order is the order of every
// style-weight vector of a track with this voice), its vocoders and folders.

#include <vector>

#include "voices/special_symbol_information.h"
#include "voices/vocoder_information.h"
#include "voices/voice_file_record.h"

namespace loquen {

class VoiceInformation_V2 {
 public:
  VoiceInformation_V2() = default;
  explicit VoiceInformation_V2(const VoiceFileRecord& folders) : folders(folders) {}
  VoiceInformation_V2(const VoiceInformation_V2&) = default;
  VoiceInformation_V2& operator=(const VoiceInformation_V2&) = default;
  virtual ~VoiceInformation_V2() = default;

  // base / (file name without its extension) / version; touches no disk.
  juce::File getInstallDirectory(const juce::File& base) const;
  // Whether the voice file, and its library file when one is named, exist
  // as files in the install directory under the voice folder of
  // `speakerType` (1 or 2); any other type is not installed.
  bool isInstalled(int speakerType) const;
  // True when no lowest version is named or `applicationVersion` is not
  // older than it.
  bool isActive(const juce::String& applicationVersion) const;
  // The vocoder the voice is loaded with for its default style weights: the
  // first of the voice's version installed in the voice folder of type 2,
  // else the voice's last one; null when the voice names none.
  const VocoderInformation_V2* vocoderForStyleWeights() const;

  int voiceId = 0;  // 0 in an empty record
  juce::String fileName;
  juce::String version;
  juce::String hash;  // MD5, hexadecimal
  juce::String activeAfterVersion;
  juce::String libraryFileName;
  juce::String libraryVersion;
  juce::String libraryHash;
  juce::StringArray emotions;  // the style names
  juce::StringArray emotionColours;
  std::vector<VocoderInformation_V2> vocoders;
  std::vector<SpecialSymbolInformation> specialSymbols;
  juce::StringArray subLanguages;
  VoiceFileRecord folders;
};

}  // namespace loquen
