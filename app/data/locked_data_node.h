#pragma once

// A handle copy held together with the project lock, for several reads
// that must agree. The lock is left when the object goes, and then the
// node is released. Plain construction enters the lock; a user with its own
// way of acquiring it (the synthesis scheduler tries the lock and runs its
// queued jobs meanwhile) enters it first and hands it over with AlreadyHeld.
//
//   LockedDataNode<Utterance> locked(selectedUtterance);
//   auto text = locked->getText();  // re-enters the held lock cheaply

#include <utility>

#include "data/data_node.h"

namespace loquen {

template <class Node>
class LockedDataNode {
 public:
  struct AlreadyHeld {};

  LockedDataNode() = default;
  explicit LockedDataNode(Node handle) : node(std::move(handle)), lock(node.getLock()) {
    if (lock != nullptr) {
      lock->enter();
      held = true;
    }
  }
  // The caller has entered the handle's lock once; this object leaves it.
  LockedDataNode(Node handle, AlreadyHeld) : node(std::move(handle)), lock(node.getLock()), held(lock != nullptr) {}

  LockedDataNode(LockedDataNode&& other) noexcept
      : node(std::move(other.node)), lock(std::exchange(other.lock, nullptr)), held(std::exchange(other.held, false)) {}
  LockedDataNode& operator=(LockedDataNode&& other) noexcept {
    if (this != &other) {
      release();
      node = std::move(other.node);
      lock = std::exchange(other.lock, nullptr);
      held = std::exchange(other.held, false);
    }
    return *this;
  }
  LockedDataNode(const LockedDataNode&) = delete;
  LockedDataNode& operator=(const LockedDataNode&) = delete;

  ~LockedDataNode() { release(); }

  const Node& get() const noexcept { return node; }
  const Node* operator->() const noexcept { return &node; }
  bool isLocked() const noexcept { return held; }

 private:
  // Leaves the lock, then releases the node.
  void release() {
    if (held && lock != nullptr) lock->exit();
    held = false;
    lock = nullptr;
    node = Node();
  }

  Node node;
  juce::CriticalSection* lock = nullptr;
  bool held = false;
};

}  // namespace loquen
