#pragma once

// "keymap.xml": the user's key mappings where they differ from the defaults
// (root "KEYMAPPINGS", "MAPPING" children for added keys, "UNMAPPING" for
// removed default keys), with CRLF line ends.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen::LoquenProcessorEditorImpl {

// The XML text written for `mappings`, every line ending in CRLF; empty when
// the mapping set yields no XML.
juce::String makeKeyMappingsText(const juce::KeyPressMappingSet& mappings);

// Writes the mappings to `target` through a temporary file beside it that is
// then renamed over it, so a failed write leaves the old file whole and no
// shared folder is involved. Creates the target's folder when missing.
// Answers false when nothing was written.
bool saveKeyMappingsFile(const juce::KeyPressMappingSet& mappings, const juce::File& target);

}  // namespace loquen::LoquenProcessorEditorImpl
