/*
 * Draws the ruler in two stages that keep no state between calls. computeRulerTicks turns the clip
 * into a time span, picks a spacing from the scale and lists the marks with their pixels and
 * texts; paintRuler then only fills rectangles and draws those texts. Tick times are multiples of
 * the spacing, so marks stay on the same times while scrolling.
 */
#include "panels/timeline/timeline_ruler.h"

#include "common/tick_time.h"
#include "ui/loquen_look_and_feel.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace loquen {

namespace {

constexpr juce::int64 ticksPerMinute = 60 * kTicksPerSecond;
constexpr juce::int64 tenSeconds = 10 * kTicksPerSecond;
constexpr juce::int64 tenthSecond = kTicksPerSecond / 10;
constexpr double minimumCoarseSpacingPx = 5.0;
constexpr double maximumFineSpacingPx = 50.0;
constexpr float rulerFontHeight = 14.0f;

struct Spacing {
  juce::int64 e;
  int d;
};

// At 0.4 px per second, 10 s is 4 px and still too narrow, so its d of 6 makes the next step 60 s,
// 24 px wide. At 300 px per second the spacing shrinks once, to 0.1 s at 30 px.
Spacing chooseSpacing(double s) {
  juce::int64 e = kTicksPerSecond;
  int d = 10;
  if (static_cast<double>(kTicksPerSecond) * s < minimumCoarseSpacingPx) {
    do {
      if (e > std::numeric_limits<juce::int64>::max() / d) break;  // an absurdly small scale
      e *= d;
      d = e == tenSeconds ? 6 : 10;
    } while (static_cast<double>(e) * s < minimumCoarseSpacingPx);
    return {e, d};
  }
  while (e > 1 && static_cast<double>(e) * s > maximumFineSpacingPx) e /= 10;
  return {e, 10};
}

}  // namespace

juce::String formatRulerLabel(juce::int64 t, juce::int64 spacing) {
  long long m = t / ticksPerMinute;
  long long sec = (t % ticksPerMinute) / kTicksPerSecond;
  // Division truncates towards zero, so a negative time borrows a minute: -1 s becomes minute -1,
  // second 59.
  if (sec < 0) {
    sec += 60;
    m -= 1;
  }
  const long long ms = (t - (60 * m + sec) * kTicksPerSecond) / (kTicksPerSecond / 1000);
  char text[48];
  // No fraction is needed here: even at 0.1 s spacing, ten ticks per label put the labels on whole
  // seconds.
  if (spacing >= tenthSecond)
    std::snprintf(text, sizeof text, "%02lld:%02lld", m, sec);
  else if (t >= ticksPerMinute || t <= -ticksPerMinute)
    std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", m, sec, ms);
  else
    std::snprintf(text, sizeof text, "%lld.%03lld", sec, ms);
  return text;
}

RulerTicks computeRulerTicks(const TimelineComponentImplBase& axis, int clipX, int clipWidth, int width) {
  RulerTicks result;
  const double s = axis.getScale();
  if (!(s > 0.0)) return result;
  const auto first = axis.xToTime(clipX);
  const auto end = axis.xToTime(clipX + clipWidth);
  const auto [e, d] = chooseSpacing(s);
  result.spacing = e;
  result.ticksPerLabel = d;
  result.labelWidth = static_cast<int>(std::floor(static_cast<double>(e) * s * d));

  auto k = (first + e + 1) / e;
  auto remainder = k % d;
  // Rounds k down to a multiple of d, below zero too, so that index 0 is a labelled tick. With d =
  // 10, k = 13 becomes 10 and k = -3 becomes -10.
  if (remainder < 0) remainder += d;
  k -= remainder;
  const auto offset = static_cast<juce::int64>(axis.getXOffset()) + axis.getTimelineOffset();
  int index = 0;
  for (auto t = k * e; t < end; t += e, ++index) {
    const auto x = static_cast<juce::int64>(std::floor(static_cast<double>(t) * s)) + offset;
    // Leaving the loop here, while x is still 64-bit, means that only the lower end needs clamping
    // when x is narrowed to int.
    if (x >= width) break;
    const bool labelled = index % d == 0;
    result.ticks.push_back({static_cast<int>(std::max<juce::int64>(x, std::numeric_limits<int>::min())),
                            labelled ? formatRulerLabel(t, e) : juce::String(), labelled});
  }
  return result;
}

void TimelineRuler::paintRuler(TimelineComponent& component, juce::Graphics& g, juce::Colour background,
                               juce::Colour ticks, juce::Colour text) {
  g.fillAll(background);
  if (dynamic_cast<LoquenLookAndFeel*>(&component.getLookAndFeel()) != nullptr)
    g.setFont(juce::Font("Arial", rulerFontHeight, juce::Font::plain));
  const auto clip = g.getClipBounds();
  const auto marks = computeRulerTicks(component, clip.getX(), clip.getWidth(), component.getWidth());
  const int height = component.getHeight();
  g.setColour(ticks);
  for (const auto& tick : marks.ticks) {
    if (!tick.labelled) {
      g.fillRect(tick.x, rulerMinorTickTop, 1, height - rulerMinorTickTop);
      continue;
    }
    g.fillRect(tick.x, 0, 1, height);
    g.setColour(text);
    g.drawText(tick.label, tick.x + 1, rulerLabelTop, marks.labelWidth, height, juce::Justification::topLeft, false);
    // Minor ticks set no colour of their own, so the tick colour must be restored after each
    // label.
    g.setColour(ticks);
  }
}

}  // namespace loquen
