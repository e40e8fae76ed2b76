#pragma once

// What hears the style editor's selected style waypoint: the parameter
// panel and the style controllers. An empty handle means no waypoint.

#include "data/style_waypoint.h"

namespace loquen::UtteranceEditorImpl {

class StyleWaypointSelectionListener {
 public:
  virtual ~StyleWaypointSelectionListener() = default;
  virtual void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) = 0;
};

}  // namespace loquen::UtteranceEditorImpl
