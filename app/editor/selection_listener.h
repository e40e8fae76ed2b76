#pragma once

// What a panel hears when the editor's selection changes: the selected
// (empty) track, or the list of selected clips. Either may be empty.

#include <vector>

#include "data/clip.h"
#include "data/track.h"

namespace loquen {

class SelectionListener {
 public:
  virtual ~SelectionListener() = default;
  virtual void selectedTrackChanged(const Track& track) = 0;
  virtual void selectedClipsChanged(const std::vector<Clip>& clips) = 0;
};

}  // namespace loquen
