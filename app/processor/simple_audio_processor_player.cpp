/*
 * Connects one audio processor, which it does not own, to the audio device callback. When a device
 * starts, its rate, block size and channel counts are stored and the processor is set again, which
 * negotiates a layout and prepares it. The callback then lets the processor work in place on the
 * device's outputs, with scratch memory for channels that have none. A single lock guards this
 * state, so a swap cannot overlap a block. The processor must be replaced through setProcessor
 * before it is destroyed.
 */
#include "processor/simple_audio_processor_player.h"

#include <algorithm>

namespace loquen {

SimpleAudioProcessorPlayer::SimpleAudioProcessorPlayer(bool preferDoublePrecision)
    : wantsDoublePrecision(preferDoublePrecision), scratch(1, 1) {}

SimpleAudioProcessorPlayer::~SimpleAudioProcessorPlayer() {
  if (processor != nullptr && isPrepared) processor->releaseResources();
}

// Tries the device's layout first, then the processor's own input count if the device has at most
// one input, then the output count on both sides. With one input, two outputs and a processor
// defaulting to two inputs, that is 1/2, then 2/2. If all fail, the processor's current counts are
// used.
SimpleAudioProcessorPlayer::Channels SimpleAudioProcessorPlayer::chooseLayout(juce::AudioProcessor& target) const {
  auto accepts = [&](int ins, int outs) {
    juce::AudioProcessor::BusesLayout layout;
    if (target.getBusCount(true) > 0) layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(ins));
    if (target.getBusCount(false) > 0) layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(outs));
    return target.checkBusesLayoutSupported(layout) && target.setBusesLayout(layout);
  };
  if (accepts(deviceInputs, deviceOutputs)) return {deviceInputs, deviceOutputs};
  if (deviceInputs <= 1) {
    const int defaultIns = target.getTotalNumInputChannels();
    if (accepts(defaultIns, deviceOutputs)) return {defaultIns, deviceOutputs};
  }
  accepts(deviceOutputs, deviceOutputs);
  return {target.getTotalNumInputChannels(), target.getTotalNumOutputChannels()};
}

void SimpleAudioProcessorPlayer::resizeChannels() {
  // Covers the larger of device and processor on either side, and at least one channel, so the
  // table and scratch are never empty.
  const int count = std::max({deviceInputs, deviceOutputs, processorInputs, processorOutputs, 1});
  channels.assign(static_cast<size_t>(count), nullptr);
  scratch.setSize(count, std::max(blockSize, 1));
}

void SimpleAudioProcessorPlayer::setProcessor(juce::AudioProcessor* next) {
  const juce::ScopedLock held(lock);
  if (next == processor) return;
  // Without a running device the processor is only stored; audioDeviceAboutToStart prepares it
  // later.
  if (next != nullptr && !next->isMidiEffect() && sampleRate > 0.0 && blockSize > 0) {
    const Channels chosen = chooseLayout(*next);
    processorInputs = chosen.ins;
    processorOutputs = chosen.outs;
    next->setPlayConfigDetails(chosen.ins, chosen.outs, sampleRate, blockSize);
    const bool useDouble = wantsDoublePrecision && next->supportsDoublePrecisionProcessing();
    // Layout, rate and precision are settled before prepareToPlay, where the processor allocates
    // for them.
    next->setProcessingPrecision(useDouble ? juce::AudioProcessor::doublePrecision
                                           : juce::AudioProcessor::singlePrecision);
    next->prepareToPlay(sampleRate, blockSize);
  }
  juce::AudioProcessor* old = processor;
  const bool oldPrepared = isPrepared;
  processor = next;
  isPrepared = next != nullptr && sampleRate > 0.0 && blockSize > 0;
  isDoublePrecision = next != nullptr && next->isUsingDoublePrecision();
  resizeChannels();
  if (old != nullptr && oldPrepared) old->releaseResources();
}

void SimpleAudioProcessorPlayer::audioDeviceAboutToStart(juce::AudioIODevice* device) {
  juce::AudioProcessor* current = nullptr;
  {
    const juce::ScopedLock held(lock);
    sampleRate = device->getCurrentSampleRate();
    blockSize = device->getCurrentBufferSizeSamples();
    deviceInputs = device->getActiveInputChannels().countNumberOfSetBits();
    deviceOutputs = device->getActiveOutputChannels().countNumberOfSetBits();
    resizeChannels();
    current = processor;
  }
  // Set again so the processor is prepared for the new device settings.
  setProcessor(nullptr);
  // setProcessor returns at once for the same pointer, so null had to go in first; that also
  // released a processor that was still prepared.
  setProcessor(current);
}

void SimpleAudioProcessorPlayer::audioDeviceStopped() {
  const juce::ScopedLock held(lock);
  if (processor != nullptr && isPrepared) processor->releaseResources();
  // Zero marks that no device runs. The processor pointer is kept for the next start.
  sampleRate = 0.0;
  blockSize = 0;
  isPrepared = false;
  scratch.setSize(1, 1);
}

void SimpleAudioProcessorPlayer::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs,
                                                                  float* const* outputs, int numOutputs, int numSamples,
                                                                  const juce::AudioIODeviceCallbackContext&) {
  const juce::ScopedLock held(lock);
  midi.clear();
  if (processor == nullptr || processor->isSuspended() || !isPrepared) {
    for (int c = 0; c < numOutputs; ++c)
      if (outputs[c] != nullptr) juce::FloatVectorOperations::clear(outputs[c], numSamples);
    return;
  }
  // A device may deliver more samples than it announced; the scratch then grows, and the last
  // argument avoids reallocating if its memory suffices.
  if (scratch.getNumSamples() < numSamples) scratch.setSize(scratch.getNumChannels(), numSamples, false, false, true);
  const int count = static_cast<int>(channels.size());
  int scratchIndex = 0;
  for (int c = 0; c < count; ++c) {
    float* target = c < numOutputs ? outputs[c] : nullptr;
    // With two outputs and a four-channel table, channels 2 and 3 get scratch channels 0 and 1.
    if (target == nullptr) target = scratch.getWritePointer(std::min(scratchIndex++, scratch.getNumChannels() - 1));
    // Channels without an input are zeroed, as the processor would otherwise read what an earlier
    // block left there.
    if (c < numInputs && inputs[c] != nullptr)
      juce::FloatVectorOperations::copy(target, inputs[c], numSamples);
    else
      juce::FloatVectorOperations::clear(target, numSamples);
    channels[static_cast<size_t>(c)] = target;
  }
  juce::AudioBuffer<float> buffer(channels.data(), count, numSamples);
  // Keeps out code that holds the processor's callback lock to change it.
  const juce::ScopedLock callbackHeld(processor->getCallbackLock());
  if (isDoublePrecision) {
    // The samples are converted to double and back; `buffer` refers to the device's memory, so
    // writing to it delivers the result.
    doubleBuffer.makeCopyOf(buffer, true);
    processor->processBlock(doubleBuffer, midi);
    for (int c = 0; c < count; ++c)
      for (int i = 0; i < numSamples; ++i) buffer.setSample(c, i, static_cast<float>(doubleBuffer.getSample(c, i)));
  } else {
    processor->processBlock(buffer, midi);
  }
}

}  // namespace loquen
