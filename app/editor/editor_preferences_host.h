#pragma once

// What the preferences dialog reaches through the main editor: the
// processor's settings, the command key mappings, and in the standalone
// application its audio device manager and REST server.

#include <memory>

#include "ui/preferences/preferences_host.h"

namespace loquen {

class LoquenProcessorEditor;
class LoquenStandaloneProcessor;

class EditorPreferencesHost : public PreferencesHost {
 public:
  explicit EditorPreferencesHost(LoquenProcessorEditor& editor);
  ~EditorPreferencesHost() override;

  LoquenConfig& getPreferencesSettings() override;
  juce::KeyPressMappingSet* getPreferencesKeyMappings() override;
  juce::AudioDeviceManager* getStandaloneDeviceManager() override;
  ApiServerControl* getApiServerControl() override;
  juce::Component* getHostComponent() override;

 private:
  LoquenProcessorEditor& editor;
  LoquenStandaloneProcessor* standalone = nullptr;
  std::unique_ptr<ApiServerControl> server;
};

}  // namespace loquen
