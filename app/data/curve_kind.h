#pragma once

// The kinds of a sentence's synthesis data, one numbering shared by the
// model's readers and writers, the monitors, the processor's cache and the
// editors: the phoneme durations, the style weights per phoneme, the timing
// and the frame curves. The numbers are the project's own; the processor
// maps them to the engine's parameter types in one place
// (processor/curve_kind_parameters.h).

namespace loquen {

enum class CurveKind {
  // Per phoneme: the durations in seconds (unedited, or as edited and
  // stored in "PhonemeDuration").
  kPhonemeDurations = 0,
  // The style weights per phoneme, the weights of each phoneme one after
  // the other.
  kStyleWeightsPerPhoneme = 1,
  // The timing: the end of each of the five states of every phoneme, in
  // ticks from the sentence start. Also the kind the monitors report when
  // the phoneme durations change, which moves every frame.
  kTiming = 2,
  // Frame curves, one value per 5 ms frame.
  kAlpha = 5,
  kVolume = 6,
  kPitch = 7,
  kHuskiness = 8,
  // The style weights per frame, the weights of each frame one after the
  // other.
  kStyleWeightsPerFrame = 9,
};

// The kind's number as stored and reported.
constexpr int toInt(CurveKind kind) { return static_cast<int>(kind); }

// The four curves a user draws: alpha, volume, pitch and huskiness.
constexpr bool isDrawnCurve(CurveKind kind) {
  return kind == CurveKind::kAlpha || kind == CurveKind::kVolume || kind == CurveKind::kPitch ||
         kind == CurveKind::kHuskiness;
}

// The kinds read per frame: the drawn curves and the style weights per frame.
constexpr bool isFrameCurve(CurveKind kind) { return isDrawnCurve(kind) || kind == CurveKind::kStyleWeightsPerFrame; }

}  // namespace loquen
