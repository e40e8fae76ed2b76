/*
 * Connects an audio processor to the sound output: the device manager calls the player back, and
 * the player forwards the callbacks to processorPlayer, which holds the processor. Construction
 * registers the callback and then opens a device, trying the saved settings before the preferred
 * setup. The processor comes later through setProcessor, so a device may already be running
 * without one.
 */
#include "main/player.h"

#include "settings/loquen_config.h"

namespace loquen::LoquenApplicationImpl {

namespace {

constexpr double kPreferredSampleRate = 48000.0;

}  // namespace

Player::Player(LoquenConfig* settingsObject, std::unique_ptr<juce::AudioIODeviceType> extraDeviceType)
    : settings(settingsObject) {
  if (extraDeviceType != nullptr) {
    // The system's types are made on first use; they come first.
    deviceManager.getAvailableDeviceTypes();
    // JUCE creates the system's types only while its list is empty, so adding this type first
    // would leave it as the only one. The device manager takes ownership.
    deviceManager.addAudioDeviceType(std::move(extraDeviceType));
  }
  deviceManager.addAudioCallback(this);
  juce::AudioDeviceManager::AudioDeviceSetup preferred;
  preferred.sampleRate = kPreferredSampleRate;
  // Zero leaves the choice of buffer size to the device's default.
  preferred.bufferSize = 0;
  restoreAudioDevice({}, preferred);
}

Player::~Player() {
  processorPlayer.setProcessor(nullptr);
  // Members die in reverse order, so processorPlayer goes before deviceManager. The callback must
  // be gone by then, or the device could still call into a destroyed player.
  deviceManager.removeAudioCallback(this);
}

// Without settings the result is an empty File, which does not exist on disk, so
// restoreAudioDevice goes straight to the default device.
juce::File Player::getDeviceSettingsFile() const {
  return settings != nullptr ? settings->getDeviceSettingsFile() : juce::File();
}

void Player::setProcessor(juce::AudioProcessor* processor) {
  // Buses and play head are set before the hand-over, so the processor is ready when the first
  // block is asked of it.
  if (processor != nullptr) {
    processor->disableNonMainBuses();
    processor->setPlayHead(this);
  }
  processorPlayer.setProcessor(processor);
}

void Player::restoreAudioDevice(const juce::String& preferredDeviceName,
                                const juce::AudioDeviceManager::AudioDeviceSetup& preferredSetup) {
  // Keeps the current device type if it lists an output, else takes the first type that does. With
  // A current but empty and B and C both having outputs, B is chosen. If no type has an output,
  // the current one stays. Names are only valid after a scan, hence scanForDevices before each
  // query.
  auto pickType = [this] {
    if (deviceManager.getAvailableDeviceTypes().isEmpty()) return;
    if (auto* type = deviceManager.getCurrentDeviceTypeObject()) {
      type->scanForDevices();
      if (!type->getDeviceNames().isEmpty()) return;
    }
    for (auto* type : deviceManager.getAvailableDeviceTypes()) {
      type->scanForDevices();
      if (!type->getDeviceNames().isEmpty()) {
        deviceManager.setCurrentAudioDeviceType(type->getTypeName(), false);
        return;
      }
    }
  };

  if (preferredDeviceName.isEmpty()) {
    std::unique_ptr<juce::XmlElement> xml;
    const juce::File file = getDeviceSettingsFile();
    if (file.existsAsFile()) xml = juce::XmlDocument::parse(file);
    if (xml != nullptr) {
      pickType();
      // XML with another root tag is not passed on; the system's default is opened instead, and if
      // that works the preferred setup is not used.
      const juce::String error = xml->hasTagName("DEVICESETUP")
                                     ? deviceManager.initialise(0, 2, xml.get(), true, {}, nullptr)
                                     : deviceManager.initialise(0, 2, nullptr, true, {}, nullptr);
      // Settings that open nothing (an empty or half-written file) count as
      // no settings.
      if (error.isEmpty() && deviceManager.getCurrentAudioDevice() != nullptr) return;
    }
  }
  // Also reached after a failed attempt with the saved settings, which may have switched the
  // device type, so the type is picked again.
  pickType();
  deviceManager.initialise(0, 2, nullptr, true, preferredDeviceName, &preferredSetup);
}

void Player::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                              int numOutputs, int numSamples,
                                              const juce::AudioIODeviceCallbackContext& context) {
  processorPlayer.audioDeviceIOCallbackWithContext(inputs, numInputs, outputs, numOutputs, numSamples, context);
}

void Player::audioDeviceAboutToStart(juce::AudioIODevice* device) { processorPlayer.audioDeviceAboutToStart(device); }

void Player::audioDeviceStopped() { processorPlayer.audioDeviceStopped(); }

// Returns a filled position, not an empty optional, so a processor that asks reads time zero and
// stopped instead of "position unknown".
juce::Optional<juce::AudioPlayHead::PositionInfo> Player::getPosition() const {
  PositionInfo info;
  info.setTimeInSamples(0);
  info.setTimeInSeconds(0.0);
  info.setEditOriginTime(0.0);
  info.setFrameRate(juce::AudioPlayHead::FrameRate());
  info.setIsPlaying(false);
  return info;
}

}  // namespace loquen::LoquenApplicationImpl
