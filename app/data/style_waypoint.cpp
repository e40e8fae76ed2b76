#include "data/style_waypoint.h"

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

}  // namespace LoquenDataImpl
}  // namespace loquen
