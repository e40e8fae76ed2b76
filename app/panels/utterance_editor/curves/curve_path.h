#pragma once

// The paths a curve surface paints. A curve's path joins the frame centres
// of consecutive finite frames with straight lines; a gap starts a new
// sub-path, so a single finite frame between gaps gives a sub-path without a
// segment and draws nothing. The fill below a curve closes every sub-path
// down to the surface's bottom edge.

#include <juce_graphics/juce_graphics.h>

#include "panels/timeline/timeline_component_impl_base.h"
#include "panels/utterance_editor/curves/curve_frames.h"

namespace loquen::UtteranceEditorImpl {

// The y of a value on the axis as a float: (high − value) × scale, 0 when the
// axis is degenerate.
float valueToCurveY(const ValueTimelineComponentImplBase& axis, double value);

juce::Path createCurvePath(const FrameCurve& values, const ValueTimelineComponentImplBase& axis);
// The same from points already placed (x, y), NaN y for a gap.
juce::Path createPathFromPoints(const std::vector<juce::Point<float>>& points);

// Whether the path draws anything: at least one line segment.
bool hasLineSegment(const juce::Path& path);

// Every sub-path of `curve` closed down to y = `height`.
juce::Path createFillBelowPath(const juce::Path& curve, float height);

}  // namespace loquen::UtteranceEditorImpl
