#pragma once

// Timing of an utterance as its readers see it: which phoneme and state of
// the label every output frame belongs to and where it lies inside them.
// The timing stages of synthesis/ give it; the network runtime's label
// compilers and the voices read it.

#include <cstdint>

namespace plloquen2 {

class ITimingInfoGetter {
 public:
  // The record of one output frame. Valid when both the phoneme and the
  // state length are non-zero; an invalid record means there is no frame
  // there (the end of the utterance). A plain value of 20 bytes (timings
  // hold one a frame), all zero when empty.
  class TimingInfo {
   public:
    bool IsValid() const { return phonemeFrames != 0 && stateFrames != 0; }

    uint32_t frameInPhoneme = 0;
    uint32_t frameInState = 0;
    uint32_t phonemeFrames = 0;
    uint32_t stateFrames = 0;
    uint16_t phoneme = 0;
    uint8_t state = 0;
    uint8_t states = 0;
  };

  // The largest phoneme count the 16-bit phoneme index can address.
  static constexpr uint64_t kMaxPhonemes = 65536;

  virtual ~ITimingInfoGetter() = default;
  // The pointer stays valid until the getter's cache is released.
  virtual const TimingInfo* GetTimingInfo(uint64_t frame) = 0;
  // Frames of one state; -1 when not yet decided.
  virtual int64_t GetPdfDuration(uint64_t phoneme, uint64_t state) = 0;
};

}  // namespace plloquen2
