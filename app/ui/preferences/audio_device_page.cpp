#include "ui/preferences/audio_device_page.h"

#include "settings/loquen_config.h"

namespace loquen::LoquenPreferencesComponentImpl {

AudioDeviceSelectorComponent::AudioDeviceSelectorComponent(LoquenConfig& config, juce::AudioDeviceManager& deviceManager)
    : juce::AudioDeviceSelectorComponent(deviceManager, 0, 0, 1, 2, false, false, true, false), settings(config),
      manager(deviceManager) {}

AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent() {
  // Closing the dialog while this page shows hides no child: save here.
  saveIfShown();
}

bool AudioDeviceSelectorComponent::saveDeviceState(juce::AudioDeviceManager& deviceManager, const juce::File& file) {
  const auto xml = deviceManager.createStateXml();
  if (xml == nullptr) return false;
  // The default format: XML declaration, lines wrapped at 60, CR LF.
  const auto text = xml->toString();
  if (file.existsAsFile() && file.loadFileAsString() == text) return false;
  file.getParentDirectory().createDirectory();
  // Written through a temporary file that then replaces the old one.
  return file.replaceWithText(text, false, false, nullptr);
}

void AudioDeviceSelectorComponent::saveIfShown() {
  if (!shown) return;
  saveDeviceState(manager, settings.getDeviceSettingsFile());
  shown = false;
}

void AudioDeviceSelectorComponent::visibilityChanged() {
  juce::AudioDeviceSelectorComponent::visibilityChanged();
  if (isVisible())
    shown = true;
  else
    saveIfShown();
}

}  // namespace loquen::LoquenPreferencesComponentImpl
