// The sentence-level readers of the style waypoints and the two style
// curves.

#include <algorithm>
#include <cmath>

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/utterance.h"

namespace loquen::LoquenDataImpl {

namespace {

// A waypoint on the curve's axis with its normalised weights, exactly
// `styles` of them (missing weights read 0, extra ones are ignored).
struct Knot {
  double at;
  std::vector<double> weights;
};

// Adds to `out` the integral over [a, b] of the line from (d, from) to
// (c, to); nothing when c <= d or b <= a. Computed in double: squared tick
// differences of long segments do not fit 64-bit integers.
void addIntegral(double a, double b, double d, double c, const std::vector<double>& from,
                 const std::vector<double>& to, std::vector<double>& out) {
  if (!(c > d) || !(b > a)) return;
  const double twice = 2.0 * (c - d);
  const double fromWeight = ((c - a) * (c - a) - (c - b) * (c - b)) / twice;
  const double toWeight = ((b - d) * (b - d) - (a - d) * (a - d)) / twice;
  for (size_t s = 0; s < out.size(); ++s) out[s] += from[s] * fromWeight + to[s] * toWeight;
}

// The mean of the interpolation over each cell [edges[j], edges[j + 1])
// below `end`, walking cells and segments once: a constant segment from 0
// to the first knot, lines between knots, a constant segment from the last
// knot to `end`.
std::vector<std::vector<double>> meanOverCells(const std::vector<Knot>& knots, const std::vector<double>& edges,
                                               double end, size_t styles) {
  struct Segment {
    double d, c;
    const std::vector<double>* from;
    const std::vector<double>* to;
  };
  std::vector<Segment> segments;
  segments.push_back({0.0, knots.front().at, &knots.front().weights, &knots.front().weights});
  for (size_t k = 0; k + 1 < knots.size(); ++k) {
    segments.push_back({knots[k].at, knots[k + 1].at, &knots[k].weights, &knots[k + 1].weights});
  }
  segments.push_back({knots.back().at, end, &knots.back().weights, &knots.back().weights});

  std::vector<std::vector<double>> cells;
  cells.reserve(edges.size() > 0 ? edges.size() - 1 : 0);
  size_t first = 0;  // the first segment that may still reach the current cell
  for (size_t j = 0; j + 1 < edges.size(); ++j) {
    const double a = edges[j];
    const double b = std::min(edges[j + 1], end);
    std::vector<double> sum(styles, 0.0);
    while (first + 1 < segments.size() && segments[first].c <= a) ++first;
    for (size_t k = first; k < segments.size(); ++k) {
      const Segment& segment = segments[k];
      if (segment.d >= b) break;
      addIntegral(std::max(a, segment.d), std::min(b, segment.c), segment.d, segment.c, *segment.from, *segment.to,
                  sum);
    }
    const double covered = b - a;
    if (covered > 0.0) {
      for (double& weight : sum) weight /= covered;
    }
    cells.push_back(std::move(sum));
  }
  return cells;
}

}  // namespace

StyleWaypoint UtteranceImplBase::getStyleWaypoint(int index) const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return {};
  const DataNode::ScopedLock held(node);
  const juce::ValueTree frameStyle = node.getTree().getChildWithName(ids::FrameStyle);
  if (index < 0 || index >= frameStyle.getNumChildren()) return {};
  return StyleWaypoint::fromTree(node.getProcessor(), frameStyle.getChild(index), node.getLock());
}

int UtteranceImplBase::indexOfStyleWaypoint(const DataNode& waypoint) const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const juce::ValueTree frameStyle = node.getTree().getChildWithName(ids::FrameStyle);
  if (!frameStyle.isValid() || !waypoint.getTree().isValid()) return -1;
  return frameStyle.indexOf(waypoint.getTree());
}

juce::StringArray UtteranceImplBase::getStyleNames() const {
  const DataNode::ScopedLock held(accessedNode());
  const SpeechTrack track(accessedNode().getTrack());
  if (track.isNull()) return {};
  const auto found = track.getVoiceInformation();
  return found ? found->voice.emotions : juce::StringArray();
}

int UtteranceImplBase::getNumStyles() const { return getStyleNames().size(); }

std::vector<double> UtteranceImplBase::parseStyleText(const juce::String& text) const {
  const DataNode::ScopedLock held(accessedNode());
  const SpeechTrack track(accessedNode().getTrack());
  if (track.isNull()) return {};
  return track.parseStyleWeights(text);
}

namespace {

std::vector<double> fittedWeights(std::vector<double> weights, size_t styles) {
  weights.resize(styles, 0.0);
  return weights;
}

}  // namespace

std::vector<std::vector<double>> UtteranceImplBase::getStyleCurve(int phonemes) const {
  const DataNode::ScopedLock held(accessedNode());
  const int count = getNumStyleWaypoints();
  const size_t styles = static_cast<size_t>(getNumStyles());
  if (phonemes <= 0 || count == 0 || styles == 0) return {};
  std::vector<Knot> knots;
  for (int k = 0; k < count; ++k) {
    const StyleWaypoint waypoint = getStyleWaypoint(k);
    knots.push_back({waypoint.getPosition(), fittedWeights(waypoint.getNormalizedValues(), styles)});
  }
  std::vector<double> edges;
  for (int n = 0; n <= phonemes; ++n) edges.push_back(n);
  return meanOverCells(knots, edges, phonemes, styles);
}

std::vector<std::vector<double>> UtteranceImplBase::getStyleCurveForTiming(
    const std::vector<int64_t>& stateEnds) const {
  const DataNode::ScopedLock held(accessedNode());
  if (stateEnds.empty() || stateEnds.back() < 1) return {};
  const int count = getNumStyleWaypoints();
  const size_t styles = static_cast<size_t>(getNumStyles());
  if (count == 0 || styles == 0) return {};
  std::vector<Knot> knots;
  for (int k = 0; k < count; ++k) {
    const StyleWaypoint waypoint = getStyleWaypoint(k);
    // The waypoint's time on the given timing.
    const double at = static_cast<double>(StyleWaypoint::positionToTime(waypoint.getPosition(), stateEnds));
    knots.push_back({at, fittedWeights(waypoint.getNormalizedValues(), styles)});
  }
  const int64_t end = stateEnds.back();
  std::vector<double> edges;
  for (int64_t start = 0;; start += kFrameTicks) {
    edges.push_back(static_cast<double>(start));
    if (start >= end) break;
  }
  return meanOverCells(knots, edges, static_cast<double>(end), styles);
}

int32_t UtteranceImplBase::timeToStylePosition(int64_t time) const {
  const DataNode::ScopedLock held(accessedNode());
  const std::vector<int64_t> stateEnds = getPhonemeTiming(CurveKind::kTiming);
  if (stateEnds.empty()) return 0;
  const int64_t t = std::clamp<int64_t>(time, 0, std::max<int64_t>(0, stateEnds.back()));
  double states = 0.0;
  int64_t begin = 0;
  for (int64_t stateEnd : stateEnds) {
    if (begin <= t && t < stateEnd) {
      states += static_cast<double>(t - begin) / static_cast<double>(stateEnd - begin);
      break;
    }
    states += 1.0;
    begin = stateEnd;
  }
  return static_cast<int32_t>(std::floor(states * 1000.0 / kStatesPerPhoneme));
}

}  // namespace loquen::LoquenDataImpl
