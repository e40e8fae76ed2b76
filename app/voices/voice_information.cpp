/*
 * Works out where voices and vocoders install and whether their files are there. The folder for
 * the speaker type is chosen first, then both kinds share the same directory layout beneath it.
 * Nothing is cached, so each installed check looks at the disk again.
 */
#include "voices/voice_information.h"

#include "common/common_utilities.h"

namespace loquen {

namespace {

juce::String withoutExtension(const juce::String& fileName) { return CommonUtilities::removeExtension(fileName); }

}  // namespace

bool VoiceInformation_V2::isActive(const juce::String& applicationVersion) const {
  return activeAfterVersion.isEmpty() || CommonUtilities::compareVersions(applicationVersion, activeAfterVersion) >= 0;
}

const VocoderInformation_V2* VoiceInformation_V2::vocoderForStyleWeights() const {
  if (vocoders.empty()) return nullptr;
  // For a voice of version "2" with vocoders "1" and "2" both installed, the second is returned.
  // The fallback to the last one checks neither version nor disk, so callers may get a vocoder
  // that is not installed. The pointer refers into `vocoders` and is invalidated when that vector
  // changes.
  for (const auto& vocoder : vocoders)
    if (vocoder.isInstalled(2) && vocoder.version == version) return &vocoder;
  return &vocoders.back();
}

juce::File VoiceInformation_V2::getInstallDirectory(const juce::File& base) const {
  return base.getChildFile(withoutExtension(fileName)).getChildFile(version);
}

bool VoiceInformation_V2::isInstalled(int speakerType) const {
  juce::File base;
  if (speakerType == 1) {
    base = folders.voiceFolderType1;
  } else if (speakerType == 2) {
    base = folders.voiceFolderType2;
  } else {
    return false;
  }
  // An unset folder means not installed, so no path is built from an empty base.
  if (base == juce::File()) return false;
  const juce::File directory = getInstallDirectory(base);
  if (!directory.getChildFile(fileName).existsAsFile()) return false;
  return libraryFileName.isEmpty() || directory.getChildFile(libraryFileName).existsAsFile();
}

juce::File VocoderInformation_V2::getInstallDirectory(const juce::File& base) const {
  return base.getChildFile(withoutExtension(fileName)).getChildFile(version);
}

bool VocoderInformation_V2::isInstalled(int speakerType) const {
  juce::File base;
  if (speakerType == 1) {
    base = folders.vocoderFolderType1;
  } else if (speakerType == 2) {
    base = folders.vocoderFolderType2;
  } else {
    return false;
  }
  if (base == juce::File() || libraryFileName.isEmpty()) return false;
  const juce::File directory = getInstallDirectory(base);
  return directory.getChildFile(fileName).existsAsFile() && directory.getChildFile(libraryFileName).existsAsFile();
}

}  // namespace loquen
