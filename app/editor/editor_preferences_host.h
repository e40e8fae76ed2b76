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

  // Opens the dialog on `tab`, centred on `centreAround`; closes one still open.
  void showDialog(juce::Component* centreAround, int tab);
  void closeDialog();
  juce::DialogWindow* getDialog() const { return dialog.getComponent(); }

 private:
  LoquenProcessorEditor& editor;
  LoquenStandaloneProcessor* standalone = nullptr;
  std::unique_ptr<ApiServerControl> server;
  juce::Component::SafePointer<juce::DialogWindow> dialog;
};

}  // namespace loquen
