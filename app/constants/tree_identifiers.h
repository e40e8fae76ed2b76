#pragma once

// Node types and property names of the trees that are not the project (user
// dictionaries, presets, copied rows) and of the analysed-text markup. The
// project tree's own names live with the project model.

#include <juce_core/juce_core.h>

namespace loquen {

namespace LegacyIds {
// Read by the load-time conversion of older project layouts.
inline const juce::Identifier contents{"Contents"};
}  // namespace LegacyIds

namespace MarkupIds {
inline const juce::Identifier acousticPhrase{"acoustic_phrase"};
inline const juce::Identifier word{"word"};
inline const juce::Identifier pronunciation{"pronunciation"};
inline const juce::Identifier phoneme{"phoneme"};
inline const juce::Identifier chain{"chain"};
inline const juce::Identifier hl{"hl"};
}  // namespace MarkupIds

namespace DictionaryIds {
inline const juce::Identifier wordList{"WordList"};
inline const juce::Identifier word{"Word"};
inline const juce::Identifier representation{"representation"};
inline const juce::Identifier pronunciation{"pronunciation"};
// Japanese words; "pos" is also the English word's part of speech.
inline const juce::Identifier pos{"pos"};
inline const juce::Identifier ctype{"ctype"};
inline const juce::Identifier cform{"cform"};
inline const juce::Identifier cost{"cost"};
inline const juce::Identifier priority{"priority"};
inline const juce::Identifier original{"original"};
inline const juce::Identifier reading{"reading"};
inline const juce::Identifier accent{"accent"};
}  // namespace DictionaryIds

namespace PresetIds {
inline const juce::Identifier presets{"Presets"};
inline const juce::Identifier group{"Group"};
inline const juce::Identifier preset{"Preset"};
inline const juce::Identifier style{"Style"};
inline const juce::Identifier weight{"Weight"};
inline const juce::Identifier name{"name"};
inline const juce::Identifier speaker{"speaker"};
inline const juce::Identifier value{"value"};
inline const juce::Identifier autoValue{"auto"};
}  // namespace PresetIds

namespace ClipboardIds {
// The columns a copied sentence-list row holds.
inline const juce::Identifier columns{"columns"};
}  // namespace ClipboardIds

namespace StyleWaypointIds {
// The style waypoint inside "FrameStyle"; "Value"/"value" also name the
// entries of the style clipboard tree "StyleContainer".
inline const juce::Identifier waypoint{"Value"};
inline const juce::Identifier pos{"pos"};
inline const juce::Identifier value{"value"};
}  // namespace StyleWaypointIds

}  // namespace loquen
