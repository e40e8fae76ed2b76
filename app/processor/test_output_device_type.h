#pragma once

// An audio device type without hardware: its one output device calls its
// callback from a thread of its own at real-time pace, so playback runs on
// machines without a sound card (the REST host tool, tests). Register it
// with AudioDeviceManager::addAudioDeviceType.

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace loquen {

class TestOutputDeviceType : public juce::AudioIODeviceType {
 public:
  static constexpr const char* kTypeName = "Test Output";
  static constexpr const char* kDeviceName = "Test Output Device";

  TestOutputDeviceType();

  void scanForDevices() override {}
  juce::StringArray getDeviceNames(bool wantInputNames) const override;
  int getDefaultDeviceIndex(bool forInput) const override;
  int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override;
  bool hasSeparateInputsAndOutputs() const override { return true; }
  juce::AudioIODevice* createDevice(const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;
};

// The device: two outputs, 44,100 or 48,000 Hz, blocks of 128 to 2,048.
class TestOutputDevice : public juce::AudioIODevice, private juce::Thread {
 public:
  TestOutputDevice();
  ~TestOutputDevice() override;

  juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
  juce::StringArray getInputChannelNames() override { return {}; }
  juce::Array<double> getAvailableSampleRates() override { return {44100.0, 48000.0}; }
  juce::Array<int> getAvailableBufferSizes() override { return {128, 256, 480, 512, 1024, 2048}; }
  int getDefaultBufferSize() override { return 512; }
  juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate,
                    int bufferSizeSamples) override;
  void close() override;
  bool isOpen() override { return opened; }
  void start(juce::AudioIODeviceCallback* callback) override;
  void stop() override;
  bool isPlaying() override { return callback.load() != nullptr; }
  juce::String getLastError() override { return {}; }
  int getCurrentBufferSizeSamples() override { return bufferSize; }
  double getCurrentSampleRate() override { return sampleRate; }
  int getCurrentBitDepth() override { return 32; }
  juce::BigInteger getActiveOutputChannels() const override { return outputs; }
  juce::BigInteger getActiveInputChannels() const override { return {}; }
  int getOutputLatencyInSamples() override { return 0; }
  int getInputLatencyInSamples() override { return 0; }

  // Blocks called back so far.
  int64_t getBlocksRendered() const noexcept { return blocks.load(); }

 private:
  void run() override;

  bool opened = false;
  double sampleRate = 48000.0;
  int bufferSize = 512;
  juce::BigInteger outputs;
  std::atomic<juce::AudioIODeviceCallback*> callback{nullptr};
  juce::CriticalSection callbackLock;
  std::atomic<int64_t> blocks{0};
};

}  // namespace loquen
