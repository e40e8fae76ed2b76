#pragma once

// The "Audio" page of the preferences in the standalone application: the
// framework's device selector (outputs only, one or two channels as stereo
// pairs, no MIDI), which saves the device state to "device_settings.xml"
// when it is hidden after having been shown.

#include <juce_audio_utils/juce_audio_utils.h>

namespace loquen {
class LoquenConfig;
}

namespace loquen::LoquenPreferencesComponentImpl {

class AudioDeviceSelectorComponent : public juce::AudioDeviceSelectorComponent {
 public:
  AudioDeviceSelectorComponent(LoquenConfig& settings, juce::AudioDeviceManager& deviceManager);
  ~AudioDeviceSelectorComponent() override;

  // Writes the explicit device settings to `file` unless it already holds
  // the same text; nothing without explicit settings. True when written.
  static bool saveDeviceState(juce::AudioDeviceManager& deviceManager, const juce::File& file);

  void visibilityChanged() override;

 private:
  void saveIfShown();

  LoquenConfig& settings;
  juce::AudioDeviceManager& manager;
  bool shown = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioDeviceSelectorComponent)
};

}  // namespace loquen::LoquenPreferencesComponentImpl
