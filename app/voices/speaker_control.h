#pragma once

// What the voice chooser and the voice library pages ask of the editor:
// downloading, removing and querying voices and vocoders. The editor
// implements both faces by forwarding to the voice downloader.

#include <juce_core/juce_core.h>

#include "voices/speaker_information.h"
#include "voices/vocoder_information.h"
#include "voices/voice_information.h"

namespace loquen {

class ISpeakerControl {
 public:
  virtual ~ISpeakerControl() = default;
  // Downloads the voice of the catalogue with this id (nothing for an
  // unknown id).
  virtual void downloadVoiceById(int voiceId) = 0;
  // Whether the catalogue is offered for purchase only (always false here).
  virtual bool isPurchaseOnly() = 0;
  virtual bool isVoiceDownloading(const VoiceInformation_V2& voice) = 0;
  virtual int getVoiceDownloadProgress(const VoiceInformation_V2& voice) = 0;
  virtual void downloadSpeakerFile(const juce::URL& address, const SpeakerInformation_V2& speaker) = 0;
  // Deletes the voice's install folder.
  virtual void uninstallVoice(const VoiceInformation_V2& voice) = 0;
  // Whether a track of the open project uses the voice.
  virtual bool isVoiceInUse(const VoiceInformation_V2& voice) = 0;
};

class IVocoderManager {
 public:
  virtual void downloadVocoder(const VocoderInformation_V2& vocoder) = 0;
  // Deletes the vocoder's install folder.
  virtual void uninstallVocoder(const VocoderInformation_V2& vocoder) = 0;
  virtual bool isVocoderDownloading(const VocoderInformation_V2& vocoder) = 0;
  virtual int getVocoderDownloadProgress(const VocoderInformation_V2& vocoder) = 0;

 protected:
  ~IVocoderManager() = default;
};

}  // namespace loquen
