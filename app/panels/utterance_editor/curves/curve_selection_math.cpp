/*
 * Computes what a selection box does to a curve and where the box sits in pixels. commitMovedCurve
 * erases the old place and then writes what mapSelectionIntoBox returns, which sends each frame
 * centre through mapToSourceTime and reads the captured copy with interpolateCaptured. Value
 * ranges are half-open, so ranges fitted to data end at nextAbove of the highest value to keep
 * that value inside. boxBoundsForSpans adds a one-pixel margin above and below that
 * updateRangesFromBounds takes off again.
 */
#include "panels/utterance_editor/curves/curve_selection_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loquen::UtteranceEditorImpl {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

double frameAt(const FrameCurve& values, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(values.size()) ? values[static_cast<size_t>(index)] : kGap;
}

bool isEmptySpan(TickRange range) { return range.getEnd() - range.getStart() <= 0; }
// The negated comparison makes a NaN length count as empty too.
bool isEmptySpan(ValueRange range) { return !(range.getEnd() - range.getStart() > 0.0); }

double pixelOffset(const TimelineComponentImplBase& axis) {
  return static_cast<double>(axis.getXOffset()) + static_cast<double>(axis.getTimelineOffset());
}

// Converting a double outside the 64-bit range to an integer is undefined, so the value is clamped
// first. The upper limit is the largest double below 2^63, because 2^63 itself no longer fits. NaN
// would pass through the clamp and is turned into 0 beforehand.
int64_t toTicks(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, -9.2233720368547758e18, 9.2233720368547748e18));
}

}  // namespace

double nextAbove(double value) { return std::nextafter(value, std::numeric_limits<double>::infinity()); }

double interpolateCaptured(const CapturedSelection& captured, int64_t time) {
  const FrameCurve& values = captured.values;
  const auto n = static_cast<int64_t>(values.size());
  double result = kGap;
  if (time < 0) {
    return kGap;
  } else if (time < kCurveHalfFrameTicks) {
    result = frameAt(values, 0);
  } else {
    // k is the frame whose centre lies at or before the time, and d is the distance past that
    // centre. A quarter of a frame past it, two finite neighbours give 0.75 a + 0.25 b.
    const int64_t k = (time - kCurveHalfFrameTicks) / kCurveFrameTicks;
    const int64_t d = time - frameCentre(k);
    if (k + 1 < n) {
      const double a = values[static_cast<size_t>(k)];
      const double b = values[static_cast<size_t>(k + 1)];
      if (std::isfinite(a) && std::isfinite(b))
        result = (static_cast<double>(kCurveFrameTicks - d) * a + static_cast<double>(d) * b) /
                 static_cast<double>(kCurveFrameTicks);
      else if (std::isfinite(a))
        result = a;
      else
        result = time < kCurveFrameTicks * (k + 1) ? kGap : b;
    } else {
      // The last frame has no right neighbour, so its value is held for one frame length from its
      // centre; later times index past the end and give a gap.
      result = frameAt(values, k);
    }
  }
  // The span is tested on the interpolated value, not on its neighbours, so a line that crosses
  // the span's edge contributes the part that lies inside.
  if (std::isfinite(result) &&
      (result < captured.sourceValueRange.getStart() || result >= captured.sourceValueRange.getEnd()))
    return kGap;
  return result;
}

std::optional<std::pair<double, double>> getCapturedValueRange(const FrameCurve& values, TickRange range) {
  std::optional<std::pair<double, double>> found;
  const auto n = static_cast<int64_t>(values.size());
  // Starts at the frame that contains the range start, even if its centre lies earlier. A range
  // from 200,000 to 405,000 visits frames 1 and 2; frame 3 starts exactly at the end and is left
  // out.
  for (int64_t k = std::max<int64_t>(range.getStart(), 0) / kCurveFrameTicks;
       k < n && kCurveFrameTicks * k < range.getEnd(); ++k) {
    const double v = values[static_cast<size_t>(k)];
    if (!std::isfinite(v)) continue;
    if (!found)
      found = std::make_pair(v, v);
    else
      found = std::make_pair(std::min(found->first, v), std::max(found->second, v));
  }
  return found;
}

int64_t mapToSourceTime(int64_t centre, TickRange box, TickRange source) {
  const __int128 product = static_cast<__int128>(centre - box.getStart()) * (source.getEnd() - source.getStart());
  const __int128 length = box.getEnd() - box.getStart();
  // C++ division truncates towards zero, so a negative inexact quotient is lowered by one to get
  // the floor. With box 0..3, source 10..12 and centre -1 the product is -2, the quotient goes
  // from 0 to -1 and the result is 9.
  __int128 quotient = product / length;
  if (product % length != 0 && (product < 0) != (length < 0)) --quotient;
  return source.getStart() + static_cast<int64_t>(quotient);
}

