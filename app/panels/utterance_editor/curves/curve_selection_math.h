#pragma once

// The arithmetic of the curve selection box, apart from its components.
//
// A selection captures a copy of the base curve together with the box it was
// selected in (the source time and value ranges). Moving or resizing the box
// maps each frame centre c inside the new box back to a source time
//   s = source start + floor((c − box start) × Ls / Lb)
// (Ls, Lb the source and box lengths; the product of two tick spans passes
// 64 bits beyond about 112 s each, so it is formed in 128 bits), reads the
// captured curve there (linear between frame centres, only values inside the
// source value span) and scales the value from the source span to the box's:
//   (u − source low) × Sb / Ss + box low.
// Committing erases the edited values left at the old place inside the old
// value span and writes the mapped values, clamped to the axis.
//
// Box geometry: pixel spans x1..x2 and y1..y2 make the component bounds
// (x1, y1 − 1, x2 − x1, y2 − y1 + 2), one pixel above and below the span.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

#include "panels/timeline/timeline_component_impl_base.h"
#include "panels/utterance_editor/curves/curve_frames.h"

namespace loquen::UtteranceEditorImpl {

using ValueRange = juce::Range<double>;

// A copy of a curve and the box it was selected in.
struct CapturedSelection {
  FrameCurve values;
  TickRange sourceTimeRange;
  ValueRange sourceValueRange;
};

// The captured value at a time: linear between two finite neighbours, the
// finite one after a gap, a gap outside the source value span [low, high).
double interpolateCaptured(const CapturedSelection& captured, int64_t time);

// The lowest and highest finite value of the frames starting before `end`
// from floor(max(start, 0) / 135,000); none without a finite value.
std::optional<std::pair<double, double>> getCapturedValueRange(const FrameCurve& values, TickRange range);

// source start + floor((centre − box start) × source length / box length),
// exact for every 64-bit span; the box length is above 0.
int64_t mapToSourceTime(int64_t centre, TickRange box, TickRange source);

// One frame of the box with its mapped value (unclamped; NaN for a gap).
struct MappedFrame {
  int64_t frame;
  double value;
};

// The frames of the box (centre inside [box start, box end), below
// `frameCount`) with their mapped values; empty when a span is degenerate.
std::vector<MappedFrame> mapSelectionIntoBox(const CapturedSelection& captured, TickRange boxTime, ValueRange boxValue,
                                             int64_t frameCount);

// The edited curve after a move or resize, or none when the curve comes out
// as it was (erasing a value and writing it back is no change) or a
// span is degenerate. The curve is extended with gaps to `frameCount` (the
// synthesised length); frames beyond stay as they are.
std::optional<FrameCurve> commitMovedCurve(FrameCurve edited, int64_t frameCount, const CapturedSelection& captured,
                                           TickRange pressTime, ValueRange pressValue, TickRange boxTime,
                                           ValueRange boxValue, ValueRange axis);

// The edited curve with the values inside the box removed: inside the box's
// frames a value outside [low axis, high axis) is first clamped to the axis,
// then a value in [box low, box high) becomes a gap. `changed` tells whether
// a frame changed.
struct DeletedCurve {
  FrameCurve values;
  bool changed = false;
};
DeletedCurve deleteInBox(FrameCurve edited, TickRange boxTime, ValueRange boxValue, ValueRange axis);

// The component bounds of pixel spans, and of time and value ranges.
juce::Rectangle<int> boxBoundsForSpans(PixelRange x, PixelRange y);
juce::Rectangle<int> boxBoundsFor(const ValueTimelineComponentImplBase& axis, TickRange time, ValueRange value);

// The box's ranges after its bounds changed from those of (time, value): a
// kept left edge keeps the start, a kept width keeps the length (a move), a
// kept bottom edge keeps the low value, a kept height keeps the span.
void updateRangesFromBounds(const ValueTimelineComponentImplBase& axis, juce::Rectangle<int> bounds, TickRange& time,
                            ValueRange& value);

// A box being drawn from the press to the pointer (surface coordinates).
struct DrawnBox {
  TickRange time;
  ValueRange value;
  juce::Rectangle<int> bounds;
};
// `fitted` is the value range to take instead of the pointer's (Alt held and
// a finite captured value): its pixel span comes from the axis.
DrawnBox drawBox(const ValueTimelineComponentImplBase& axis, juce::Point<float> press, juce::Point<float> pointer,
                 std::optional<std::pair<double, double>> fitted);

// The value range of the whole curve for "Select All": (lowest, the next
// double above the highest); none without a finite value.
std::optional<ValueRange> wholeCurveValueRange(const FrameCurve& values);
// The next double above `value`.
double nextAbove(double value);

}  // namespace loquen::UtteranceEditorImpl
