/*
 * Turns per-frame curve values into juce paths for stroking and filling. createCurvePath places
 * each frame at the x of its centre and hands the points to createPathFromPoints, which breaks the
 * line wherever y is not finite. hasLineSegment and createFillBelowPath walk such a path element
 * by element and react to sub-path starts and straight lines alone, so curved elements would be
 * ignored.
 */
#include "panels/utterance_editor/curves/curve_path.h"

#include <cmath>

namespace loquen::UtteranceEditorImpl {

// With a value range of 0 to 10 and a scale of 20, the value 10 gives y 0 and the value 4 gives y
// 120.
float valueToCurveY(const ValueTimelineComponentImplBase& axis, double value) {
  const juce::Range<double> range = axis.getValueRange();
  if (axis.getValueScale() == 0.0 || range.getStart() == range.getEnd()) return 0.0f;
  return static_cast<float>((range.getEnd() - value) * axis.getValueScale());
}

juce::Path createPathFromPoints(const std::vector<juce::Point<float>>& points) {
  juce::Path path;
  bool afterGap = true;
  for (const juce::Point<float>& p : points) {
    if (!std::isfinite(p.y)) {
      afterGap = true;
      continue;
    }
    if (afterGap)
      path.startNewSubPath(p);
    else
      path.lineTo(p);
    afterGap = false;
  }
  return path;
}

juce::Path createCurvePath(const FrameCurve& values, const ValueTimelineComponentImplBase& axis) {
  std::vector<juce::Point<float>> points;
  points.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    const auto x = static_cast<float>(axis.timeToX(frameCentre(static_cast<int64_t>(i))));
    points.emplace_back(x, std::isfinite(v) ? valueToCurveY(axis, v) : std::numeric_limits<float>::quiet_NaN());
  }
  return createPathFromPoints(points);
}

bool hasLineSegment(const juce::Path& path) {
  juce::Path::Iterator it(path);
  while (it.next())
    if (it.elementType == juce::Path::Iterator::lineTo) return true;
  return false;
}

juce::Path createFillBelowPath(const juce::Path& curve, float height) {
  juce::Path fill;
  juce::Path::Iterator it(curve);
  bool open = false;
  float lastX = 0.0f;
  // Uses lastX of the sub-path being ended, so it has to run before a new start overwrites lastX,
  // and once more after the loop for the final sub-path.
  const auto close = [&] {
    if (!open) return;
    fill.lineTo(lastX, height);
    fill.closeSubPath();
    open = false;
  };
  while (it.next()) {
    if (it.elementType == juce::Path::Iterator::startNewSubPath) {
      close();
      fill.startNewSubPath(it.x1, height);
      fill.lineTo(it.x1, it.y1);
      open = true;
      lastX = it.x1;
    } else if (it.elementType == juce::Path::Iterator::lineTo) {
      fill.lineTo(it.x1, it.y1);
      lastX = it.x1;
    }
  }
  close();
  return fill;
}

}  // namespace loquen::UtteranceEditorImpl
