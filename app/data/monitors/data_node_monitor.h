#pragma once

// The base of every change monitor: a juce::ValueTree::Listener bound to one
// node handle, with an AsyncBroadcaster of typed listener calls.
//
// The monitor is registered with its node's tree exactly while it has at
// least one listener and its node has a tree; without listeners it hears
// nothing and posts nothing. `Monitor` is the concrete class; its
// `attachToNode` and `detachFromNode` hooks (or the defaults below) are
// called statically. Every operation runs on the message thread and enters
// the node's (re-entrant) project lock, so tree callbacks on other threads
// are serialised with it.
//
// A concrete monitor calls `detachBeforeDestruction()` first in its own
// destructor and `attachAfterMove()` in its move constructor's body: its
// hooks touch parts of the concrete object, which are not yet built while
// this base is constructed and already gone when this base is destroyed.

#include <juce_data_structures/juce_data_structures.h>

#include <utility>

#include "data/data_node.h"
#include "data/monitors/async_broadcaster.h"

namespace loquen {

template <class Monitor, class Node, class ListenerType>
class DataNodeMonitorImpl : public juce::ValueTree::Listener {
 public:
  DataNodeMonitorImpl() = default;

  // Takes over the source's node and listeners; the source detaches, and
  // calls it posted before are still delivered to the same listeners. The
  // concrete move constructor attaches the new monitor.
  DataNodeMonitorImpl(DataNodeMonitorImpl&& other) noexcept {
    const DataNode::ScopedLock held(other.node);
    if (!other.broadcaster.isEmpty()) other.self().detachFromNode();
    node = other.node;
    broadcaster = std::move(other.broadcaster);
  }
  DataNodeMonitorImpl(const DataNodeMonitorImpl&) = delete;
  DataNodeMonitorImpl& operator=(const DataNodeMonitorImpl&) = delete;
  DataNodeMonitorImpl& operator=(DataNodeMonitorImpl&&) = delete;

  ~DataNodeMonitorImpl() override {
    {
      const DataNode::ScopedLock held(node);
      if (!broadcaster.isEmpty()) {
        // The concrete part has detached already; this removes only what
        // this base registered, should it still be there.
        DataNodeMonitorImpl::detachFromNode();
        broadcaster.clear();
      }
    }
    // The members go in reverse order: the broadcaster's Object first
    // (unless a delivery holds it), then the tree.
  }

  // Registers a listener (at most once); the first attaches the monitor.
  void addListener(ListenerType* listener) {
    const DataNode::ScopedLock held(node);
    if (!broadcaster.hasObject()) return;
    if (broadcaster.isEmpty()) self().attachToNode();
    broadcaster.add(listener);
  }

  // Unregisters a listener; without listeners left the monitor detaches.
  void removeListener(ListenerType* listener) {
    const DataNode::ScopedLock held(node);
    broadcaster.remove(listener);
    if (broadcaster.isEmpty()) self().detachFromNode();
  }

  // Watches another node; nothing happens for the node already watched.
  void setNode(const Node& other) {
    if (other.getTree() == node.getTree()) return;
    assignNode(Node(other));
  }

  // Watches the given node, detaching and attaching again also for the
  // same node. Calls posted before keep the old node.
  void assignNode(Node other) {
    const DataNode::ScopedLock held(node);
    const bool listening = !broadcaster.isEmpty();
    if (listening) self().detachFromNode();
    node = std::move(other);
    if (listening) self().attachToNode();
  }

  const Node& getNode() const noexcept { return node; }

  // Default hooks: register with, or leave, the monitor's copy of the tree.
  void attachToNode() {
    const DataNode::ScopedLock held(node);
    if (node.getTree().isValid()) watchedTree().addListener(this);
  }
  void detachFromNode() {
    const DataNode::ScopedLock held(node);
    if (node.getTree().isValid()) watchedTree().removeListener(this);
  }

 protected:
  // Detaches the concrete monitor through its own hooks and drops every
  // listener; the first statement of each concrete destructor.
  void detachBeforeDestruction() {
    const DataNode::ScopedLock held(node);
    if (!broadcaster.isEmpty()) {
      self().detachFromNode();
      broadcaster.clear();
    }
  }

  // Attaches a monitor just built by moving, when it took over listeners.
  void attachAfterMove() {
    const DataNode::ScopedLock held(node);
    if (!broadcaster.isEmpty()) self().attachToNode();
  }

  // Posts one listener call (arguments copied now).
  template <class Base, class... Params, class... Args>
  void post(void (Base::*operation)(Params...), Args&&... args) {
    broadcaster.call(operation, std::forward<Args>(args)...);
  }

  // The monitor's own tree copy: its listener list is this handle's, so
  // registering with it changes nothing another handle sees.
  juce::ValueTree& watchedTree() noexcept { return const_cast<juce::ValueTree&>(node.getTree()); }
  bool isWatched(const juce::ValueTree& tree) const { return tree.isValid() && tree == node.getTree(); }

  Node node;
  AsyncBroadcaster<ListenerType> broadcaster;

 private:
  Monitor& self() noexcept { return static_cast<Monitor&>(*this); }
};

}  // namespace loquen
