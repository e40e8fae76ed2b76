#pragma once

// The WAV output of the export: a sentence's cached samples as a mono PCM
// file (8, 16 or 24 bits) or a 32-bit float file, written through a
// temporary file beside the target that then replaces it.

#include <juce_core/juce_core.h>

#include "data/clip_audio_cache.h"

namespace loquen {

// Writes the first channel of `audio` at its sample rate; true when the
// target now holds the file. A bit depth the WAV writer refuses, a failed
// write or a failed replace leaves no file behind and a target that
// existed before as it was.
bool replaceFileWithWav(const juce::File& target, const ClipAudioBuffer& audio, int bitsPerSample);

}  // namespace loquen
