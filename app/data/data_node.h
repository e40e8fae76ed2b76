#pragma once

// The handle through which every part of the application reads and changes
// one node of the project tree: the processor that owns the project, a
// pointer to the one project lock (re-entrant) and the node itself.
//
// Handles are small values: copying one copies two pointers and shares the
// node; two handles denote the same node when their trees share it. Every
// accessor enters the lock for its own call only; a caller that needs
// several reads to agree holds a LockedDataNode around them. A handle
// without a lock reads and writes without locking. Reads never fail: a
// missing node, property or processor gives the neutral value.
//
//   DataNode node = DataNode::fromTree(&processor, tree, ids::Track, &processor.getProjectLock());
//   if (node.isValid()) { Track track = node.getTrack(); ... }

#include <juce_data_structures/juce_data_structures.h>

namespace loquen {

class LoquenProcessorServices;
class PluginData;
class Track;

class DataNode {
 public:
  DataNode() = default;
  DataNode(const DataNode& other) = default;
  DataNode(DataNode&& other) noexcept;
  DataNode& operator=(const DataNode& other) = default;
  DataNode& operator=(DataNode&& other) noexcept;
  ~DataNode() = default;

  // A handle of `tree` when its type is `type`, else an empty one (with the
  // given processor and lock either way). The type test runs under the lock.
  static DataNode fromTree(LoquenProcessorServices* processor, juce::ValueTree&& tree, const juce::Identifier& type,
                           juce::CriticalSection* lock);
  static DataNode fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                           const juce::Identifier& type, juce::CriticalSection* lock);

  // Whether the handle holds a node (read inside the lock).
  bool isValid() const;
  bool isNull() const { return !isValid(); }

  // The first "Track" or "AudioTrack" at or above the node; empty without a
  // processor or when the chain ends first.
  Track getTrack() const;
  // The first "PLLoquen" at or above the node; empty without a processor.
  PluginData getPluginData() const;
  // True when the processor's current project root is a strict ancestor of
  // the node (so the root itself is not in the project).
  bool isInProject() const;

  LoquenProcessorServices* getProcessor() const noexcept { return processor; }
  juce::CriticalSection* getLock() const noexcept { return lock; }
  // The node; read it under the lock.
  const juce::ValueTree& getTree() const noexcept { return tree; }

  // Same node (tree identity); processor and lock take no part.
  bool operator==(const DataNode& other) const { return tree == other.tree; }
  bool operator!=(const DataNode& other) const { return tree != other.tree; }

  // Enters a handle's lock (when it has one) for a scope.
  class ScopedLock {
   public:
    explicit ScopedLock(juce::CriticalSection* lockToEnter) : held(lockToEnter) {
      if (held != nullptr) held->enter();
    }
    explicit ScopedLock(const DataNode& node) : ScopedLock(node.lock) {}
    ~ScopedLock() {
      if (held != nullptr) held->exit();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

   private:
    juce::CriticalSection* held;
  };

 protected:
  DataNode(LoquenProcessorServices* owner, juce::CriticalSection* projectLock, juce::ValueTree node)
      : processor(owner), lock(projectLock), tree(std::move(node)) {}

  // Keeps the node only when its type is one of `types` (no lock taken: a
  // node's type never changes).
  static DataNode narrowed(DataNode&& node, std::initializer_list<const juce::Identifier*> types);
  static DataNode narrowed(const DataNode& node, std::initializer_list<const juce::Identifier*> types);
  bool hasType(const juce::Identifier& wanted) const { return tree.isValid() && tree.getType() == wanted; }

  // Up the parent chain from the node to the first node of one of `types`,
  // inside the lock; the found node's handle, or an empty one.
  DataNode findEnclosing(std::initializer_list<const juce::Identifier*> types) const;

  LoquenProcessorServices* processor = nullptr;
  juce::CriticalSection* lock = nullptr;
  juce::ValueTree tree;

};

}  // namespace loquen
