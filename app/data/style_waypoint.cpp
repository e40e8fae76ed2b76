#include "data/style_waypoint.h"

#include <charconv>
#include <cmath>
#include <numeric>

#include "data/project_tree.h"
#include "data/utterance.h"

namespace loquen {

StyleWaypoint::StyleWaypoint(DataNode node) : DataNode(narrowed(std::move(node), {&ids::Value})) {}

StyleWaypoint StyleWaypoint::fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                                      juce::CriticalSection* lock) {
  return StyleWaypoint(DataNode::fromTree(processor, tree, ids::Value, lock));
}

namespace LoquenDataImpl {

Utterance StyleWaypointImplBase::getUtterance() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  for (juce::ValueTree walk = node.getTree(); walk.isValid(); walk = walk.getParent()) {
    if (walk.getType() == ids::Utterance) {
      return Utterance(DataNode::fromTree(node.getProcessor(), walk, ids::Utterance, node.getLock()));
    }
  }
  return {};
}

std::vector<double> StyleWaypointImplBase::parseValues(const juce::String& text) {
  std::vector<double> weights;
  const std::string bytes = text.toStdString();
  size_t begin = 0;
  while (begin < bytes.size()) {
    const size_t comma = bytes.find(',', begin);
    const size_t end = comma == std::string::npos ? bytes.size() : comma;
    // The C-locale number at the start of the item; trailing characters
    // are ignored, an item that does not begin with one fails the list.
    double weight = 0.0;
    const auto parsed = std::from_chars(bytes.data() + begin, bytes.data() + end, weight);
    if (parsed.ec != std::errc() || parsed.ptr == bytes.data() + begin) return {};
    weights.push_back(weight);
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return weights;
}

int StyleWaypointImplBase::getNumValues() const { return static_cast<int>(getValues().size()); }

std::vector<double> StyleWaypointImplBase::getValues() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return parseValues(node.getTree()[ids::value].toString());
}

std::vector<double> StyleWaypointImplBase::getNormalizedValues() const {
  std::vector<double> weights = getValues();
  if (weights.empty()) return weights;
  const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
  for (double& weight : weights) weight = sum == 0.0 ? 1.0 / static_cast<double>(weights.size()) : weight / sum;
  return weights;
}

double StyleWaypointImplBase::getPosition() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  if (getUtterance().isNull()) return 0.0;
  return std::max(0.0, static_cast<double>(node.getTree()[ids::pos]));
}

int64_t StyleWaypointImplBase::positionToTime(double position, const std::vector<int64_t>& stateEnds) {
  const double states = position * kStatesPerPhoneme;
  if (!(states > 0.0) || stateEnds.empty()) return 0;
  if (states >= static_cast<double>(stateEnds.size())) return stateEnds.back();
  const size_t state = static_cast<size_t>(std::floor(states));
  const double fraction = states - static_cast<double>(state);
  const double begin = state == 0 ? 0.0 : static_cast<double>(stateEnds[state - 1]);
  return static_cast<int64_t>(
      std::floor((1.0 - fraction) * begin + fraction * static_cast<double>(stateEnds[state]) + 0.5));
}

int64_t StyleWaypointImplBase::getTime() const {
  const DataNode::ScopedLock held(accessedNode());
  const Utterance sentence = getUtterance();
  if (sentence.isNull()) return 0;
  return positionToTime(getPosition(), sentence.getPhonemeTiming(CurveKind::kTiming));
}

}  // namespace LoquenDataImpl
}  // namespace loquen
