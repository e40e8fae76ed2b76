// The editor's voice faces: downloads and their progress forwarded to the
// voice downloader, removal of an installed voice or vocoder folder, and
// whether a track of the project uses a voice.

#include <filesystem>
#include <system_error>

#include "common/common_utilities.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"
#include "voices/speaker_asset_downloader.h"

namespace loquen {

namespace LoquenProcessorEditorImpl {

// Deletes `folder` recursively only when the catalogue's `name` and
// `version` are single plain path components and the folder, with no link
// on the way, lies strictly inside `base`. Catalogue text must never be able
// to point the deletion anywhere else.
bool removeInstallFolder(const juce::File& base, const juce::String& name, const juce::String& version) {
  if (!SpeakerAssetDownloader::isSafePathComponent(name) || !SpeakerAssetDownloader::isSafePathComponent(version))
    return false;
  namespace fs = std::filesystem;
  // The std::error_code overloads report failures here instead of throwing, and each failure ends
  // in false with nothing deleted.
  std::error_code error;
  // Resolving the base first means links in the configured folder's own path are accepted, and the
  // later comparison is between resolved paths.
  const fs::path basePath = fs::canonical(base.getFullPathName().toStdString(), error);
  if (error) return false;
  const fs::path nameFolder = basePath / name.toStdString();
  const fs::path target = nameFolder / version.toStdString();
  // symlink_status() looks at the entry itself rather than what it points to. Both levels are
  // tested because a link at the name folder would redirect the version folder below it.
  for (const fs::path& step : {nameFolder, target}) {
    const fs::file_status status = fs::symlink_status(step, error);
    if (error || fs::is_symlink(status) || !fs::is_directory(status)) return false;
  }
  const fs::path real = fs::canonical(target, error);
  // The resolved target must sit exactly two levels below the base: for /v/anna/1.2 the parent's
  // parent is /v.
  if (error || real.parent_path().parent_path() != basePath) return false;
  // The false argument tells JUCE not to follow symbolic links found inside the folder.
  return juce::File(juce::String(real.string())).deleteRecursively(false);
}

}  // namespace LoquenProcessorEditorImpl

namespace {

// Without settings both helpers return an empty juce::File rather than failing.
juce::File voicesFolder(LoquenConfig* settings) { return settings != nullptr ? settings->getVoicesFolder() : juce::File(); }
juce::File vocoderFolder(LoquenConfig* settings) {
  return settings != nullptr ? settings->getVocoderFolder() : juce::File();
}

}  // namespace

// Looks the id up in the processor's speakers and takes the first match; an unknown id does
// nothing. The request is recorded in requestedVoices even when there is no downloader.
void LoquenProcessorEditor::downloadVoice(int voiceId) {
  for (const SpeakerInformation_V2& speaker : loquenProcessor.getSpeakers()) {
    for (const VoiceInformation_V2& voice : speaker.voices) {
      if (voice.voiceId != voiceId) continue;
      requestedVoices.push_back({speaker, voice});
      if (assetDownloader != nullptr) assetDownloader->downloadVoice(voice, voicesFolder(getSettings()));
      return;
    }
  }
}

bool LoquenProcessorEditor::isVoiceDownloading(const VoiceInformation_V2& voice) {
  return assetDownloader != nullptr && assetDownloader->isVoiceDownloading(voice, voicesFolder(getSettings()));
}

// Zero can mean that there is no downloader, not only that nothing has arrived yet.
int LoquenProcessorEditor::getVoiceDownloadProgress(const VoiceInformation_V2& voice) {
  return assetDownloader != nullptr ? assetDownloader->getVoiceDownloadProgress(voice, voicesFolder(getSettings())) : 0;
}

void LoquenProcessorEditor::downloadSpeakerFile(const juce::URL& address, const SpeakerInformation_V2& speaker) {
  requestedSpeakers.push_back(speaker);
  if (assetDownloader != nullptr) assetDownloader->downloadSpeakerFile(address, speaker, voicesFolder(getSettings()));
}

void LoquenProcessorEditor::deleteVoice(const VoiceInformation_V2& voice) {
  // The folder is named after the file without its extension, then the version: "anna.zip" at
  // version "1.2" is removed from anna/1.2 inside the voices folder.
  LoquenProcessorEditorImpl::removeInstallFolder(voicesFolder(getSettings()),
                                                 CommonUtilities::removeExtension(voice.fileName), voice.version);
  // Posted whatever the removal returned, and handled later from the message queue, after this
  // method has ended.
  postCommandMessage(CommandIds::refreshSpeakerListsMessage);
}

// Compares the voice id only, so a track using another version of the same voice also counts as
// use. Tracks that are not speech tracks, or have no voice, are passed over.
bool LoquenProcessorEditor::isVoiceInUse(const VoiceInformation_V2& voice) {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  for (int i = 0; i < root.getNumTracks(); ++i) {
    const Track track = root.getTrack(i);
    if (track.getKind() != Track::kSpeech) continue;
    // The optional must be tested before its voice is read, since a speech track may have none.
    if (const auto used = track.asSpeechTrack().getVoiceInformation(); used && used->voice.voiceId == voice.voiceId)
      return true;
  }
  return false;
}

void LoquenProcessorEditor::downloadVocoder(const VocoderInformation_V2& vocoder) {
  if (assetDownloader != nullptr) assetDownloader->downloadVocoder(vocoder, vocoderFolder(getSettings()));
}

// Follows the same name and version layout as deleteVoice(), but under the vocoder folder and
// without posting a refresh message.
void LoquenProcessorEditor::deleteVocoder(const VocoderInformation_V2& vocoder) {
  LoquenProcessorEditorImpl::removeInstallFolder(vocoderFolder(getSettings()),
                                                 CommonUtilities::removeExtension(vocoder.fileName), vocoder.version);
}

// Asks with the same vocoder folder that downloadVocoder() passes, and answers false without a
// downloader.
bool LoquenProcessorEditor::isVocoderDownloading(const VocoderInformation_V2& vocoder) {
  return assetDownloader != nullptr && assetDownloader->isVocoderDownloading(vocoder, vocoderFolder(getSettings()));
}

int LoquenProcessorEditor::getVocoderDownloadProgress(const VocoderInformation_V2& vocoder) {
  return assetDownloader != nullptr ? assetDownloader->getVocoderDownloadProgress(vocoder, vocoderFolder(getSettings()))
                                    : 0;
}

}  // namespace loquen
