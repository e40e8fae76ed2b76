#pragma once

// The face through which the stateless accessor mixins of the namespace
// LoquenDataImpl reach the node they read: a handle answers itself, a change
// monitor the handle it watches.

#include "data/data_node.h"

namespace loquen::LoquenDataImpl {

class NodeAccessor {
 public:
  // The node this accessor reads and writes (with its processor and lock).
  virtual const DataNode& accessedNode() const = 0;

 protected:
  NodeAccessor() = default;
  NodeAccessor(const NodeAccessor&) = default;
  NodeAccessor& operator=(const NodeAccessor&) = default;
  ~NodeAccessor() = default;
};

}  // namespace loquen::LoquenDataImpl
