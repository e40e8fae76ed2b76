/*
 * Draws weights as ring sectors separated by gaps of equal width and lets the mouse change them.
 * The weights are kept normalised, while startAngle and firstIndex say where the drawing begins
 * and with which sector; getSectorAngles turns the three into angles for both painting and hit
 * testing. A mouse move chooses the hovered sector or gap, a drag acts on that choice, and a
 * release reports the end and clears it. Listeners hear of changes made by dragging, not of those
 * made through setValues.
 */
#include "panels/parameter_panel/pie_chart.h"

#include <algorithm>
#include <cmath>

#include "panels/parameter_panel/default_style_colours.h"

namespace loquen {

namespace {

constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
constexpr float kPi = juce::MathConstants<float>::pi;
// Half the gap's width at the outer edge, in pixels.
constexpr float kHalfGapPixels = 7.5f;
constexpr float kMaxThickness = 32.0f;
// A hovered sector, and a hovered gap marker, are drawn this much lighter.
constexpr double kHoverLightness = 0.8333333;
constexpr double kMarkerDarkness = 0.625;

// Brings an angle into the range from 0 up to but not including a full turn: -pi/2 becomes 3pi/2.
float intoTurn(float angle) {
  while (angle < 0.0f) angle += kTwoPi;
  while (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

juce::uint8 channel(double value) { return static_cast<juce::uint8>(juce::jlimit(0.0, 255.0, value)); }

// Shrinks each channel's distance from 255 to five sixths: 100 becomes 255 - 155 x 0.8333, cut to
// 125. Alpha is kept.
juce::Colour lighter(juce::Colour c) {
  auto lift = [](juce::uint8 v) { return channel(255.0 - (255.0 - v) * kHoverLightness); };
  return juce::Colour(lift(c.getRed()), lift(c.getGreen()), lift(c.getBlue()), c.getAlpha());
}

juce::Colour scaled(juce::Colour c, double factor) {
  auto scale = [factor](juce::uint8 v) { return channel(v * factor); };
  return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}

}  // namespace

PieChart::PieChart() {
  colours.assign(defaultStyleColours().begin(), defaultStyleColours().end());
  setRepaintsOnMouseActivity(true);
}

// Makes the weights sum to 1: {2, 1, 1} becomes {0.5, 0.25, 0.25}. If they are all 0 they become
// equal shares, so there is a ring to draw.
void PieChart::normalise(std::vector<double>& weights) {
  if (weights.empty()) return;
  // A weight below 0 (a project file can hold one) would draw a negative
  // sector: it counts as 0.
  for (double& w : weights) w = std::max(0.0, w);
  double sum = 0.0;
  for (double w : weights) sum += w;
  if (sum != 0.0) {
    const double scale = 1.0 / sum;
    double rest = 1.0;
    for (double& w : weights) {
      // Capping at what is left keeps rounding from pushing the total above 1 or a later weight
      // below 0.
      w = std::min(rest, w * scale);
      rest -= w;
    }
  } else {
    for (double& w : weights) w = 1.0 / static_cast<double>(weights.size());
  }
}

void PieChart::setValues(const std::vector<double>& weights) {
  values = weights;
  normalise(values);
  // The rotation left by a drag survives new values, so the ring does not jump when they are set
  // again. It is reset when the first drawn sector no longer exists.
  if (firstIndex >= values.size()) {
    firstIndex = 0;
    startAngle = 0.0f;
  }
  repaint();
}

void PieChart::setColours(const std::vector<juce::String>& colourTexts) {
  colours.clear();
  // Alpha is forced to opaque because a text of six hex digits parses with alpha 0 and would be
  // invisible.
  for (const auto& text : colourTexts) colours.push_back(juce::Colour::fromString(text).withAlpha(juce::uint8(255)));
  repaint();
}

void PieChart::setColours(const juce::StringArray& colourTexts) {
  setColours(std::vector<juce::String>(colourTexts.begin(), colourTexts.end()));
}

// Looks in the set colours, then in the default table, and beyond both takes the table's first
// entry. Disabled, an opaque colour drops to alpha 128.
juce::Colour PieChart::getSectorColour(std::size_t index) const {
  juce::Colour colour = index < colours.size()                  ? colours[index]
                        : index < kDefaultStyleColourCount ? defaultStyleColours()[index]
                                                                : defaultStyleColours()[0];
  if (!isEnabled())
    colour = colour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(colour.getAlpha() * 0.5))));
  return colour;
}

