#pragma once

// Told when the style row's selected style waypoint changes; an empty
// handle means that no waypoint is selected.

#include "data/style_waypoint.h"

namespace loquen::UtteranceEditorImpl {

class StyleWaypointSelectionListener {
 public:
  virtual void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) = 0;

 protected:
  ~StyleWaypointSelectionListener() = default;
};

}  // namespace loquen::UtteranceEditorImpl
