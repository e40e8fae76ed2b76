#include "main/panel_installation.h"

#include "editor/panel_factories.h"
#include "panels/user_dictionary/panel/user_dict_panel.h"

namespace loquen {

void installPanelFactories() {
  // Each panel library adds its maker here, one line a panel.
  [[maybe_unused]] PanelFactories& factories = getPanelFactories();
  factories.userDictionaryPanel = [](LoquenProcessorEditor& editor) { return std::make_unique<UserDictPanel>(editor); };
}

}  // namespace loquen
