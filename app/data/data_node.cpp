/*
 * Implements the moves, type filtering and upward searches of the project tree handle. The
 * searches climb parent links from the node and wrap what they find with the same processor and
 * lock, so a result can be used like the handle it came from. Locks nest here, as findEnclosing
 * calls fromTree while holding the lock, which relies on the lock being re-entrant.
 */
#include "data/data_node.h"

#include "data/plugin_data.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/track.h"

namespace loquen {

// The raw pointers are nulled by hand because moving a pointer merely copies it; the source ends
// up equal to a default handle.
DataNode::DataNode(DataNode&& other) noexcept
    : processor(other.processor), lock(other.lock), tree(std::move(other.tree)) {
  other.processor = nullptr;
  other.lock = nullptr;
  other.tree = juce::ValueTree();
}

DataNode& DataNode::operator=(DataNode&& other) noexcept {
  // Without this test a self-move would end by emptying the handle.
  if (this != &other) {
    processor = other.processor;
    lock = other.lock;
    tree = std::move(other.tree);
    other.processor = nullptr;
    other.lock = nullptr;
    other.tree = juce::ValueTree();
  }
  return *this;
}

DataNode DataNode::fromTree(LoquenProcessorServices* processor, juce::ValueTree&& tree, const juce::Identifier& type,
                            juce::CriticalSection* lock) {
  DataNode node(processor, lock, std::move(tree));
  const ScopedLock held(lock);
  if (node.tree.isValid() && node.tree.getType() != type) node.tree = juce::ValueTree();
  return node;
}

DataNode DataNode::fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                            const juce::Identifier& type, juce::CriticalSection* lock) {
  // Copying a ValueTree shares the node, so the handle still refers to the caller's node and not
  // to a duplicate.
  juce::ValueTree copy(tree);
  return fromTree(processor, std::move(copy), type, lock);
}

bool DataNode::isValid() const {
  const ScopedLock held(lock);
  return tree.isValid();
}

DataNode DataNode::narrowed(DataNode&& node, std::initializer_list<const juce::Identifier*> types) {
  if (node.tree.isValid()) {
    const juce::Identifier type = node.tree.getType();
    for (const juce::Identifier* admitted : types) {
      // The argument is moved from on a match only; otherwise it keeps its node and the result is
      // empty with the same processor and lock.
      if (type == *admitted) return std::move(node);
    }
  }
  return DataNode(node.processor, node.lock, juce::ValueTree());
}

DataNode DataNode::narrowed(const DataNode& node, std::initializer_list<const juce::Identifier*> types) {
  DataNode copy(node);
  return narrowed(std::move(copy), types);
}

DataNode DataNode::findEnclosing(std::initializer_list<const juce::Identifier*> types) const {
  const ScopedLock held(lock);
  juce::ValueTree walk = tree;
  while (walk.isValid()) {
    const juce::Identifier type = walk.getType();
    for (const juce::Identifier* wanted : types) {
      // The type just matched is passed on, so the check in fromTree succeeds. From a node inside
      // an Utterance of a Track, the walk climbs past the Utterance and returns the Track.
      if (type == *wanted) return DataNode::fromTree(processor, std::move(walk), type, lock);
    }
    walk = walk.getParent();
  }
  return {};
}

Track DataNode::getTrack() const {
  if (processor == nullptr) return {};
  return Track(findEnclosing({&ids::Track, &ids::AudioTrack}));
}

PluginData DataNode::getPluginData() const {
  if (processor == nullptr) return {};
  return PluginData(findEnclosing({&ids::PLLoquen}));
}

bool DataNode::isInProject() const {
  if (processor == nullptr) return false;
  const PluginData& project = processor->getPluginData();
  // Takes the processor's project lock, not the handle's own, which may be null.
  const ScopedLock held(&processor->getProjectLock());
  const juce::ValueTree& root = project.getTree();
  if (!root.isValid() || !tree.isValid()) return false;
  for (juce::ValueTree walk = tree.getParent(); walk.isValid(); walk = walk.getParent()) {
    // Compares identity, not content: a node under an equal copy of the project does not count,
    // nor does one detached from the tree.
    if (walk == root) return true;
  }
  return false;
}

}  // namespace loquen
