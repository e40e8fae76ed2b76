#pragma once

// The texts of a curve value as the status bar shows them.
//
//   volume (6)            20/ln 10 × v − 20 log10 32768, one decimal: "-90.3"
//   pitch (7)             the frequency exp(v) with one decimal and the note
//                         of the nearest cent above A0 (27.5 Hz): "440.0",
//                         "A4+00"; "A4-30" is 30 cents below A4
//   alpha, huskiness      v with two decimals: "0.50"
//
// With the unit: "-90.3dB", "440.0Hz [A4+00]", "0.50".

#include <juce_core/juce_core.h>

namespace loquen::UtteranceEditorImpl {

// The texts of a value of the kind; empty for a kind that is no drawn curve.
juce::StringArray getValueTexts(int kind, double value);
// The value with its unit; empty when the kind gives no text.
juce::String getValueText(int kind, double value);
// The note name of a natural-log frequency ("C4+05").
juce::String getNoteName(double logFrequency);

}  // namespace loquen::UtteranceEditorImpl
