#pragma once

// The makers of the editor's panels. The editor library only knows the
// panels' bases (editor/panel_placeholders.h); the panel libraries, built on
// top of the editor, register here how their panel is made, and the program
// installs them once at start (main/panel_installation.h) before the first
// editor is built. A maker left empty gives the base, which keeps the state
// the editor's commands need and draws nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/panel_placeholders.h"

namespace loquen {

class LoquenProcessorEditor;

struct PanelFactories {
  template <typename Panel>
  using Maker = std::function<std::unique_ptr<Panel>(LoquenProcessorEditor&)>;

  Maker<TrackPanelBase> trackPanel;
  Maker<UtteranceListPanelBase> utteranceListPanel;
  Maker<UtteranceEditorPanelBase> utteranceEditorPanel;
  Maker<juce::Component> userDictionaryPanel;
  Maker<juce::Component> parameterPanel;
};

// The process's one set of makers; filled on the message thread at start and
// read by each editor as it is built.
PanelFactories& getPanelFactories();

}  // namespace loquen
