#pragma once

// The preferences dialog's content: tabs "General", "Defaults",
// "Shortcuts" (the key-mapping editor of the editor's commands), "API" and,
// in the standalone application, "Audio". The pages store every change at
// once; there is no apply step.

#include <juce_gui_extra/juce_gui_extra.h>

#include "ui/preferences/preferences_host.h"

namespace loquen {

class PreferencesComponent : public juce::TabbedComponent {
 public:
  enum Tab { generalTab = 0, defaultsTab = 1, shortcutsTab = 2, apiTab = 3, audioTab = 4 };

  PreferencesComponent(PreferencesHost& host, int initialTab);
  ~PreferencesComponent() override;

  // Opens the dialog asynchronously, centred on `centreAround`, showing
  // `initialTab`; the window owns the content.
  static juce::DialogWindow* launch(PreferencesHost& host, int initialTab, juce::Component* centreAround);

  PreferencesHost& getHost() const noexcept { return host; }
  bool hasAudioPage() const noexcept { return host.getStandaloneDeviceManager() != nullptr; }

  void lookAndFeelChanged() override;

 private:
  void addAudioPage();
  void applyKeyMappingColours();
  juce::Colour getTabColour() const;

  PreferencesHost& host;
  juce::KeyMappingEditorComponent* keyMappingEditor = nullptr;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PreferencesComponent)
};

}  // namespace loquen
