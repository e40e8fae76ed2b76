#pragma once

// Frames of the drawn curves: one value per 135,000 ticks from the sentence
// start, frame i valued at its centre 135,000 i + 67,500; NaN is a gap.

#include <cstdint>
#include <vector>

namespace loquen::UtteranceEditorImpl {

using FrameCurve = std::vector<double>;

inline constexpr int64_t kCurveFrameTicks = 135'000;
inline constexpr int64_t kCurveHalfFrameTicks = 67'500;

constexpr int64_t frameCentre(int64_t frame) { return kCurveFrameTicks * frame + kCurveHalfFrameTicks; }

// The first frame whose centre is not before `time`.
constexpr int64_t firstFrameAtOrAfter(int64_t time) {
  return time <= kCurveHalfFrameTicks ? 0 : (time + kCurveHalfFrameTicks - 1) / kCurveFrameTicks;
}

// The same length and, frame by frame, two gaps or two equal numbers.
bool sameCurve(const FrameCurve& a, const FrameCurve& b);
bool hasFiniteValue(const FrameCurve& values);

}  // namespace loquen::UtteranceEditorImpl
