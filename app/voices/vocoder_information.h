#pragma once

// One vocoder of a voice: its file, the native library that comes with it
// and the folders it installs under. Installed means both files are on disk.

#include "voices/voice_file_record.h"

namespace loquen {

class VocoderInformation_V2 {
 public:
  VocoderInformation_V2() = default;
  explicit VocoderInformation_V2(const VoiceFileRecord& folders) : folders(folders) {}
  VocoderInformation_V2(const VocoderInformation_V2&) = default;
  VocoderInformation_V2& operator=(const VocoderInformation_V2&) = default;
  virtual ~VocoderInformation_V2() = default;

  // base / (file name without its extension) / version; touches no disk.
  juce::File getInstallDirectory(const juce::File& base) const;
  // Whether the vocoder file and its library file exist as files in the
  // install directory under the vocoder folder of `speakerType` (1 or 2);
  // without a library file name the vocoder is never installed.
  bool isInstalled(int speakerType) const;

  juce::String fileName;
  juce::String version;
  juce::String hash;  // MD5, hexadecimal
  juce::String label;
  juce::String libraryFileName;
  juce::String libraryVersion;
  juce::String libraryHash;
  VoiceFileRecord folders;
};

}  // namespace loquen
