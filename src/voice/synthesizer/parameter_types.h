#pragma once

// The synthesizer's numbering of the parameters it reads and edits, for the
// four families of operations of ISynthesizer. The facade maps its own
// public types (PLParameterType) onto these; the two numberings differ
// (the synthesizer's 8 is the log F0 with vibrato, the facade's 8 is the
// edited log F0, here LF0 = 5).

namespace plloquen2 {

// GetAcousticParameters, SetAcousticParameters and ResetAcousticParameters:
// the frame style weights and the generated streams, "ORIGINAL_" ones as
// the networks gave them before the user's edits.
enum class AcousticParameterType : int {
  FRAME_STYLE_WEIGHTS = 1,
  // Type 2 names no stream: reading it gives false.
  ALPHA = 3,
  C0 = 4,
  LF0 = 5,
  VIBRATO_DEPTH = 6,
  VIBRATO_RATE = 7,
  LF0_WITH_VIBRATO = 8,
  MGC = 9,
  ORIGINAL_LF0_WITH_VUV = 10,
  ORIGINAL_VIB_WITH_VUV = 11,
  BAP = 12,
  HUSKY = 13,
  PITCH_TUNE = 14,
  ORIGINAL_ALPHA = 15,
  ORIGINAL_C0 = 16,
  ORIGINAL_LF0 = 17,
  ORIGINAL_VIBRATO_DEPTH = 18,
  ORIGINAL_VIBRATO_RATE = 19,
  ORIGINAL_HUSKY = 20,
  ORIGINAL_PITCH_TUNE = 21,
};

// SetGlobalParameter and GetGlobalParameter (one shift per stream, value
// index 0 but for the vibrato rate), and the vocoder parameter (LF0 only).
enum class GlobalParameterType : int {
  ALPHA = 3,
  C0 = 4,
  LF0 = 5,
  VIBRATO_DEPTH = 6,
  VIBRATO_RATE = 7,
  HUSKY = 13,
  PITCH_TUNE = 14,
};

// GetTimingParameters, SetTimingParameters and ResetTimingParameters: the
// five state end times of every phoneme, and values 1 and 0 of the timing
// network's per-state parameters ("STATE_STATE_PARAM").
enum class TimingParameterType : int {
  STATE_END_TIMES = 2,
  STATE_PARAMETER_SECOND = 4,
  STATE_PARAMETER_FIRST = 5,
};

// GetDurationModelParameters and friends: the style weights per phoneme.
enum class DurationModelParameterType : int {
  PHONEME_STYLE_WEIGHTS = 1,
};

constexpr int ToInt(AcousticParameterType type) { return static_cast<int>(type); }
constexpr int ToInt(GlobalParameterType type) { return static_cast<int>(type); }
constexpr int ToInt(TimingParameterType type) { return static_cast<int>(type); }
constexpr int ToInt(DurationModelParameterType type) { return static_cast<int>(type); }

}  // namespace plloquen2
