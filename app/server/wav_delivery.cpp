/*
 * Turns a finished audio buffer into WAV data with JUCE's writer, either into a string or into a
 * file. Both functions rely on scopes: the writer owns its stream and completes the header when
 * destroyed, so the result is used only after the inner block has ended.
 */
#include "server/wav_delivery.h"

#include "server/api_request_bodies.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace loquen::LoquenProcessorImpl {

std::string writeWavToMemory(const ClipAudioBuffer& audio, int bitDepth) {
  juce::MemoryBlock block;
  {
    juce::WavAudioFormat format;
    auto stream = std::make_unique<juce::MemoryOutputStream>(block, false);
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), audio.sampleRate, 1, bitDepth, {}, 0));
    if (writer == nullptr) return {};
    // Released only once a writer exists, because the writer then deletes the stream. When no
    // writer could be made, the unique_ptr still owns the stream and frees it.
    stream.release();
    // A buffer without channels is no error: writing is skipped and the WAV data holds no samples.
    if (audio.samples.getNumChannels() > 0 &&
        !writer->writeFromFloatArrays(audio.samples.getArrayOfReadPointers(), audio.samples.getNumChannels(),
                                      audio.samples.getNumSamples()))
      return {};
  }  // the writer finalises the header here
  return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

bool writeWavToFile(const std::string& targetPath, const ClipAudioBuffer& audio, int bitDepth, bool canOverwrite,
                    const juce::File& outputFolder, std::string* failure) {
  const auto fail = [failure](std::string why) {
    if (failure != nullptr) *failure = std::move(why);
    return false;
  };
  if (!targetPath.starts_with("/") || !isInsideFolder(targetPath, outputFolder) || !endsWithWav(targetPath))
    return fail("output_file_path is not a .wav file inside the output folder");
  const juce::File target(juce::String::fromUTF8(targetPath.data(), static_cast<int>(targetPath.size())));
  if (target.exists()) {
    if (!canOverwrite) return fail("The file exists and can_overwrite_file is false");
    if (target.isDirectory() || !isWavFile(targetPath)) return fail("The file exists and is not a WAV file");
  }
  const auto temporaryPath = createTemporarySiblingFile(target, "wav");
  // Declared before the stream, so that on an early return the stream is closed first and the
  // temporary file deleted after it.
  juce::TemporaryFile temporary(target, temporaryPath);  // deleted when this ends
  auto stream = std::make_unique<juce::FileOutputStream>(temporary.getFile(), 32768);
  if (!stream->openedOk())
    return fail("Cannot create a file in the output folder: " + stream->getStatus().getErrorMessage().toStdString());
  {
    // Kept as a plain pointer because ownership moves to the writer below, while flushing and the
    // status check still need the stream. It is valid only as long as the writer lives.
    auto* file = stream.get();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), audio.sampleRate, 1, bitDepth, {}, 0));
    if (writer == nullptr) return fail("The audio cannot be written as WAV at this rate and depth");
    stream.release();  // the writer owns it now
    const bool wrote = audio.samples.getNumChannels() == 0 ||
                       writer->writeFromFloatArrays(audio.samples.getArrayOfReadPointers(),
                                                    audio.samples.getNumChannels(), audio.samples.getNumSamples());
    // Pushes the buffered samples out, so that a failure such as a full disk shows in the status
    // tested next.
    file->flush();
    if (!wrote || file->getStatus().failed()) {
      const auto why = file->getStatus().getErrorMessage();
      return fail("Cannot write the file: " + (why.isEmpty() ? std::string("write error") : why.toStdString()));
    }
  }  // header finalised, stream flushed and closed
  if (!temporary.overwriteTargetFileWithTemporary()) return fail("Cannot replace the file with the one written");
  return true;
}

}  // namespace loquen::LoquenProcessorImpl
