#include "main/panel_installation.h"

#include "editor/panel_factories.h"

namespace loquen {

void installPanelFactories() {
  // Each panel library adds its maker here, one line a panel.
  [[maybe_unused]] PanelFactories& factories = getPanelFactories();
}

}  // namespace loquen
