#pragma once

// The audio processors that connect the project to a device: the project
// mix at the play head's position, and one sentence's synthesized audio
// from the audio cache.

#include <juce_audio_processors/juce_audio_processors.h>

#include "data/utterance.h"

namespace loquen {

class LoquenProcessor;

// A processor without buses of its own choosing: stereo out, no MIDI.
class PlainAudioProcessor : public juce::AudioProcessor {
 public:
  PlainAudioProcessor()
      : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)) {}
  double getTailLengthSeconds() const override { return 0.0; }
  bool acceptsMidi() const override { return false; }
  bool producesMidi() const override { return false; }
  juce::AudioProcessorEditor* createEditor() override { return nullptr; }
  bool hasEditor() const override { return false; }
  int getNumPrograms() override { return 1; }
  int getCurrentProgram() override { return 0; }
  void setCurrentProgram(int) override {}
  const juce::String getProgramName(int) override { return {}; }
  void changeProgramName(int, const juce::String&) override {}
  void getStateInformation(juce::MemoryBlock&) override {}
  void setStateInformation(const void*, int) override {}
};

// Renders the owner's project mix at its play head's time in samples.
class MixedAudioProcessor : public PlainAudioProcessor {
 public:
  explicit MixedAudioProcessor(LoquenProcessor& owner, bool renderAtProjectRate = false);

  const juce::String getName() const override { return "MixedAudioProcessor"; }
  void prepareToPlay(double rate, int) override { sampleRate = rate; }
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

 private:
  juce::CriticalSection lock;
  LoquenProcessor& owner;
  double sampleRate = 0.0;
  bool renderAtProjectRate = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixedAudioProcessor)
};

// Plays one sentence's synthesized audio at the playback rate, waiting
// (10 ms steps, at most 10 s per block) for audio still being synthesised
// unless the sentence cannot get any.
class UtteranceAudioProcessor : public PlainAudioProcessor {
 public:
  UtteranceAudioProcessor();

  const juce::String getName() const override { return "UtteranceAudioProcessor"; }
  void prepareToPlay(double, int) override {}
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

  void setUtterance(const Utterance& utterance);
  Utterance getUtterance() const;

  static constexpr int kMaxWaits = 1000;
  static constexpr int kWaitMs = 10;

 private:
  juce::CriticalSection lock;
  Utterance utterance;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceAudioProcessor)
};

}  // namespace loquen
