#pragma once

// Watches one style waypoint (a "Value" under a sentence's "FrameStyle"):
// its "pos" (with the time of that position), its "value", and its node or a
// node above it entering or leaving a parent, as StyleWaypointListener
// calls on the message thread.

#include <cstdint>

#include "data/monitors/data_node_monitor.h"
#include "data/style_waypoint.h"

namespace loquen {

class StyleWaypointListener {
 public:
  virtual ~StyleWaypointListener() = 0;
  // The time in ticks from the sentence start, taken when "pos" changed.
  virtual void styleWaypointMoved(const StyleWaypoint&, int64_t /*time*/) {}
  virtual void styleWaypointValuesChanged(const StyleWaypoint&) {}
  virtual void styleWaypointParentChanged(const StyleWaypoint&) {}
};

class StyleWaypointMonitor : public LoquenDataImpl::StyleWaypointImplBase,
                             public DataNodeMonitorImpl<StyleWaypointMonitor, StyleWaypoint, StyleWaypointListener> {
  using Base = DataNodeMonitorImpl<StyleWaypointMonitor, StyleWaypoint, StyleWaypointListener>;

 public:
  StyleWaypointMonitor() = default;
  StyleWaypointMonitor(StyleWaypointMonitor&& other) noexcept : StyleWaypointImplBase(), Base(std::move(other)) {
    attachAfterMove();
  }
  ~StyleWaypointMonitor() override { detachBeforeDestruction(); }

  const DataNode& accessedNode() const override { return node; }

  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void valueTreeParentChanged(juce::ValueTree& tree) override;
};

}  // namespace loquen
