// Adding, moving, rewriting and resetting style control points.

#include <cmath>

#include "data/fixed_text.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/style_waypoint.h"
#include "data/utterance.h"

namespace loquen {

juce::String formatStyleWeights(const std::vector<double>& weights) {
  juce::StringArray parts;
  for (double weight : weights) parts.add(formatFixed(weight, 3));
  return parts.joinIntoString(",");
}

namespace {

int permilleOf(const juce::ValueTree& point) {
  const double pos = point.hasProperty(ids::pos) ? static_cast<double>(point[ids::pos]) : 0.0;
  return static_cast<int>(std::floor(pos * 1000.0 + 0.5));
}

juce::String positionText(int32_t permille) { return formatFixed(permille / 1000.0, 3); }

}  // namespace

namespace LoquenDataImpl {

StyleWaypoint UtteranceImplBase::addStyleWaypoint(int64_t time, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return {};
  const DataNode::ScopedLock held(node);
  juce::ValueTree sentenceTree = node.getTree();
  juce::ValueTree frameStyle = sentenceTree.getOrCreateChildWithName(ids::FrameStyle, um);
  const size_t n = static_cast<size_t>(getNumStyles());
  const int m = frameStyle.getNumChildren();
  std::vector<double> weights(n, 0.0);
  if (m > 0) {
    auto pointAt = [&](int i) { return StyleWaypoint(DataNode::fromTree(node.getProcessor(), frameStyle.getChild(i), ids::Value, node.getLock())); };
    // A neighbour's missing weights read 0.
    auto normalised = [&](int i) {
      std::vector<double> values = pointAt(i).getNormalizedValues();
      values.resize(n, 0.0);
      return values;
    };
    double p = 0.0;
    double q = static_cast<double>(pointAt(0).getTime());
    std::vector<double> previous = normalised(0);
    std::vector<double> next = previous;
    const double t = static_cast<double>(time);
    for (int i = 1;; ++i) {
      if (p <= t && t <= q) break;
      p = q;
      previous = next;
      if (i < m) {
        q = static_cast<double>(pointAt(i).getTime());
        next = normalised(i);
      } else {
        q = t;
        break;
      }
    }
    for (size_t k = 0; k < n; ++k) {
      // A zero-length interval (t = p = q) takes the next point's weights.
      weights[k] = q == p ? next[k] : previous[k] * (q - t) / (q - p) + next[k] * (t - p) / (q - p);
    }
  } else if (n > 0) {
    weights[0] = 1.0;
  }
  const int32_t position = timeToStylePosition(time);
  juce::ValueTree point(ids::Value);
  point.setProperty(ids::pos, m > 0 ? positionText(position) : juce::String("0"), nullptr);
  if (!weights.empty()) point.setProperty(ids::value, formatStyleWeights(weights), nullptr);
  int index = m;
  for (int i = 0; i < m; ++i) {
    if (permilleOf(frameStyle.getChild(i)) > position) {
      index = i;
      break;
    }
  }
  frameStyle.addChild(point, index, um);
  refreshSynthesis(um);
  return StyleWaypoint(DataNode::fromTree(node.getProcessor(), point, ids::Value, node.getLock()));
}

void UtteranceImplBase::removeStyleWaypoint(int index, juce::UndoManager* um, bool refresh) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree frameStyle = node.getTree().getChildWithName(ids::FrameStyle);
  if (!frameStyle.isValid() || index < 0 || index >= frameStyle.getNumChildren()) return;
  frameStyle.removeChild(index, um);
  if (refresh) refreshSynthesis(um);
}

void UtteranceImplBase::resetStyleWaypoints(juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  auto removeFrameStyle = [&] {
    if (juce::ValueTree child = tree.getChildWithName(ids::FrameStyle); child.isValid()) tree.removeChild(child, um);
  };
  const SpeechTrack track(node.getTrack());
  if (track.isNull()) {
    removeFrameStyle();
    return;
  }
  const std::vector<double> defaults = track.getDefaultStyleWeights();
  if (defaults.empty()) {
    removeFrameStyle();
    return;
  }
  juce::ValueTree frameStyle = tree.getOrCreateChildWithName(ids::FrameStyle, um);
  if (frameStyle.getNumChildren() > 0) {
    for (int i = frameStyle.getNumChildren() - 1; i >= 1; --i) frameStyle.removeChild(i, um);
    frameStyle.getChild(0).setProperty(ids::value, formatStyleWeights(defaults), um);
  } else {
    juce::ValueTree point(ids::Value);
    point.setProperty(ids::pos, "0", nullptr);
    point.setProperty(ids::value, formatStyleWeights(defaults), nullptr);
    frameStyle.appendChild(point, um);
  }
}

int StyleWaypointImplBase::getPositionPermille() const {
  const DataNode::ScopedLock held(accessedNode());
  return permilleOf(accessedNode().getTree());
}

void StyleWaypointImplBase::setTime(int64_t time, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  const Utterance sentence = getUtterance();
  if (sentence.isNull()) return;
  juce::ValueTree point = node.getTree();
  const int32_t position = sentence.timeToStylePosition(time);
  point.setProperty(ids::pos, positionText(position), um);
  juce::ValueTree parent = point.getParent();
  const int from = parent.indexOf(point);
  int to = from;
  while (to > 0 && permilleOf(parent.getChild(to - 1)) > position) --to;
  if (to == from)
    while (to + 1 < parent.getNumChildren() && permilleOf(parent.getChild(to + 1)) < position) ++to;
  if (to != from) parent.moveChild(from, to, um);
  sentence.refreshSynthesis(um);
}

void StyleWaypointImplBase::setValues(const std::vector<double>& weights, juce::UndoManager* um, bool refresh) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  const Utterance sentence = getUtterance();
  if (sentence.isNull()) return;
  juce::ValueTree point = node.getTree();
  const juce::String text = formatStyleWeights(weights);
  if (text.isNotEmpty())
    point.setProperty(ids::value, text, um);
  else
    point.removeProperty(ids::value, um);
  if (!refresh) return;
  if (LoquenProcessorServices* processor = node.getProcessor(); processor && sentence.getAnalysedData().isNotEmpty())
    processor->updateUtteranceSynthesisData(sentence.getTree(), um);
  sentence.invalidateSynthesis();
}

juce::ValueTree StyleWaypointImplBase::createClipboardTree() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const Utterance sentence = getUtterance();
  const juce::StringArray names = sentence.isValid() ? sentence.getStyleNames() : juce::StringArray();
  if (names.isEmpty()) return {};
  juce::ValueTree container(ids::StyleContainer);
  container.setProperty(ids::style_names, names.joinIntoString(","), nullptr);
  container.appendChild(node.getTree().createCopy(), nullptr);
  return container;
}

}  // namespace LoquenDataImpl
}  // namespace loquen
