/*
 * Maps times, seconds and values to pixels and back, from the owner's current scale and the two
 * stored offsets. Integer results are computed in double and narrowed last, through toPixel and
 * toTicks, which saturate instead of overflowing. Single positions round to nearest, while
 * non-empty ranges round outwards to cover every pixel or tick they touch.
 */
#include "panels/timeline/timeline_component_impl_base.h"

#include "common/tick_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loquen {

namespace {

constexpr double ticksPerSecondD = static_cast<double>(kTicksPerSecond);

int toPixel(double value) {
  return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

juce::int64 toTicks(double value) {
  // std::clamp would let NaN through to the cast. The upper limit below is the largest double
  // under 2^63, since 2^63 itself does not fit.
  if (std::isnan(value)) return 0;
  return static_cast<juce::int64>(std::clamp(value, -9.2233720368547758e18, 9.2233720368547748e18));
}

}  // namespace

TickRange TimelineComponentImplBase::getVisibleTimeRange() const {
  return owner != nullptr ? owner->getVisibleTimeRange() : TickRange();
}

double TimelineComponentImplBase::getScale() const { return owner != nullptr ? owner->getScale() : 0.0; }

// Keeps the pixel-to-time direction from dividing by zero. The other direction uses the raw scale,
// so at scale 0 every time lands on the offset and the two are not inverses.
double TimelineComponentImplBase::getDivisorScale() const {
  const double s = getScale();
  return s > 0.0 ? s : 1.0;
}

double TimelineComponentImplBase::pixelOffset() const {
  return static_cast<double>(xOffset) + static_cast<double>(timelineOffset);
}

double TimelineComponentImplBase::unoffset(int x) const {
  // In 64 bits first: an offset past 2^31 must not wrap.
  return static_cast<double>(static_cast<juce::int64>(x) - xOffset - timelineOffset);
}

int TimelineComponentImplBase::timeToX(juce::int64 time) const {
  return toPixel(std::floor(static_cast<double>(time) * getScale() + 0.5) + pixelOffset());
}

// With s = 0.5 and no offset, times 3 to 5 give 1.5 and 2.5, so pixels [1, 3), whereas timeToX(3)
// rounds to 2.
PixelRange TimelineComponentImplBase::timeRangeToX(TickRange range) const {
  const double s = getScale();
  const double start = std::floor(static_cast<double>(range.getStart()) * s);
  if (range.getStart() == range.getEnd()) return PixelRange::emptyRange(toPixel(start + pixelOffset()));
  const double end = std::max(start, std::ceil(static_cast<double>(range.getEnd()) * s));
  return {toPixel(start + pixelOffset()), toPixel(end + pixelOffset())};
}

juce::int64 TimelineComponentImplBase::xToTime(int x) const {
  return toTicks(std::floor(unoffset(x) / getDivisorScale() + 0.5));
}

TickRange TimelineComponentImplBase::xRangeToTime(PixelRange range) const {
  const auto start = toTicks(std::floor(unoffset(range.getStart()) / getDivisorScale()));
  if (range.getStart() == range.getEnd()) return TickRange::emptyRange(start);
  return {start, std::max(start, toTicks(std::ceil(unoffset(range.getEnd()) / getDivisorScale())))};
}

int TimelineComponentImplBase::secondsToX(double seconds) const {
  return toPixel(std::floor(seconds * ticksPerSecondD * getScale() + 0.5) + pixelOffset());
}

double TimelineComponentImplBase::xToSeconds(int x) const { return unoffset(x) / (getDivisorScale() * ticksPerSecondD); }

double ValueTimelineComponentImplBase::yToValue(double y) const { return isDegenerate() ? low : high - y / valueScale; }

int ValueTimelineComponentImplBase::valueToY(double value) const {
  return isDegenerate() ? 0 : toPixel(std::floor((high - value) * valueScale + 0.5));
}

// y runs downwards, so the range's upper value gives the top edge. With high = 10 and a value
// scale of 4, values 2.125 to 7.625 give 31.5 and 9.5, hence [9, 32).
PixelRange ValueTimelineComponentImplBase::valueRangeToY(juce::Range<double> range) const {
  if (isDegenerate()) return {};
  const double top = std::floor((high - range.getEnd()) * valueScale);
  if (range.isEmpty()) return PixelRange::emptyRange(toPixel(top));
  return {toPixel(top), toPixel(std::max(top, std::ceil((high - range.getStart()) * valueScale)))};
}

}  // namespace loquen
