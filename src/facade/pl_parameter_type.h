#pragma once

// The public parameter types of PLLoquen::GetParameters, SetParameters and
// ResetParameters. The numbers are the facade's; the synthesizer has its own
// numbering of the same streams (AcousticParameterType and friends), which
// PLLoquen maps them to: the facade's LOG_F0 (8) is the synthesizer's LF0
// (5), while the synthesizer's 8 is the log F0 with vibrato.

namespace plloquen2 {

enum class PLParameterType : int {
  // Style weights per phoneme for the duration model.
  DURATION_STYLE_WEIGHTS = 0,
  // Phoneme timing: the end times in seconds of the five states of every
  // phoneme; the fifth is the end of the phoneme.
  TIMING = 1,
  // Values 1 and 0 of the timing network's per-state parameters.
  STATE_PARAMETER_SECOND = 2,
  STATE_PARAMETER_FIRST = 3,
  // Frame curves at 200 frames per second.
  ALPHA = 6,
  VOLUME = 7,
  LOG_F0 = 8,
  HUSKINESS = 12,
  // Style weights per frame for the acoustic model.
  FRAME_STYLE_WEIGHTS = 13,
  // Generated frames of the spectrum, the aperiodicity and log F0 with its
  // voicing flag.
  MEL_CEPSTRUM = 101,
  BAND_APERIODICITY = 102,
  LOG_F0_WITH_VOICING = 103,
  // The model-generated curves, before the user's edits.
  GENERATED_ALPHA = 8301,
  GENERATED_VOLUME = 8302,
  GENERATED_LOG_F0 = 8303,
  GENERATED_HUSKINESS = 8306,
};

// Markers in the value lists: GetParameters gives kPLMissingValue for a value
// the engine does not have; SetParameters leaves an element of
// kPLUnspecifiedValue to the engine.
inline constexpr double kPLMissingValue = -1e10;
inline constexpr double kPLUnspecifiedValue = -2e10;
// A begin or end time of GetParameters that is not above 0 stands for the
// start, respectively the end, of the utterance.
inline constexpr double kPLOpenTime = -1e10;

// The facade's integer form of a type, as the int operations take it.
constexpr int ToInt(PLParameterType type) { return static_cast<int>(type); }

}  // namespace plloquen2
