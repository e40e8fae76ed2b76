#pragma once

// The files of an installed voice (voice, its library, the vocoder and the
// vocoder's library), their digest check against the catalogue and the one
// check-then-load path every engine holder goes through. A voice that
// cannot be loaded is remembered with the state of its files, so it is
// tried again only when something about it changes.

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

#include "voices/speaker_voice.h"
#include "voices/vocoder_information.h"

namespace loquen {

class Loquen;

struct VoiceFileSet {
  struct Entry {
    juce::File file;
    juce::String hash;
  };
  // The voice file and the name handed to the holder (relative to the
  // voices folder).
  Entry voice;
  juce::String voiceName;
  std::optional<Entry> voiceLibrary;
  // The vocoder file and its name relative to the vocoder folder; absent
  // when the voice needs no separate vocoder.
  std::optional<Entry> vocoder;
  juce::String vocoderName;
  std::optional<Entry> vocoderLibrary;
};

// The files of a voice; none when the voice needs a vocoder that is not
// given or has no file name.
std::optional<VoiceFileSet> resolveVoiceFiles(const SpeakerVoice& voice,
                                              const std::optional<VocoderInformation_V2>& vocoder);

// The lower-case hexadecimal MD5 of a file's bytes; a file that cannot be
// opened gives the digest of 16 zero bytes.
juce::String computeFileDigest(const juce::File& file);
// Digests computed so far in this process (for tests of the retry rules).
int64_t getFileDigestCount();

// Whether every file's digest equals its catalogue hash (ignoring case), in
// the order voice, voice library, vocoder, vocoder library.
bool checkVoiceFiles(const VoiceFileSet& files);

// Checks the files, then loads them into the holder.
bool loadCheckedVoice(Loquen& holder, const VoiceFileSet& files);

// What a load attempt depended on: the track's voice texts, the resolved
// files with their hashes, sizes and modification times, and those of the
// voice key file. A different signature means the attempt may succeed now.
juce::String makeVoiceSignature(const juce::String& voiceTexts, const std::optional<VoiceFileSet>& files);

}  // namespace loquen
