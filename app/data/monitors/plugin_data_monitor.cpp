#include "data/monitors/plugin_data_monitor.h"

#include "data/processor_services.h"
#include "data/project_tree.h"

namespace loquen {

PluginDataListener::~PluginDataListener() = default;

namespace {

// The root's own "Tracks" when `parent` is it; an invalid tree otherwise.
bool isTracksOf(const juce::ValueTree& root, const juce::ValueTree& parent) {
  const juce::ValueTree tracks = root.getChildWithName(ids::Tracks);
  return tracks.isValid() && tracks == parent;
}

}  // namespace

void PluginDataMonitor::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) {
  const PluginData root = node;
  auto* processor = root.getProcessor();
  if (!root.isValid() || processor == nullptr) return;
  const DataNode::ScopedLock held(root);
  if (!isTracksOf(root.getTree(), parent)) return;
  const Track track =
      Track::fromNode(DataNode::fromTree(processor, child, child.getType(), &processor->getProjectLock()));
  if (track.isValid()) post(&PluginDataListener::trackAdded, root, track);
}

void PluginDataMonitor::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree&, int index) {
  const PluginData root = node;
  if (!root.isValid() || root.getProcessor() == nullptr) return;
  const DataNode::ScopedLock held(root);
  if (isTracksOf(root.getTree(), parent)) post(&PluginDataListener::trackRemoved, root, index);
}

void PluginDataMonitor::valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) {
  const PluginData root = node;
  if (!root.isValid() || root.getProcessor() == nullptr) return;
  const DataNode::ScopedLock held(root);
  if (!isTracksOf(root.getTree(), parent)) return;
  const juce::Identifier type = parent.getChild(newIndex).getType();
  if (type == ids::Track || type == ids::AudioTrack)
    post(&PluginDataListener::tracksReordered, root, oldIndex, newIndex);
}

void PluginDataMonitor::valueTreeParentChanged(juce::ValueTree& tree) {
  auto* processor = node.getProcessor();
  if (processor == nullptr) return;
  const DataNode::ScopedLock held(node);
  if (!isWatched(tree) || tree.getParent().isValid()) return;
  setNode(processor->getPluginData());
  const PluginData replaced = PluginData::fromTree(processor, tree, &processor->getProjectLock());
  if (replaced.isValid()) post(&PluginDataListener::pluginDataReplaced, replaced);
}

}  // namespace loquen
