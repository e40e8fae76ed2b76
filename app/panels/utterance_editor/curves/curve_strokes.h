#pragma once

// What a drawing gesture does to the frames: the draw, line and eraser
// tools collect values in a buffer while the mouse is pressed
// (writeStrokeSegment per drag event) and turn it into the curve to store at
// the release (mergeDrawnStroke, mergeErasedStroke).

#include <optional>

#include "panels/utterance_editor/curves/curve_frames.h"

namespace loquen::UtteranceEditorImpl {

// A point of a stroke: ticks from the sentence start and a curve value.
struct StrokePoint {
  int64_t time = 0;
  double value = 0.0;
};

// Writes the frames whose centre c lies in [A.t, B.t) (A the earlier of p
// and q by time, p first when both are equal), below the buffer's length:
// a gap when erasing, else the straight line from A to B at c. Nothing when
// the times are equal. Returns the number of frames written.
int writeStrokeSegment(FrameCurve& buffer, StrokePoint p, StrokePoint q, bool erase);

// The stored curve after a draw or line stroke: `stored` extended with gaps
// to the buffer's length, every finite buffer value clamped to [low, high]
// in its place, the rest (frames beyond the buffer too) as stored. None when
// the buffer holds no finite value.
std::optional<FrameCurve> mergeDrawnStroke(FrameCurve stored, const FrameCurve& buffer, double low, double high);

// The stored curve after an eraser stroke: the buffer itself, or none when
// it equals the stored curve.
std::optional<FrameCurve> mergeErasedStroke(const FrameCurve& stored, const FrameCurve& buffer);

}  // namespace loquen::UtteranceEditorImpl
