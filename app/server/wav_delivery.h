#pragma once

// The finished audio of an API sentence as WAV data: in memory for the
// destination "memory", or as a file for the destination "file". Mono at the
// buffer's rate; 16 or 24 bits integer, 32 bits float.

#include "data/clip_audio_cache.h"
#include "common/temporary_sibling_file.h"

#include <juce_core/juce_core.h>

#include <string>

namespace loquen::LoquenProcessorImpl {

// The bytes of a complete WAV file of the buffer's first channel; empty when
// the file could not be made (the caller then fails the request).
std::string writeWavToMemory(const ClipAudioBuffer& audio, int bitDepth);

// Writes the WAV file through a temporary sibling ("~plq-XXXXXXXX-wav.tmp",
// removed whatever happens) and a replacement, so a reader never sees a part
// of it. The checks of the POST are made again here: the target must lie
// inside `outputFolder` and end in ".wav"; an existing target is replaced
// only when overwriting is allowed and it is a WAV file. False when the
// target was not written, with the reason in `failure` when given; an
// existing target is then left unchanged.
bool writeWavToFile(const std::string& targetPath, const ClipAudioBuffer& audio, int bitDepth, bool canOverwrite,
                    const juce::File& outputFolder, std::string* failure = nullptr);

}  // namespace loquen::LoquenProcessorImpl