std::vector<MappedFrame> mapSelectionIntoBox(const CapturedSelection& captured, TickRange boxTime, ValueRange boxValue,
                                             int64_t frameCount) {
  std::vector<MappedFrame> frames;
  // These checks also protect the divisions below by the source value length and, in
  // mapToSourceTime, by the box length.
  if (isEmptySpan(boxTime) || isEmptySpan(boxValue) || isEmptySpan(captured.sourceTimeRange) ||
      isEmptySpan(captured.sourceValueRange))
    return frames;
  const double sourceLow = captured.sourceValueRange.getStart();
  const double valueRatio = boxValue.getLength() / captured.sourceValueRange.getLength();
  for (int64_t j = firstFrameAtOrAfter(boxTime.getStart()); j < frameCount; ++j) {
    const int64_t c = frameCentre(j);
    if (c >= boxTime.getEnd()) break;
    const double u = interpolateCaptured(captured, mapToSourceTime(c, boxTime, captured.sourceTimeRange));
    // With source values 2..4 and box values 10..16 the ratio is 3, so a captured 3 becomes 13.
    // Gap frames stay in the list as NaN, and commitMovedCurve passes over them, leaving whatever
    // the curve holds there.
    frames.push_back({j, std::isfinite(u) ? (u - sourceLow) * valueRatio + boxValue.getStart() : kGap});
  }
  return frames;
}

std::optional<FrameCurve> commitMovedCurve(FrameCurve edited, int64_t frameCount, const CapturedSelection& captured,
                                           TickRange pressTime, ValueRange pressValue, TickRange boxTime,
                                           ValueRange boxValue, ValueRange axis) {
  if (isEmptySpan(boxTime) || isEmptySpan(boxValue) || isEmptySpan(captured.sourceTimeRange) ||
      isEmptySpan(captured.sourceValueRange))
    return std::nullopt;
  // Edited frames beyond the synthesised length are kept, not cut.
  if (static_cast<int64_t>(edited.size()) < frameCount) edited.resize(static_cast<size_t>(frameCount), kGap);
  // Copied after the extension so that both curves have the same length in the final comparison.
  // The extension also guarantees that the mapped frames, which lie below frameCount, index inside
  // the curve.
  const FrameCurve before = edited;
  const auto length = static_cast<int64_t>(edited.size());
  // Erasing comes before writing because the old and new boxes may overlap; the other way round
  // would remove freshly moved values. The moved values come from the captured copy, so erasing
  // here cannot affect them.
  for (int64_t i = firstFrameAtOrAfter(pressTime.getStart()); i < length && frameCentre(i) < pressTime.getEnd(); ++i) {
    double& v = edited[static_cast<size_t>(i)];
    if (std::isfinite(v) && pressValue.getStart() <= v && v < pressValue.getEnd()) {
      v = kGap;
    }
  }
  for (const MappedFrame& frame : mapSelectionIntoBox(captured, boxTime, boxValue, frameCount))
    if (std::isfinite(frame.value))
      edited[static_cast<size_t>(frame.frame)] = std::clamp(frame.value, axis.getStart(), axis.getEnd());
  // Erasing a value and writing it back is no change.
  if (sameCurve(before, edited)) return std::nullopt;
  return edited;
}

DeletedCurve deleteInBox(FrameCurve edited, TickRange boxTime, ValueRange boxValue, ValueRange axis) {
  DeletedCurve result;
  const auto length = static_cast<int64_t>(edited.size());
  for (int64_t i = firstFrameAtOrAfter(boxTime.getStart()); i < length && frameCentre(i) < boxTime.getEnd(); ++i) {
    double& v = edited[static_cast<size_t>(i)];
    // Clamping first lets a box at the axis edge catch values beyond it. On an axis of 0..10 a
    // value of -3 becomes 0, which a box of 0..2 then removes, while a box of 5..8 leaves it at 0.
    if (std::isfinite(v) && (v < axis.getStart() || v >= axis.getEnd())) {
      v = std::clamp(v, axis.getStart(), axis.getEnd());
      result.changed = true;
    }
    if (boxValue.getStart() <= v && v < boxValue.getEnd()) {
      v = kGap;
      result.changed = true;
    }
  }
  result.values = std::move(edited);
  return result;
}

