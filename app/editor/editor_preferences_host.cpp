/*
 * Answers the preferences dialog by forwarding each request to the editor it was built for.
 * Whether the processor is the standalone one is decided once, in the constructor; otherwise the
 * device manager and server getters return null.
 */
#include "editor/editor_preferences_host.h"

#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

EditorPreferencesHost::EditorPreferencesHost(LoquenProcessorEditor& e)
    : editor(e), standalone(dynamic_cast<LoquenStandaloneProcessor*>(&e.getProcessor())) {
  // In a plugin the cast yields null, so server stays empty.
  if (standalone != nullptr) server = std::make_unique<ApiServerControlFor<LoquenStandaloneProcessor>>(*standalone);
}

EditorPreferencesHost::~EditorPreferencesHost() = default;

LoquenConfig& EditorPreferencesHost::getPreferencesSettings() {
  // The result is a reference and cannot express missing settings, so the editor must have them
  // before this is called.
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

}  // namespace loquen
