#pragma once

// The preset tree and its file "preset.json".
//
// The tree: "Presets" > "Group" ("speaker": a voice speaker, "*" for every
// voice, none for the automatic Default) > "Preset" ("name"; "speaker" on a
// preset built from a sentence; "auto" 1 on the Default) > one node per
// global parameter (its "value" a decimal text with four digits) and at
// most one "Style" > "Weight" ("name", "value" with three digits). Values
// are kept and compared as these texts.
//
// The file: one JSON array of preset objects in a fixed layout (two-space
// steps; members speaker, name, the six parameters, style), UTF-8 without a
// byte-order mark, LF line breaks. Reading keeps only floating-point
// numbers (1.0, 1e-3; not 1) for parameters and weights, groups presets by
// speaker in code-point order of the speaker texts ("*" first) and keeps the
// file order inside a group. A file that cannot be read, does not parse or
// is no array gives no presets and must never be overwritten: loading
// reports whether saving is allowed.
//
//   juce::ValueTree presets(PresetIds::presets);
//   const bool writable = loadPresetFile(settings.getPresetFile(), presets);
//   ... edit ...
//   savePresetFile(settings.getPresetFile(), presets, writable);

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

namespace loquen {

// One global parameter as presets store it: its id (0 speed, 2 volume,
// 1 pitch, 3 alpha, 6 intonation, 4 huskiness), node type, file key and
// the Default preset's value; rows in the order presets are built, read,
// written, compared and applied.
struct PresetParameter {
  int parameterId;
  juce::Identifier nodeType;
  const char* fileKey;
  const char* defaultValue;
};
const std::array<PresetParameter, 6>& getPresetParameters();
// The row of a node type; none for any other type.
const PresetParameter* findPresetParameter(const juce::Identifier& nodeType);

// Fixed notation with `digits` digits after the point, independent of the
// process locale; a negative value keeps its sign also when it rounds to 0.
juce::String formatPresetDecimal(double value, int digits);
inline juce::String formatPresetParameter(double value) { return formatPresetDecimal(value, 4); }
inline juce::String formatPresetWeight(double value) { return formatPresetDecimal(value, 3); }

// Reads the file's text into `presets` (emptied first); false for a text
// that does not parse or is no array (the tree then stays empty). An empty
// or white-space text is a success with no presets.
bool parsePresetsJson(const juce::String& text, juce::ValueTree& presets);
// The whole file text of the tree; groups without a speaker are left out.
juce::String createPresetsJson(const juce::ValueTree& presets);

// Loads "preset.json" into `presets` (emptied first); returns whether the
// file may be overwritten: a missing file may, one that cannot be read or
// parsed may not.
bool loadPresetFile(const juce::File& file, juce::ValueTree& presets);
// Writes the tree through a temporary file in the same folder and a
// rename; nothing (false) when `writable` is false.
bool savePresetFile(const juce::File& file, const juce::ValueTree& presets, bool writable);

}  // namespace loquen
