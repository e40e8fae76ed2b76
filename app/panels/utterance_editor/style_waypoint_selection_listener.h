#pragma once

// The listener interface of the style row's selected waypoint lives with
// the editor, which registers the parameter panel with the row.

#include "editor/style_waypoint_selection_listener.h"
