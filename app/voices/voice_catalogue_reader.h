#pragma once

// Reading the voice catalogue (a JSON array of speaker objects) into the
// speaker, voice, vocoder and special-symbol records. Missing keys or
// values of another kind leave a field at its default; nothing throws.

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

#include "voices/speaker_information.h"

namespace loquen::VoiceCatalogue {

// Numbers the voice keys (file name + version) of one catalogue: the empty
// key is 0, every other distinct key gets the next number from 1 in the
// order it is first met.
class VoiceIdTable {
 public:
  int idOf(const juce::String& key);

 private:
  std::map<std::string, int> ids;
};

// The library file extension this platform's voices come with (the
// catalogue names the Windows one, ".dll").
inline constexpr const char* kLibraryExtension = ".so";

SpeakerInformation_V2 readSpeaker(const juce::var& speaker, VoiceIdTable& ids,
                                  const VoiceFileRecord& folders);
VoiceInformation_V2 readVoice(const juce::var& voice, VoiceIdTable& ids, const VoiceFileRecord& folders);
VocoderInformation_V2 readVocoder(const juce::var& vocoder, const VoiceFileRecord& folders);
SpecialSymbolInformation readSpecialSymbols(const juce::var& symbols);

// Every speaker object of a parsed catalogue, ids from a fresh map (1, 2, …
// per distinct file name + version in reading order).
std::vector<SpeakerInformation_V2> readCatalogue(const juce::var& catalogue, const VoiceFileRecord& folders);

// The catalogue file's speakers of speaker type 2; none when the file is
// absent, not a regular file, unreadable or not a JSON array.
std::vector<SpeakerInformation_V2> readCatalogueFile(const juce::File& file, const VoiceFileRecord& folders);

}  // namespace loquen::VoiceCatalogue
