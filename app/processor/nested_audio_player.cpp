/*
 * Keeps a playback position and offers it, as play head, to the one processor it hosts. Each block
 * runs the processor first and then advances the position by the block's length, wrapping or
 * stopping at the active range. `lock` guards the position, the rate and the ranges, while
 * `processorLock` guards the hosted processor; where both are needed, `processorLock` is taken
 * first. The rate given to prepare converts between samples and seconds.
 */
#include "processor/nested_audio_player.h"

#include <cmath>

namespace loquen {

juce::Optional<juce::AudioPlayHead::PositionInfo> NestedAudioPlayer::getPosition() const {
  const juce::ScopedLock held(lock);
  return position;
}

void NestedAudioPlayer::prepare(double rate, int) {
  const juce::ScopedLock held(lock);
  sampleRate = rate;
}

double NestedAudioPlayer::getSampleRate() const {
  const juce::ScopedLock held(lock);
  return sampleRate;
}

// The caller must hold `lock`. Before a rate is known, the seconds are left unset instead of being
// divided by zero.
void NestedAudioPlayer::setSamplesLocked(juce::int64 samples) {
  position.setTimeInSamples(samples);
  if (sampleRate > 0.0)
    position.setTimeInSeconds(static_cast<double>(samples) / sampleRate);
  else
    position.setTimeInSeconds(juce::nullopt);
}

void NestedAudioPlayer::clearPosition() {
  {
    const juce::ScopedLock held(lock);
    position.setTimeInSamples(juce::nullopt);
    position.setTimeInSeconds(juce::nullopt);
    position.setIsPlaying(false);
  }
  // The change message goes out after the inner scope has released the lock, as in the setters
  // below.
  sendChangeMessage();
}

void NestedAudioPlayer::setPositionInSamples(juce::int64 samples) {
  {
    const juce::ScopedLock held(lock);
    setSamplesLocked(samples);
  }
  sendChangeMessage();
}

void NestedAudioPlayer::setPositionInSeconds(double seconds) {
  {
    const juce::ScopedLock held(lock);
    position.setTimeInSeconds(seconds);
    // The seconds keep the exact value given while the samples round down: at 44100 Hz, 0.00003 s
    // is 1.323 samples and becomes 1.
    if (sampleRate > 0.0)
      position.setTimeInSamples(static_cast<juce::int64>(std::floor(sampleRate * seconds)));
    else
      position.setTimeInSamples(juce::nullopt);
  }
  sendChangeMessage();
}

void NestedAudioPlayer::play() {
  {
    const juce::ScopedLock held(lock);
    position.setIsPlaying(true);
  }
  sendChangeMessage();
}

void NestedAudioPlayer::stop() {
  {
    const juce::ScopedLock held(lock);
    position.setIsPlaying(false);
  }
  sendChangeMessage();
}

bool NestedAudioPlayer::isPlaying() const {
  const juce::ScopedLock held(lock);
  return position.getIsPlaying();
}

void NestedAudioPlayer::setPlayRange(SampleRange range, bool keepPosition) {
  {
    const juce::ScopedLock held(lock);
    playRange = range;
    if (!keepPosition) setSamplesLocked(range.getStart());
  }
  if (!keepPosition) sendChangeMessage();
}

std::optional<NestedAudioPlayer::SampleRange> NestedAudioPlayer::getPlayRange() const {
  const juce::ScopedLock held(lock);
  return playRange;
}

void NestedAudioPlayer::clearPlayRange() {
  const juce::ScopedLock held(lock);
  playRange.reset();
}

void NestedAudioPlayer::setLoopRange(SampleRange range) {
  const juce::ScopedLock held(lock);
  loopRange = range;
}

std::optional<NestedAudioPlayer::SampleRange> NestedAudioPlayer::getLoopRange() const {
  const juce::ScopedLock held(lock);
  return loopRange;
}

void NestedAudioPlayer::clearLoopRange() {
  const juce::ScopedLock held(lock);
  loopRange.reset();
}

std::optional<NestedAudioPlayer::SampleRange> NestedAudioPlayer::getActiveRange() const {
  const juce::ScopedLock held(lock);
  return playRange ? playRange : loopRange;
}

void NestedAudioPlayer::advance(int count) {
  bool changed = false;
  {
    const juce::ScopedLock held(lock);
    const auto samples = position.getTimeInSamples();
    // After clearPosition there is no time to advance, so the position stays unset until a setter
    // gives one.
    if (!samples) return;
    juce::int64 c = *samples + count;
    const std::optional<SampleRange> active = playRange ? playRange : loopRange;
    // The end is exclusive, so c == end already counts as outside.
    if (active && (c < active->getStart() || c >= active->getEnd())) {
      const juce::int64 start = active->getStart();
      const juce::int64 end = active->getEnd();
      if (looping.load()) {
        // Wrapping keeps the overshoot: for the range 100 to 200 and c = 250, 100 + 150 % 100
        // gives 150. A position before the start, or an empty range, goes to the start, which also
        // avoids a modulo by zero.
        c = (end - start > 0 && c >= end) ? start + (c - start) % (end - start) : start;
      } else {
        position.setIsPlaying(false);
        c = c < start ? start : end;
      }
      changed = true;
    }
    setSamplesLocked(c);
  }
  if (changed) sendChangeMessage();
}

void NestedAudioProcessorPlayer::setProcessor(juce::AudioProcessor* newProcessor) {
  // Held to the end, so process cannot run a block on a processor that is half released or half
  // prepared.
  const juce::ScopedLock heldProcessor(processorLock);
  double rate = 0.0;
  {
    const juce::ScopedLock held(lock);
    if (processor != nullptr) {
      processor->setPlayHead(nullptr);
      processor->releaseResources();
    }
    processor = newProcessor;
  }
  rate = getSampleRate();
  if (newProcessor != nullptr) {
    setPositionInSamples(0);
    stop();
    newProcessor->prepareToPlay(rate, blockSize);
    // Buses from index 1 on are disabled, which leaves the main input and output for the buffer
    // given to process.
    for (int i = 1; i < newProcessor->getBusCount(false); ++i) newProcessor->getBus(false, i)->enable(false);
    for (int i = 1; i < newProcessor->getBusCount(true); ++i) newProcessor->getBus(true, i)->enable(false);
    newProcessor->setPlayHead(this);
  } else {
    clearPosition();
  }
}

juce::AudioProcessor* NestedAudioProcessorPlayer::getProcessor() const {
  const juce::ScopedLock held(processorLock);
  return processor;
}

void NestedAudioProcessorPlayer::prepare(double rate, int size) {
  const juce::ScopedLock held(processorLock);
  // The rate and block size are stored even without a processor, since setProcessor prepares a
  // later one with them.
  NestedAudioPlayer::prepare(rate, size);
  blockSize = size;
  if (processor != nullptr) processor->prepareToPlay(rate, size);
}

void NestedAudioProcessorPlayer::release() {
  const juce::ScopedLock held(processorLock);
  if (processor != nullptr) processor->releaseResources();
}

void NestedAudioProcessorPlayer::process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  {
    const juce::ScopedLock held(processorLock);
    if (processor != nullptr) processor->processBlock(buffer, midi);
  }
  // Advancing after the block lets processBlock read the time of the block's first sample.
  advance(buffer.getNumSamples());
}

}  // namespace loquen
