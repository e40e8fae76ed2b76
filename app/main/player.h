#pragma once

// The application's audio output: owns the device manager, opens the
// device from the saved device settings (else the default device, 48 kHz
// preferred) with no inputs and two outputs, and drives the application's
// processor from the device callback. It is also the processor's play head,
// a transport that never moves: playback positions belong to the
// processor's own players.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

#include "processor/simple_audio_processor_player.h"

namespace loquen {

class LoquenConfig;

namespace LoquenApplicationImpl {

class Player : public juce::AudioIODeviceCallback, public juce::AudioPlayHead {
 public:
  // `extraDeviceType` (optional) is offered beside the system's device
  // types before the device is opened; tests pass the test output type.
  explicit Player(LoquenConfig* settings, std::unique_ptr<juce::AudioIODeviceType> extraDeviceType = nullptr);
  ~Player() override;

  juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }

  // Disables the processor's non-main buses, becomes its play head and
  // hands it to the device callback (null detaches).
  void setProcessor(juce::AudioProcessor* processor);
  juce::AudioProcessor* getProcessor() const { return processorPlayer.getCurrentProcessor(); }

  // Opens the device: with an empty name from "device_settings.xml" when
  // that file holds usable settings, else (or when that fails) the default
  // device with `preferredSetup`.
  void restoreAudioDevice(const juce::String& preferredDeviceName,
                          const juce::AudioDeviceManager::AudioDeviceSetup& preferredSetup);

  // The settings file this player reads.
  juce::File getDeviceSettingsFile() const;

  void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                        int numOutputs, int numSamples,
                                        const juce::AudioIODeviceCallbackContext& context) override;
  void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
  void audioDeviceStopped() override;

  juce::Optional<PositionInfo> getPosition() const override;

 private:
  LoquenConfig* settings;
  juce::AudioDeviceManager deviceManager;
  SimpleAudioProcessorPlayer processorPlayer;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Player)
};

}  // namespace LoquenApplicationImpl
}  // namespace loquen
