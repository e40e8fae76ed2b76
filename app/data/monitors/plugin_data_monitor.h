#pragma once

// Watches the project root and reports the tracks added to, removed from
// and moved within its "Tracks", and the replacement of a root that left
// its parent, as PluginDataListener calls on the message thread.

#include <cstdint>

#include "data/monitors/data_node_monitor.h"
#include "data/plugin_data.h"
#include "data/track.h"

namespace loquen {

class PluginDataListener {
 public:
  virtual ~PluginDataListener() = 0;
  // The watched root left its parent; the monitor now watches the
  // processor's project root.
  virtual void pluginDataReplaced(const PluginData&) {}
  virtual void trackAdded(const PluginData&, const Track&) {}
  virtual void trackRemoved(const PluginData&, int64_t /*formerIndex*/) {}
  virtual void tracksReordered(const PluginData&, int64_t /*oldIndex*/, int64_t /*newIndex*/) {}
};

class PluginDataMonitor : public LoquenDataImpl::PluginDataImplBase,
                          public DataNodeMonitorImpl<PluginDataMonitor, PluginData, PluginDataListener> {
  using Base = DataNodeMonitorImpl<PluginDataMonitor, PluginData, PluginDataListener>;

 public:
  PluginDataMonitor() = default;
  PluginDataMonitor(PluginDataMonitor&& other) noexcept : PluginDataImplBase(), Base(std::move(other)) {
    attachAfterMove();
  }
  ~PluginDataMonitor() override { detachBeforeDestruction(); }

  const DataNode& accessedNode() const override { return node; }

  void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
  void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
  void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
  void valueTreeParentChanged(juce::ValueTree& tree) override;
};

}  // namespace loquen
