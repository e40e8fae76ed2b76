#pragma once

// The style row's selection listener is declared once, in the editor
// library, so that the main editor can hand the style row's selection to
// the parameter panel without depending on the panels.

#include "editor/style_waypoint_selection_listener.h"