void PieChart::addListener(Listener* listener) {
  if (listener == nullptr || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
  listeners.push_back(listener);
}

void PieChart::removeListener(Listener* listener) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// For a 200 x 200 chart the outer radius is 100, the thickness 32 and the middle radius 84; half a
// gap is atan(7.5 / 100), about 0.075. With four sectors the sweep, the angle left for the
// weights, is about 5.68 of the full 6.28.
PieChart::Geometry PieChart::getGeometry() const {
  Geometry g{};
  g.outerRadius = static_cast<float>(std::min(getWidth(), getHeight())) / 2.0f;
  g.thickness = std::min(g.outerRadius / 2.0f, kMaxThickness);
  g.middleRadius = g.outerRadius - g.thickness / 2.0f;
  g.halfGap = std::atan2(kHalfGapPixels, g.outerRadius);
  g.sweep = kTwoPi - 2.0f * static_cast<float>(values.size()) * g.halfGap;
  return g;
}

// Here k is the place in drawing order, not the style's index, and there must be at least one
// value. The offset is one half gap for the first sector and three for the second, so startAngle
// is the middle of the gap before the first sector.
std::pair<float, float> PieChart::getSectorAngles(std::size_t k) const {
  const Geometry g = getGeometry();
  const std::size_t n = values.size();
  float before = 0.0f;
  for (std::size_t j = 0; j < k; ++j) before += static_cast<float>(values[(firstIndex + j) % n]);
  const float weight = static_cast<float>(values[(firstIndex + k) % n]);
  const float offset = static_cast<float>(2 * k + 1) * g.halfGap;
  return {startAngle + before * g.sweep + offset, startAngle + (before + weight) * g.sweep + offset};
}

juce::Point<float> PieChart::centre() const {
  return {static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 2)};
}

// Measures clockwise from the top, between -pi and pi, the same convention as the arcs in paint: a
// pointer straight to the right gives pi/2.
float PieChart::pointerAngle(juce::Point<float> relative) { return std::atan2(relative.x, -relative.y); }

void PieChart::mouseMove(const juce::MouseEvent& event) {
  const std::size_t n = values.size();
  if (event.eventComponent != this || n < 2 || !isEnabled()) return;
  const Geometry g = getGeometry();
  const juce::Point<float> relative = event.position - centre();
  const float distance = std::hypot(relative.x, relative.y);
  if (distance >= g.outerRadius - std::min(g.outerRadius / 2.0f, kMaxThickness) && distance < g.outerRadius) {
    const float phi = intoTurn(pointerAngle(relative));
    hoveredIndex = -1;
    for (std::size_t k = 0; k < n; ++k) {
      auto [b, t] = getSectorAngles(k);
      b = intoTurn(b);
      t = intoTurn(t);
      // A sector across the top wraps: from 6.0 to 0.5 becomes 6.0 to 6.78, and the second half of
      // its test below finds a pointer at 0.3.
      if (b > t) t += kTwoPi;
      const float gapStart = b - 2.0f * g.halfGap;
      const int sector = static_cast<int>((firstIndex + k) % n);
      // The gap tested is the one before the sector. Its start can be negative: with a start of
      // -0.1 a pointer at 6.25 is matched as 6.25 - 6.28 = -0.03.
      if ((gapStart <= phi && phi < b) || phi - kTwoPi >= gapStart) {
        hoveringGap = true;
        hoveredIndex = sector;
        break;
      }
      if ((b <= phi && phi < t) || t > phi + kTwoPi) {
        hoveringGap = false;
        hoveredIndex = sector;
        break;
      }
    }
    repaint();
  } else if (hoveredIndex >= 0) {
    hoveredIndex = -1;
    repaint();
  }
  // The first drag event measures its movement from this position.
  lastMousePosition = event.position;
}

