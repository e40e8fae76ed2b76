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
    stream.release();
    if (audio.samples.getNumChannels() > 0 &&
        !writer->writeFromFloatArrays(audio.samples.getArrayOfReadPointers(), audio.samples.getNumChannels(),
                                      audio.samples.getNumSamples()))
      return {};
  }  // the writer finalises the header here
  return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

bool writeWavToFile(const std::string& targetPath, const ClipAudioBuffer& audio, int bitDepth, bool canOverwrite,
                    const juce::File& outputFolder) {
  if (!targetPath.starts_with("/") || !isInsideFolder(targetPath, outputFolder) || !endsWithWav(targetPath))
    return false;
  const juce::File target(juce::String::fromUTF8(targetPath.data(), static_cast<int>(targetPath.size())));
  if (target.exists()) {
    if (!canOverwrite || target.isDirectory() || !isWavFile(targetPath)) return false;
  }
  const auto temporaryPath = createTemporarySiblingFile(target, "wav");
  juce::TemporaryFile temporary(target, temporaryPath);  // deleted when this ends
  auto stream = std::make_unique<juce::FileOutputStream>(temporary.getFile(), 32768);
  if (!stream->openedOk()) return false;
  juce::OutputStream* written = nullptr;
  {
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), audio.sampleRate, 1, bitDepth, {}, 0));
    if (writer == nullptr) return false;
    written = stream.release();
    if (audio.samples.getNumChannels() > 0 &&
        !writer->writeFromFloatArrays(audio.samples.getArrayOfReadPointers(), audio.samples.getNumChannels(),
                                      audio.samples.getNumSamples()))
      return false;
    written->flush();
  }  // header finalised, stream flushed and closed
  return temporary.overwriteTargetFileWithTemporary();
}

}  // namespace loquen::LoquenProcessorImpl
