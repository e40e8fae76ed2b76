#pragma once

namespace loquen {

// Registers the makers of the editor's panels (editor/panel_factories.h);
// called once on the message thread before the first editor is built.
void installPanelFactories();

}  // namespace loquen
