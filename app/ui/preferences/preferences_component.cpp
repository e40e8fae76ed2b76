/*
 * Builds the tabbed content of the preferences dialog and keeps it in step with language and
 * theme. Tabs are added in the order of the Tab enum, whose values index both tabNames and the
 * tabs; the audio tab comes last because it exists only with a device manager. On a look-and-feel
 * change the other tabs are renamed and recoloured in place, while the audio tab is removed and
 * made again.
 */
#include "ui/preferences/preferences_component.h"

#include "settings/loquen_config.h"
#include "ui/preferences/api_content.h"
#include "ui/preferences/audio_device_page.h"
#include "ui/preferences/defaults_content.h"
#include "ui/preferences/general_content.h"

namespace loquen {

namespace {
constexpr int panelBackgroundColourId = 15;
const char* const tabNames[] = {"General", "Defaults", "Shortcuts", "API", "Audio"};

// An empty key-mapping set for an editor without one, so the tab exists.
juce::KeyPressMappingSet& emptyMappings() {
  // Static because the key-mapping editor keeps a reference to the mappings, which this manager
  // owns.
  static juce::ApplicationCommandManager manager;
  return *manager.getKeyMappings();
}
}  // namespace

PreferencesComponent::PreferencesComponent(PreferencesHost& preferencesHost, int initialTab)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop), host(preferencesHost) {
  using namespace LoquenPreferencesComponentImpl;
  auto& settings = host.getPreferencesSettings();
  const auto colour = getTabColour();
  auto* mappings = host.getPreferencesKeyMappings();
  // The tab component takes ownership of the editor through addTab; this member only points to it
  // for later recolouring.
  keyMappingEditor = new juce::KeyMappingEditorComponent(mappings != nullptr ? *mappings : emptyMappings(), true);
  addTab(TRANS(tabNames[generalTab]), colour, new GeneralContent(settings), true);
  addTab(TRANS(tabNames[defaultsTab]), colour, new DefaultsContent(settings), true);
  addTab(TRANS(tabNames[shortcutsTab]), colour, keyMappingEditor, true);
  addTab(TRANS(tabNames[apiTab]), colour, new ApiContent(host), true);
  if (hasAudioPage()) addAudioPage();
  applyKeyMappingColours();
  setSize(640, 480);
  // Comes after the tabs are added, since only an existing tab can be selected.
  setCurrentTabIndex(initialTab);
}

PreferencesComponent::~PreferencesComponent() = default;

juce::Colour PreferencesComponent::getTabColour() const {
  return getLookAndFeel().findColour(panelBackgroundColourId);
}

void PreferencesComponent::addAudioPage() {
  auto* manager = host.getStandaloneDeviceManager();
  if (manager == nullptr) return;
  addTab(TRANS(tabNames[audioTab]), getTabColour(),
         new LoquenPreferencesComponentImpl::AudioDeviceSelectorComponent(host.getPreferencesSettings(), *manager),
         true);
}

void PreferencesComponent::applyKeyMappingColours() {
  if (keyMappingEditor != nullptr)
    keyMappingEditor->setColours(getTabColour(), findColour(juce::Label::textColourId));
}

void PreferencesComponent::lookAndFeelChanged() {
  juce::TabbedComponent::lookAndFeelChanged();
  // Null while the content is not inside a dialog window; otherwise this retranslates the title.
  if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>()) dialog->setName(TRANS("Preferences"));
  const auto colour = getTabColour();
  // The limit of 4 leaves out the audio tab, which is rebuilt below.
  for (int i = 0; i < juce::jmin(4, getNumTabs()); ++i) {
    setTabName(i, TRANS(tabNames[i]));
    setTabBackgroundColour(i, colour);
    if (i == shortcutsTab) applyKeyMappingColours();
  }
  if (hasAudioPage() && getNumTabs() > audioTab) {
    // The framework's selector takes new colours and texts only when made again.
    removeTab(audioTab);
    // By now removeTab has deleted the old page, and its destructor has saved the device state if
    // the page was showing.
    addAudioPage();
  }
}

juce::DialogWindow* PreferencesComponent::launch(PreferencesHost& host, int initialTab, juce::Component* centreAround) {
  juce::DialogWindow::LaunchOptions options;
  options.content.setOwned(new PreferencesComponent(host, initialTab));
  options.dialogTitle = TRANS("Preferences");
  // Without a component to centre on, the colour comes from the default look-and-feel.
  options.dialogBackgroundColour =
      centreAround != nullptr ? centreAround->findColour(juce::ResizableWindow::backgroundColourId)
                              : juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                                    juce::ResizableWindow::backgroundColourId);
  options.escapeKeyTriggersCloseButton = true;
  options.useNativeTitleBar = false;
  options.resizable = false;
  options.componentToCentreAround = centreAround;
  // Returns at once. The window deletes itself when dismissed, together with the content it owns,
  // so the caller must not delete it.
  return options.launchAsync();
}

}  // namespace loquen
