#pragma once

// The handle of a style waypoint ("Value" under an utterance's
// "FrameStyle").

#include "data/data_node.h"
#include "data/node_accessor.h"

namespace loquen {

class Utterance;

namespace LoquenDataImpl {

class StyleWaypointImplBase : public virtual NodeAccessor {
 public:
  // The sentence that holds the waypoint (needs no processor).
  Utterance getUtterance() const;

 protected:
  StyleWaypointImplBase() = default;
  StyleWaypointImplBase(const StyleWaypointImplBase&) = default;
  StyleWaypointImplBase& operator=(const StyleWaypointImplBase&) = default;
  ~StyleWaypointImplBase() = default;
};

}  // namespace LoquenDataImpl

class StyleWaypoint : public DataNode, public LoquenDataImpl::StyleWaypointImplBase {
 public:
  StyleWaypoint() = default;
  // Keeps the node only when it is a "Value".
  explicit StyleWaypoint(DataNode node);

  static StyleWaypoint fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                                juce::CriticalSection* lock);

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
