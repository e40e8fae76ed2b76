#pragma once

// The application's audio device callback: drives one audio processor from
// the device, in single or double precision, with the channel layout the
// processor accepts.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace loquen {

class SimpleAudioProcessorPlayer : public juce::AudioIODeviceCallback {
 public:
  explicit SimpleAudioProcessorPlayer(bool preferDoublePrecision = false);
  ~SimpleAudioProcessorPlayer() override;

  // Swaps the processor (not owned); a new one is prepared for the running
  // device before the old one is released.
  void setProcessor(juce::AudioProcessor* processor);
  juce::AudioProcessor* getCurrentProcessor() const noexcept { return processor; }

  void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
  void audioDeviceStopped() override;
  void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                        int numOutputs, int numSamples,
                                        const juce::AudioIODeviceCallbackContext& context) override;

 private:
  struct Channels {
    int ins = 0;
    int outs = 0;
  };
  Channels chooseLayout(juce::AudioProcessor& target) const;
  void resizeChannels();

  juce::AudioProcessor* processor = nullptr;
  juce::CriticalSection lock;
  double sampleRate = 0.0;
  int blockSize = 0;
  bool isPrepared = false;
  bool wantsDoublePrecision = false;
  bool isDoublePrecision = false;
  int deviceInputs = 0, deviceOutputs = 0;
  int processorInputs = 0, processorOutputs = 0;
  std::vector<float*> channels;
  juce::AudioBuffer<float> scratch;
  juce::AudioBuffer<double> doubleBuffer;
  juce::MidiBuffer midi;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleAudioProcessorPlayer)
};

}  // namespace loquen
