#pragma once

// Accessors shared by both clip kinds. Each enters the node's lock for its
// own call.

#include "data/node_accessor.h"

namespace loquen::LoquenDataImpl {

class ClipImplBase : public virtual NodeAccessor {
 protected:
  ClipImplBase() = default;
  ClipImplBase(const ClipImplBase&) = default;
  ClipImplBase& operator=(const ClipImplBase&) = default;
  ~ClipImplBase() = default;
};

}  // namespace loquen::LoquenDataImpl