void PieChart::mouseDrag(const juce::MouseEvent& event) {
  if (event.eventComponent != this || !isEnabled()) return;
  const std::size_t n = values.size();
  // The bound is tested again because setValues may have shortened the list since the hover was
  // found.
  if (hoveredIndex >= 0 && static_cast<std::size_t>(hoveredIndex) < n && n >= 2) {
    const auto h = static_cast<std::size_t>(hoveredIndex);
    const juce::Point<float> p = lastMousePosition - centre();
    const juce::Point<float> q = event.position - centre();
    const bool moved = !(p.isOrigin() && q.isOrigin());
    if (moved) {
      const Geometry g = getGeometry();
      float a0 = pointerAngle(p);
      float a1 = pointerAngle(q);
      // Across the bottom the angle jumps by a full turn: take the short way.
      if (a0 * a1 < 0.0f) {
        if (a1 > a0 + kPi)
          a0 += kTwoPi;
        else if (a0 > a1 + kPi)
          a1 += kTwoPi;
      }
      // Turns the angle moved into weight, as the sweep stands for a total of 1. A step from 3.0
      // to -3.0 was made 3.0 to 3.28 above, a small clockwise move.
      const double delta = static_cast<double>((a1 - a0) / g.sweep);
      if (hoveringGap) {
        // Starting the drawing at this sector puts the middle of its gap right under the pointer.
        startAngle = a1;
        firstIndex = h;
        std::vector<double> shares = values;
        shares[h] = 0.0;
        // The others share the change in proportion to their weights: taking 0.1 from the first of
        // {0.5, 0.25, 0.25} gives {0.4, 0.3, 0.3}.
        normalise(shares);
        double d = delta;
        // These two limits keep the dragged sector's weight between 0 and 1.
        if (d >= values[h]) d = values[h];
        if (values[h] - d > 1.0) d = values[h] - 1.0;
        values[h] -= d;
        for (std::size_t i = 0; i < n; ++i)
          if (i != h) values[i] = std::max(0.0, values[i] + d * shares[i]);
      } else {
        // Dragging a sector keeps its own weight and trades between its neighbours: clockwise by
        // 0.1, neighbours of 0.3 and 0.3 become 0.4 and 0.2. Drawn from prev onwards, the three
        // keep their total, so the sectors after them stay in place.
        const std::size_t prev = (h + n - 1) % n;
        const std::size_t next = (h + 1) % n;
        // Start the drawing at prev, every sector staying where it is.
        while (firstIndex != prev) {
          startAngle += static_cast<float>(values[firstIndex]) * g.sweep + 2.0f * g.halfGap;
          firstIndex = (firstIndex + 1) % n;
        }
        const std::size_t gainer = delta >= 0.0 ? prev : next;
        const std::size_t loser = delta >= 0.0 ? next : prev;
        const double shift = std::min(values[loser], std::abs(delta));
        values[gainer] += shift;
        values[loser] -= shift;
      }
    }
    normalise(values);
    if (moved)
      for (auto* listener : std::vector<Listener*>(listeners)) listener->pieChartValuesChanged(this);
    repaint();
  }
  lastMousePosition = event.position;
}

// A click on a sector or gap without movement reports an end too. The hover is cleared, so another
// drag needs a mouse move first.
void PieChart::mouseUp(const juce::MouseEvent& event) {
  const std::size_t n = values.size();
  if (event.eventComponent == this && isEnabled() && hoveredIndex >= 0 && static_cast<std::size_t>(hoveredIndex) < n &&
      n >= 2)
    for (auto* listener : std::vector<Listener*>(listeners)) listener->pieChartDragEnded(this);
  hoveredIndex = -1;
  hoveringGap = false;
}

void PieChart::paint(juce::Graphics& g) {
  const std::size_t n = values.size();
  // Also guards the modulo by n below.
  if (n == 0) return;
  const Geometry geometry = getGeometry();
  const float cx = static_cast<float>(getWidth()) / 2.0f;
  const float cy = static_cast<float>(getHeight()) / 2.0f;
  const bool enabled = isEnabled();

  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t s = (firstIndex + k) % n;
    const auto [from, to] = getSectorAngles(k);
    juce::Path arc;
    arc.addCentredArc(cx, cy, geometry.middleRadius, geometry.middleRadius, 0.0f, from, to, true);
    juce::Colour colour = getSectorColour(s);
    if (enabled && !hoveringGap && hoveredIndex == static_cast<int>(s)) colour = lighter(colour);
    g.setColour(colour);
    // Stroking the middle radius with the full thickness fills the ring, and the butt ends keep
    // the arcs out of the gaps.
    g.strokePath(arc, juce::PathStrokeType(geometry.thickness, juce::PathStrokeType::curved,
                                           juce::PathStrokeType::butt));
  }

  // The gap markers: a trapezoid across the ring in each gap, in a frame
  // whose x runs clockwise along the ring and whose y runs inwards.
  const float inner = geometry.outerRadius - geometry.thickness;
  // The gap narrows inwards: at radius 100 its half width is 7.5 outside and about 5.1 at the
  // inner radius of 68.
  const float halfInner = std::sin(geometry.halfGap) * inner;
  juce::Path marker;
  marker.startNewSubPath(0.0f, 0.0f);
  marker.lineTo(2.0f * kHalfGapPixels, 0.0f);
  marker.lineTo(kHalfGapPixels + halfInner, geometry.thickness);
  marker.lineTo(kHalfGapPixels - halfInner, geometry.thickness);
  marker.closeSubPath();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t s = (firstIndex + k) % n;
    const float theta = getSectorAngles(k).first - geometry.halfGap;
    // The order counts: the marker is centred on the origin, turned there, then moved out to the
    // middle of the ring at the gap's angle.
    const auto place = juce::AffineTransform::translation(-kHalfGapPixels, -geometry.thickness / 2.0f)
                           .rotated(theta)
                           .translated(cx + geometry.middleRadius * std::sin(theta),
                                       cy - geometry.middleRadius * std::cos(theta));
    const bool hovered = enabled && hoveringGap && hoveredIndex == static_cast<int>(s);
    g.setColour(scaled(getSectorColour(s), hovered ? kHoverLightness : kMarkerDarkness));
    g.fillPath(marker, place);
  }
}

}  // namespace loquen
