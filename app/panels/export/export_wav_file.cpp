#include "panels/export/export_wav_file.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "common/temporary_sibling_file.h"

namespace loquen {

namespace {

constexpr size_t kWavBufferBytes = 32'768;

}  // namespace

bool replaceFileWithWav(const juce::File& target, const ClipAudioBuffer& audio, int bitsPerSample) {
  const juce::TemporaryFile temporary(target, LoquenProcessorImpl::createTemporarySiblingFile(target, "wav"));
  {
    auto stream = std::make_unique<juce::FileOutputStream>(temporary.getFile(), kWavBufferBytes);
    if (!stream->openedOk()) return false;
    juce::FileOutputStream* const file = stream.get();
    juce::WavAudioFormat format;
    // The writer owns the stream only when it is made.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(file, audio.sampleRate, 1, bitsPerSample, {}, 0));
    if (writer == nullptr) return false;
    stream.release();
    const int samples = audio.samples.getNumSamples();
    if (audio.samples.getNumChannels() > 0 && samples > 0 &&
        !writer->writeFromFloatArrays(audio.samples.getArrayOfReadPointers(), audio.samples.getNumChannels(),
                                      samples))
      return false;
    if (!writer->flush() || file->getStatus().failed()) return false;
    // Destroying the writer completes the header and closes the file.
    writer.reset();
  }
  // The header is written last; a file shorter than its samples lost them.
  const int64_t dataBytes = static_cast<int64_t>(audio.samples.getNumSamples()) * (bitsPerSample / 8);
  if (temporary.getFile().getSize() < dataBytes + 44) return false;
  return temporary.overwriteTargetFileWithTemporary();
}

}  // namespace loquen
