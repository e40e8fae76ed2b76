/*
 * Interpolates pointer segments into a frame buffer and merges that buffer into the stored curve.
 * In a drawn stroke a NaN in the buffer means untouched and is skipped; in an erased stroke the
 * buffer replaces the curve whole, so it has to carry the values that are to survive.
 */
#include "panels/utterance_editor/curves/curve_strokes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loquen::UtteranceEditorImpl {

int writeStrokeSegment(FrameCurve& buffer, StrokePoint p, StrokePoint q, bool erase) {
  const StrokePoint a = q.time < p.time ? q : p;
  const StrokePoint b = q.time < p.time ? p : q;
  if (a.time == b.time) return 0;
  const double span = static_cast<double>(b.time - a.time);
  int written = 0;
  const auto length = static_cast<int64_t>(buffer.size());
  for (int64_t i = firstFrameAtOrAfter(a.time); i < length; ++i) {
    const int64_t c = frameCentre(i);
    if (c < a.time) continue;
    // The end is excluded so that the next segment, starting at this point and running on
    // forwards, does not write the same frame again.
    if (c >= b.time) break;
    if (erase) {
      buffer[static_cast<size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
    } else {
      // From value 2 at time 0 to value 6 at time 100, a centre at 25 gives 0.25 × 6 + 0.75 × 2 =
      // 3.
      buffer[static_cast<size_t>(i)] = (static_cast<double>(c - a.time) / span) * b.value +
                                       (static_cast<double>(b.time - c) / span) * a.value;
    }
    ++written;
  }
  return written;
}

std::optional<FrameCurve> mergeDrawnStroke(FrameCurve stored, const FrameCurve& buffer, double low, double high) {
  if (!hasFiniteValue(buffer)) return std::nullopt;
  if (stored.size() < buffer.size()) stored.resize(buffer.size(), std::numeric_limits<double>::quiet_NaN());
  for (size_t i = 0; i < buffer.size(); ++i)
    if (std::isfinite(buffer[i])) stored[i] = std::clamp(buffer[i], low, high);
  return stored;
}

std::optional<FrameCurve> mergeErasedStroke(const FrameCurve& stored, const FrameCurve& buffer) {
  if (sameCurve(stored, buffer)) return std::nullopt;
  return buffer;
}

}  // namespace loquen::UtteranceEditorImpl
