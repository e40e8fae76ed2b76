/*
 * Offers a single output device and feeds its callback silent-cleared blocks from the device's
 * thread, paced by the millisecond counter. open stores the rate, block size and channels and must
 * come before start, which ignores a closed device. callbackLock is held during each callback, so
 * stop can take the callback away only between two blocks.
 */
#include "processor/test_output_device_type.h"

#include <cmath>

namespace loquen {

TestOutputDeviceType::TestOutputDeviceType() : juce::AudioIODeviceType(kTypeName) {}

juce::StringArray TestOutputDeviceType::getDeviceNames(bool wantInputNames) const {
  if (wantInputNames) return {};
  return {kDeviceName};
}

int TestOutputDeviceType::getDefaultDeviceIndex(bool forInput) const { return forInput ? -1 : 0; }

int TestOutputDeviceType::getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const {
  return device != nullptr && !asInput && dynamic_cast<TestOutputDevice*>(device) != nullptr ? 0 : -1;
}

juce::AudioIODevice* TestOutputDeviceType::createDevice(const juce::String& outputDeviceName, const juce::String&) {
  if (outputDeviceName.isNotEmpty() && outputDeviceName != kDeviceName) return nullptr;
  return new TestOutputDevice();
}

TestOutputDevice::TestOutputDevice()
    : juce::AudioIODevice(TestOutputDeviceType::kDeviceName, TestOutputDeviceType::kTypeName),
      juce::Thread("TestOutputDevice") {}

// The thread must end before the members that run uses are destroyed.
TestOutputDevice::~TestOutputDevice() { close(); }

juce::String TestOutputDevice::open(const juce::BigInteger&, const juce::BigInteger& outputChannels, double rate,
                                    int bufferSizeSamples) {
  close();
  sampleRate = rate > 0.0 ? rate : 48000.0;
  bufferSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
  outputs = outputChannels;
  // Keeps channels 0 and 1 only: with bits 0, 1 and 5 set, bits 2 to 7 are cleared.
  outputs.setRange(2, outputs.getHighestBit() + 1, false);
  opened = true;
  return {};
}

void TestOutputDevice::close() {
  stop();
  opened = false;
}

void TestOutputDevice::start(juce::AudioIODeviceCallback* newCallback) {
  if (!opened || newCallback == nullptr) return;
  stop();
  // Comes before the callback is published, so no block can arrive ahead of this notice.
  newCallback->audioDeviceAboutToStart(this);
  {
    const juce::ScopedLock held(callbackLock);
    callback = newCallback;
  }
  startThread(juce::Thread::Priority::high);
}

void TestOutputDevice::stop() {
  juce::AudioIODeviceCallback* old = nullptr;
  {
    const juce::ScopedLock held(callbackLock);
    // The exchange hands the pointer out once, so a repeated stop does not notify the callback
    // twice.
    old = callback.exchange(nullptr);
  }
  stopThread(5000);
  if (old != nullptr) old->audioDeviceStopped();
}

void TestOutputDevice::run() {
  juce::AudioBuffer<float> buffer(2, bufferSize);
  const double blockMs = 1000.0 * bufferSize / sampleRate;
  double next = juce::Time::getMillisecondCounterHiRes();
  while (!threadShouldExit()) {
    {
      const juce::ScopedLock held(callbackLock);
      if (auto* current = callback.load()) {
        buffer.clear();
        float* channels[2] = {buffer.getWritePointer(0), buffer.getWritePointer(1)};
        float* active[2];
        int count = 0;
        // Packs the enabled channels: with only channel 1 on, active[0] points to it and count is
        // 1.
        for (int c = 0; c < 2; ++c)
          if (outputs[c]) active[count++] = channels[c];
        current->audioDeviceIOCallbackWithContext(nullptr, 0, active, count, bufferSize, {});
        ++blocks;
      }
    }
    // Deadlines advance by the exact block length, 10.67 ms for 512 samples at 48,000, so rounded
    // sleeps do not add up. A late block restarts the clock instead of causing a burst.
    next += blockMs;
    const double wait = next - juce::Time::getMillisecondCounterHiRes();
    if (wait > 0.0)
      juce::Thread::sleep(static_cast<int>(std::ceil(wait)));
    else
      next = juce::Time::getMillisecondCounterHiRes();
  }
}

}  // namespace loquen
