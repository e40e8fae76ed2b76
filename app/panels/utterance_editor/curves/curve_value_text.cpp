/*
 * Formats curve values as text, with the unit added in a second step. getValueText decorates the
 * strings from getValueTexts, and pitch is the kind that yields two of them, the frequency and the
 * name from getNoteName.
 */
#include "panels/utterance_editor/curves/curve_value_text.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "data/curve_kind.h"

namespace loquen::UtteranceEditorImpl {

namespace {

// 20 / ln 10: decibels per unit of log amplitude; the full-scale offset of
// 16-bit samples.
const double kDecibelsPerUnit = 20.0 / std::numbers::ln10;
const double kFullScaleDecibels = 20.0 * std::log10(32768.0);
const double kLogA0 = std::log(27.5);
const double kCentsPerLogUnit = 1200.0 / std::numbers::ln2;

// Rounds down for negative results as well, which notes below A0 need.
long long floorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

juce::String getNoteName(double logFrequency) {
  static const char* const names[12] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
  const auto cents = static_cast<long long>(std::floor((logFrequency - kLogA0) * kCentsPerLogUnit + 0.5));
  // Picks the nearest semitone, leaving a deviation of -50 to +49 cents. 4770 cents give semitone
  // 48 and deviation -30, which reads "A4-30".
  const long long semitone = floorDiv(cents + 50, 100);
  // Semitones count from A but octave numbers change at C, hence the 9: semitone 38 is B3 and 39
  // is C4.
  const long long octave = floorDiv(semitone + 9, 12);
  const long long deviation = cents - 100 * semitone;
  // The remainder is negative below A0, so it is shifted into 0..11: semitone -1 gives index 11,
  // "G#".
  const long long index = ((semitone % 12) + 12) % 12;
  juce::String text(names[index]);
  text << juce::String(octave) << (deviation >= 0 ? "+" : "-");
  if (std::llabs(deviation) < 10) text << "0";
  text << juce::String(std::llabs(deviation));
  return text;
}

juce::StringArray getValueTexts(int kind, double value) {
  switch (static_cast<CurveKind>(kind)) {
    case CurveKind::kVolume:
      return {juce::String(kDecibelsPerUnit * value - kFullScaleDecibels, 1)};
    case CurveKind::kPitch:
      return {juce::String(std::exp(value), 1), getNoteName(value)};
    case CurveKind::kAlpha:
    case CurveKind::kHuskiness:
      return {juce::String(value, 2)};
    default:
      return {};
  }
}

juce::String getValueText(int kind, double value) {
  const juce::StringArray texts = getValueTexts(kind, value);
  if (texts.isEmpty()) return {};
  switch (static_cast<CurveKind>(kind)) {
    case CurveKind::kVolume:
      return texts[0] + "dB";
    case CurveKind::kPitch:
      return texts[0] + "Hz [" + texts[1] + "]";
    default:
      return texts[0];
  }
}

}  // namespace loquen::UtteranceEditorImpl
