/*
 * Lets a device manager go through listing, creating, opening and starting an output while no
 * audio thread exists. The type offers a single fixed output name and builds a device for exactly
 * that name; the device then reports back whatever it was opened with. The name strings are
 * repeated in both classes and have to stay equal, or creation returns null.
 */
#pragma once

// A device type without hardware for the Audio page: one stereo output
// device that opens and runs no callbacks, so the device manager has
// explicit settings on a machine without a sound card.

#include <juce_audio_devices/juce_audio_devices.h>

namespace loquen::test {

class SilentDevice : public juce::AudioIODevice {
 public:
  SilentDevice() : juce::AudioIODevice("Test Output Device", "Test Output") {}
  juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
  juce::StringArray getInputChannelNames() override { return {}; }
  juce::Array<double> getAvailableSampleRates() override { return {44100.0, 48000.0}; }
  juce::Array<int> getAvailableBufferSizes() override { return {256, 512}; }
  int getDefaultBufferSize() override { return 512; }
  // Succeeds for any request, which the empty string signals, and ignores the input channels. A
  // rate or size of zero or less takes the default: open with 0 and 0 gives 44100 and 512, while
  // 48000 and 256 are kept.
  juce::String open(const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int size) override {
    active = outputs;
    sampleRate = rate > 0 ? rate : 44100.0;
    bufferSize = size > 0 ? size : 512;
    opened = true;
    return {};
  }
  void close() override { opened = false; }
  bool isOpen() override { return opened; }
  // Holding a callback is all that counts as playing; nothing is ever called through it.
  void start(juce::AudioIODeviceCallback* c) override { callback = c; }
  void stop() override { callback = nullptr; }
  bool isPlaying() override { return callback != nullptr; }
  juce::String getLastError() override { return {}; }
  int getCurrentBufferSizeSamples() override { return bufferSize; }
  double getCurrentSampleRate() override { return sampleRate; }
  int getCurrentBitDepth() override { return 32; }
  juce::BigInteger getActiveOutputChannels() const override { return active; }
  juce::BigInteger getActiveInputChannels() const override { return {}; }
  int getOutputLatencyInSamples() override { return 0; }
  int getInputLatencyInSamples() override { return 0; }

 private:
  bool opened = false;
  // Not owned; held between start() and stop().
  juce::AudioIODeviceCallback* callback = nullptr;
  juce::BigInteger active;
  double sampleRate = 44100.0;
  int bufferSize = 512;
};

class SilentDeviceType : public juce::AudioIODeviceType {
 public:
  SilentDeviceType() : juce::AudioIODeviceType("Test Output") {}
  void scanForDevices() override {}
  juce::StringArray getDeviceNames(bool wantInputNames) const override {
    return wantInputNames ? juce::StringArray() : juce::StringArray("Test Output Device");
  }
  int getDefaultDeviceIndex(bool forInput) const override { return forInput ? -1 : 0; }
  // Any non-null device gets output index 0, whatever its type; inputs have no index, hence -1.
  int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override {
    return device != nullptr && !asInput ? 0 : -1;
  }
  bool hasSeparateInputsAndOutputs() const override { return true; }
  // The caller takes ownership of the new device. The input name is ignored.
  juce::AudioIODevice* createDevice(const juce::String& output, const juce::String&) override {
    return output == "Test Output Device" ? new SilentDevice() : nullptr;
  }
};

}  // namespace loquen::test