// Spans of x 10..30 and y 5..25 give a rectangle at (10, 4) that is 20 wide and 22 high.
juce::Rectangle<int> boxBoundsForSpans(PixelRange x, PixelRange y) {
  return {x.getStart(), y.getStart() - 1, std::max(x.getEnd() - x.getStart(), 0),
          std::max(y.getEnd() - y.getStart() + 2, 0)};
}

juce::Rectangle<int> boxBoundsFor(const ValueTimelineComponentImplBase& axis, TickRange time, ValueRange value) {
  return boxBoundsForSpans(axis.timeRangeToX(time), axis.valueRangeToY(value));
}

void updateRangesFromBounds(const ValueTimelineComponentImplBase& axis, juce::Rectangle<int> bounds, TickRange& time,
                            ValueRange& value) {
  const int x = bounds.getX();
  const int w = bounds.getWidth();
  const int y = bounds.getY() + 1;
  const int h = std::max(bounds.getHeight() - 2, 0);
  // The old ranges are converted to pixels so that an edge which did not move on screen keeps its
  // exact ticks or value instead of being read back from a rounded pixel.
  const PixelRange oldX = axis.timeRangeToX(time);
  const PixelRange oldY = axis.valueRangeToY(value);
  const int oldWidth = oldX.getEnd() - oldX.getStart();
  const int oldHeight = oldY.getEnd() - oldY.getStart();

  if (x == oldX.getStart() && w != oldWidth) {
    time.setEnd(std::max<int64_t>(time.getStart(), axis.xToTime(x + w)));
  } else if (x != oldX.getStart()) {
    const int64_t start = axis.xToTime(x);
    // A move carries the old length over in ticks, so repeated moves do not stretch or shrink the
    // box through pixel rounding.
    const int64_t end = w == oldWidth ? start + time.getLength() : static_cast<int64_t>(axis.xToTime(x + w));
    time = TickRange(start, std::max(start, end));
  }

  // Pixels grow downwards while values grow upwards, so the bottom edge y + h stands for the low
  // value and the top edge y for the high one.
  if (y + h == oldY.getEnd() && h != oldHeight) {
    value.setEnd(std::max(value.getStart(), axis.yToValue(y)));
  } else if (y + h != oldY.getEnd()) {
    const double high = axis.yToValue(y);
    const double low = h == oldHeight ? high - value.getLength() : axis.yToValue(y + h);
    value = ValueRange(low, std::max(high, low));
  }
}

DrawnBox drawBox(const ValueTimelineComponentImplBase& axis, juce::Point<float> press, juce::Point<float> pointer,
                 std::optional<std::pair<double, double>> fitted) {
  DrawnBox box;
  const double minX = std::min(press.x, pointer.x);
  const double maxX = std::max(press.x, pointer.x);
  const int left = static_cast<int>(std::floor(minX));
  const int right = std::max(left, static_cast<int>(std::ceil(maxX)));
  const double offset = pixelOffset(axis);
  const double scale = axis.getDivisorScale();
  const int64_t start = toTicks(std::floor((minX - offset) / scale));
  // Without the special case, floor and ceil of one fractional position would make a drag without
  // width one tick long.
  const int64_t end = minX == maxX ? start : std::max(start, toTicks(std::ceil((maxX - offset) / scale)));
  box.time = TickRange(start, end);

  PixelRange ySpan;
  if (fitted) {
    const double low = fitted->first;
    // The range excludes its end, so ending at the highest value itself would leave that value out
    // of the selection.
    const double high = std::max(low, nextAbove(fitted->second));
    box.value = ValueRange(low, high);
    ySpan = axis.valueRangeToY(box.value);
  } else {
    const double minY = std::min(press.y, pointer.y);
    const double maxY = std::max(press.y, pointer.y);
    const double low = axis.yToValue(maxY);
    box.value = ValueRange(low, std::max(low, axis.yToValue(minY)));
    const int top = static_cast<int>(std::floor(minY));
    ySpan = PixelRange(top, std::max(top, static_cast<int>(std::ceil(maxY))));
  }
  box.bounds = boxBoundsForSpans(PixelRange(left, right), ySpan);
  return box;
}

std::optional<ValueRange> wholeCurveValueRange(const FrameCurve& values) {
  const auto range = getCapturedValueRange(
      values, TickRange(0, static_cast<int64_t>(values.size()) * kCurveFrameTicks));
  if (!range) return std::nullopt;
  return ValueRange(range->first, std::max(range->first, nextAbove(range->second)));
}

}  // namespace loquen::UtteranceEditorImpl
