/*
 * Passes on property callbacks for the watched track alone, under the node's lock, to the property
 * table shared between monitors.
 */
#include "data/monitors/track_monitor.h"

namespace loquen {

TrackListener::~TrackListener() = default;

void TrackMonitor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  const DataNode::ScopedLock held(node);
  if (!isWatched(tree)) return;
  LoquenDataImpl::postTrackPropertyChange([this](auto... args) { post(args...); }, node, property);
}

}  // namespace loquen
