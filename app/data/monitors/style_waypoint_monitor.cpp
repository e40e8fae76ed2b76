/*
 * Turns tree callbacks for the one watched waypoint into posted listener calls and drops callbacks
 * about other nodes.
 */
#include "data/monitors/style_waypoint_monitor.h"

#include "data/project_tree.h"

namespace loquen {

StyleWaypointListener::~StyleWaypointListener() = default;

void StyleWaypointMonitor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  if (!isWatched(tree)) return;
  // The time is read here, so the listener gets the time of this change even if it is delivered
  // later.
  if (property == ids::pos)
    post(&StyleWaypointListener::styleWaypointMoved, node, node.getTime());
  else if (property == ids::value)
    post(&StyleWaypointListener::styleWaypointValuesChanged, node);
}

void StyleWaypointMonitor::valueTreeParentChanged(juce::ValueTree& tree) {
  if (isWatched(tree)) post(&StyleWaypointListener::styleWaypointParentChanged, node);
}

}  // namespace loquen
