#include "editor/panel_factories.h"

namespace loquen {

PanelFactories& getPanelFactories() {
  static PanelFactories factories;
  return factories;
}

}  // namespace loquen
