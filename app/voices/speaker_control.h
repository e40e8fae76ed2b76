#pragma once

// What the voice chooser and its items ask of the main editor: downloading,
// deleting and testing voices and their vocoders. The editor implements both
// interfaces on top of the SpeakerAssetDownloader and the install folders;
// the chooser never downloads or deletes anything itself.

#include <juce_core/juce_core.h>

#include "voices/speaker_information.h"

namespace loquen {

class ISpeakerControl {
 public:
  virtual ~ISpeakerControl() = default;

  // Downloads the voice with this voice id (with its library file).
  virtual void downloadVoice(int voiceId) = 0;
  virtual bool isVoiceDownloading(const VoiceInformation_V2& voice) = 0;
  // 0 to 100.
  virtual int getVoiceDownloadProgress(const VoiceInformation_V2& voice) = 0;
  // Downloads the speaker's picture from `address`.
  virtual void downloadSpeakerFile(const juce::URL& address, const SpeakerInformation_V2& speaker) = 0;
  // Removes the voice's install folder and refreshes every chooser.
  virtual void deleteVoice(const VoiceInformation_V2& voice) = 0;
  // Whether some track of the project has this voice.
  virtual bool isVoiceInUse(const VoiceInformation_V2& voice) = 0;
};

class IVocoderManager {
 public:
  virtual ~IVocoderManager() = default;

  virtual void downloadVocoder(const VocoderInformation_V2& vocoder) = 0;
  // Removes the vocoder's install folder.
  virtual void deleteVocoder(const VocoderInformation_V2& vocoder) = 0;
  virtual bool isVocoderDownloading(const VocoderInformation_V2& vocoder) = 0;
  // 0 to 100.
  virtual int getVocoderDownloadProgress(const VocoderInformation_V2& vocoder) = 0;
};

}  // namespace loquen
