/*
 * Fills the object returned by getPanelFactories with one lambda per panel, so code that needs a
 * panel can make it through these slots without knowing the concrete class. Nothing is built here;
 * a panel comes into being when its lambda is called, and the caller then owns it.
 */
#include "main/panel_installation.h"

#include "editor/panel_factories.h"
#include "panels/parameter_panel/parameter_panel.h"
#include "panels/sentence_list/utterance_list_panel.h"
#include "panels/track_panel/track_panel.h"
#include "panels/user_dictionary/panel/user_dict_panel.h"
#include "panels/utterance_editor/utterance_editor_panel.h"

namespace loquen {

void installPanelFactories() {
  // Each panel library adds its maker here, one line a panel.
  [[maybe_unused]] PanelFactories& factories = getPanelFactories();
  // The lambdas capture nothing and get the editor at call time, so one set of makers serves
  // several editors and a repeated install changes nothing.
  factories.trackPanel = [](LoquenProcessorEditor& editor) { return std::make_unique<TrackPanel>(editor); };
  factories.utteranceEditorPanel = [](LoquenProcessorEditor& editor) {
    return std::make_unique<UtteranceEditorPanel>(editor);
  };
  factories.parameterPanel = [](LoquenProcessorEditor& editor) { return std::make_unique<ParameterPanel>(editor); };
  factories.utteranceListPanel = [](LoquenProcessorEditor& editor) {
    return std::make_unique<UtteranceListPanel>(editor);
  };
  factories.userDictionaryPanel = [](LoquenProcessorEditor& editor) { return std::make_unique<UserDictPanel>(editor); };
}

}  // namespace loquen
