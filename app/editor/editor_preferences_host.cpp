#include "editor/editor_preferences_host.h"

#include "editor/loquen_processor_editor.h"
#include "editor/settings/loquen_config.h"
#include "processor/loquen_processor.h"
#include "ui/preferences/preferences_component.h"

namespace loquen {

EditorPreferencesHost::EditorPreferencesHost(LoquenProcessorEditor& e)
    : editor(e), standalone(dynamic_cast<LoquenStandaloneProcessor*>(&e.getProcessor())) {
  if (standalone != nullptr) server = std::make_unique<ApiServerControlFor<LoquenStandaloneProcessor>>(*standalone);
}

EditorPreferencesHost::~EditorPreferencesHost() { closeDialog(); }

LoquenConfig& EditorPreferencesHost::getPreferencesSettings() {
  jassert(editor.getSettings() != nullptr);
  return *editor.getSettings();
}

juce::KeyPressMappingSet* EditorPreferencesHost::getPreferencesKeyMappings() {
  auto* commands = editor.getCommandManager();
  return commands != nullptr ? commands->getKeyMappings() : nullptr;
}

juce::AudioDeviceManager* EditorPreferencesHost::getStandaloneDeviceManager() {
  return standalone != nullptr ? standalone->getDeviceManager() : nullptr;
}

ApiServerControl* EditorPreferencesHost::getApiServerControl() { return server.get(); }

juce::Component* EditorPreferencesHost::getHostComponent() { return &editor; }

void EditorPreferencesHost::showDialog(juce::Component* centreAround, int tab) {
  if (editor.getSettings() == nullptr) return;
  closeDialog();
  dialog = PreferencesComponent::launch(*this, tab, centreAround != nullptr ? centreAround : &editor);
}

void EditorPreferencesHost::closeDialog() {
  // The dialog's pages use this host: it goes before the editor does.
  if (dialog != nullptr) delete dialog.getComponent();
}

}  // namespace loquen
