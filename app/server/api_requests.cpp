/*
 * Picks the installed voice for a request by scanning the speakers in list order, using what
 * readSpeechSynthesisBody resolved.
 */
#include "server/api_requests.h"

namespace loquen::LoquenProcessorImpl {

namespace {
// The folder kind of this application's voices.
constexpr int voiceFolderKind = 2;
}  // namespace

std::pair<const SpeakerInformation_V2*, const VoiceInformation_V2*> findVoiceForRequest(
    const std::vector<SpeakerInformation_V2>& speakers, const HttpServerImplBase::UtteranceRequest& request) {
  for (const auto& speaker : speakers) {
    if (speaker.language.toStdString() != request.language) continue;
    for (const auto& voice : speaker.voices) {
      if (!voice.isInstalled(voiceFolderKind)) continue;
      // No voice was resolved, so the first installed one in the request's language is taken.
      // Otherwise both library name and version must match, with no fallback to another version.
      if (request.resolvedVoiceLibraryName.isEmpty()) return {&speaker, &voice};
      if (voice.fileName == request.resolvedVoiceLibraryName &&
          voice.version.toStdString() == request.resolvedVoiceVersion)
        return {&speaker, &voice};
    }
  }
  return {nullptr, nullptr};
}

}  // namespace loquen::LoquenProcessorImpl
