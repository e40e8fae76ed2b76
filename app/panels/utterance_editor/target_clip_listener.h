#pragma once

// What a sentence component does when its owner hands it a new target
// clip (the first selected clip, or an empty one). Owners call it directly;
// there is no list of such listeners.

#include "data/clip.h"

namespace loquen {

class TargetClipListener {
 public:
  virtual void targetClipChanged(const Clip& clip) = 0;

 protected:
  ~TargetClipListener() = default;
};

}  // namespace loquen
