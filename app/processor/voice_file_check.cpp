/*
 * Finds the files of a voice, compares their MD5 digests with the hashes from the catalogue and
 * loads the voice into a holder when they agree. The set built by resolveVoiceFiles feeds both
 * loadCheckedVoice, which checks before it loads, and makeVoiceSignature, which describes the same
 * files as a text that can be compared between attempts. A process-wide atomic counter records the
 * digests computed.
 */
#include "processor/voice_file_check.h"

#include <juce_cryptography/juce_cryptography.h>

#include "constants/folder_constants.h"
#include "constants/path_names.h"
#include "processor/loquen.h"

namespace loquen {

namespace {

std::atomic<int64_t> digestCount{0};

// Uses the path, size and modification time and does not read the contents, so building a
// signature computes no digest and leaves the counter alone.
juce::String describe(const juce::File& file) {
  return file.getFullPathName() + "|" + juce::String(file.getSize()) + "|" +
         juce::String(file.getLastModificationTime().toMilliseconds());
}

}  // namespace

std::optional<VoiceFileSet> resolveVoiceFiles(const SpeakerVoice& speakerVoice,
                                              const std::optional<VocoderInformation_V2>& vocoder) {
  const FolderTable& folders = getFolders();
  const VoiceInformation_V2& voice = speakerVoice.voice;
  VoiceFileSet files;
  const juce::File voiceDirectory = voice.getInstallDirectory(folders.voicesFolder);
  files.voice = {voiceDirectory.getChildFile(voice.fileName), voice.hash};
  files.voiceName = files.voice.file.getRelativePathFrom(folders.voicesFolder);
  if (voice.libraryFileName.isNotEmpty())
    files.voiceLibrary = VoiceFileSet::Entry{voiceDirectory.getChildFile(voice.libraryFileName), voice.libraryHash};
  // A voice that lists vocoders gets no set at all without a usable one. With an empty list the
  // vocoder entries stay absent, even when the caller passed a vocoder.
  if (!voice.vocoders.empty()) {
    if (!vocoder || vocoder->fileName.isEmpty()) return std::nullopt;
    const juce::File vocoderFile = vocoder->getInstallDirectory(folders.vocoderFolder).getChildFile(vocoder->fileName);
    files.vocoder = VoiceFileSet::Entry{vocoderFile, vocoder->hash};
    files.vocoderName = vocoderFile.getRelativePathFrom(folders.vocoderFolder);
    if (vocoder->libraryFileName.isNotEmpty())
      files.vocoderLibrary = VoiceFileSet::Entry{
          vocoder->getInstallDirectory(folders.vocoderFolder).getChildFile(vocoder->libraryFileName),
          vocoder->libraryHash};
  }
  return files;
}

juce::String computeFileDigest(const juce::File& file) {
  // Counted before the file is looked at, so an attempt on a missing file counts too.
  ++digestCount;
  if (file.existsAsFile()) {
    juce::FileInputStream in(file);
    if (in.openedOk()) return juce::MD5(in).toHexString();
  }
  return juce::MD5(juce::MemoryBlock(16, true)).toHexString();
}

int64_t getFileDigestCount() { return digestCount.load(); }

bool checkVoiceFiles(const VoiceFileSet& files) {
  const std::optional<VoiceFileSet::Entry> entries[] = {files.voice, files.voiceLibrary, files.vocoder,
                                                        files.vocoderLibrary};
  // Absent entries are skipped, and the first mismatch ends the loop, so the files after it are
  // not read.
  for (const auto& entry : entries) {
    if (!entry) continue;
    if (!computeFileDigest(entry->file).equalsIgnoreCase(entry->hash)) return false;
  }
  return true;
}

bool loadCheckedVoice(Loquen& holder, const VoiceFileSet& files) {
  if (!checkVoiceFiles(files)) return false;
  // A voice without a separate vocoder hands over nullopt, not an empty name.
  std::optional<juce::String> vocoderName;
  if (files.vocoder) vocoderName = files.vocoderName;
  return holder.loadVoice(files.voiceName, vocoderName);
}

juce::String makeVoiceSignature(const juce::String& voiceTexts, const std::optional<VoiceFileSet>& files) {
  juce::String signature = voiceTexts;
  // Added even when no files were resolved, so a change of the key file alone already gives a
  // different signature.
  signature << "\n" << describe(getFolders().voicesFolder.getChildFile(FileNames::voiceKey));
  if (files) {
    const std::optional<VoiceFileSet::Entry> entries[] = {files->voice, files->voiceLibrary, files->vocoder,
                                                          files->vocoderLibrary};
    for (const auto& entry : entries)
      if (entry) signature << "\n" << describe(entry->file) << "|" << entry->hash;
  }
  return signature;
}

}  // namespace loquen
