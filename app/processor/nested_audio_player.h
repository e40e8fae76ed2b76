#pragma once

// A small transport that is the play head of the processor it hosts: the
// position in samples and seconds, the playing flag, and a play range or a
// loop range applied as the position advances.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>

namespace loquen {

class NestedAudioPlayer : public juce::AudioPlayHead, public juce::ChangeBroadcaster {
 public:
  using SampleRange = juce::Range<juce::int64>;

  NestedAudioPlayer() = default;
  ~NestedAudioPlayer() override = default;

  juce::Optional<PositionInfo> getPosition() const override;

  virtual void prepare(double rate, int blockSize);
  virtual void release() = 0;
  virtual void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

  virtual void setPositionInSamples(juce::int64 samples);
  virtual void setPositionInSeconds(double seconds);
  virtual void play();
  virtual void stop();
  virtual bool isPlaying() const;

  // The range of a sentence playback; unless `keepPosition`, the position
  // moves to its start.
  void setPlayRange(SampleRange range, bool keepPosition);
  std::optional<SampleRange> getPlayRange() const;
  void clearPlayRange();
  // The loop or selection range (the position stays).
  void setLoopRange(SampleRange range);
  std::optional<SampleRange> getLoopRange() const;
  void clearLoopRange();
  // The play range when set, else the loop range.
  std::optional<SampleRange> getActiveRange() const;

  double getSampleRate() const;

  // Wrap inside the active range instead of stopping at its end.
  std::atomic<bool> looping{false};

 protected:
  // Clears the time in samples and seconds and the playing flag.
  void clearPosition();
  // Advances the position by `count` samples and applies the active range.
  void advance(int count);

  juce::CriticalSection lock;

 private:
  void setSamplesLocked(juce::int64 samples);

  PositionInfo position;
  double sampleRate = 0.0;
  std::optional<SampleRange> playRange;
  std::optional<SampleRange> loopRange;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NestedAudioPlayer)
};

// A nested player hosting one audio processor (not owned).
class NestedAudioProcessorPlayer : public NestedAudioPlayer {
 public:
  NestedAudioProcessorPlayer() = default;
  ~NestedAudioProcessorPlayer() override = default;

  // Detaches and releases the previous processor; a new one is prepared
  // with the player's rate and block size, stopped at 0, with the player as
  // its play head.
  void setProcessor(juce::AudioProcessor* processor);
  juce::AudioProcessor* getProcessor() const;

  void prepare(double rate, int blockSize) override;
  void release() override;
  void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

 private:
  juce::CriticalSection processorLock;
  juce::AudioProcessor* processor = nullptr;
  int blockSize = 0;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NestedAudioProcessorPlayer)
};

}  // namespace loquen
