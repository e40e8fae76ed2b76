#pragma once

// PLACEHOLDER of the importer of foreign project files until it is in the
// tree: it reads no format, so every import ends at loadFile and changes
// nothing.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "data/speech_track.h"

namespace loquen {

class TextAnalyzer;

class RdxImporter {
 public:
  // Reads the file; false when it cannot be read.
  bool loadFile(const juce::File&) { return false; }
  // Converts the loaded tracks into `track`.
  void convertInto(const SpeechTrack&, TextAnalyzer*, juce::UndoManager*) {}
};

}  // namespace loquen
