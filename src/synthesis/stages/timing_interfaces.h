#pragma once

// Timing of an utterance: which phoneme and state every output frame belongs
// to and where it lies inside them.

#include <cstdint>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

class ITimingInfoGetter {
 public:
  // The record of one output frame. Valid when both the phoneme and the
  // state length are non-zero; an invalid record means there is no frame
  // there (the end of the utterance).
  class TimingInfo {
   public:
    virtual ~TimingInfo() = default;
    bool IsValid() const { return phonemeFrames != 0 && stateFrames != 0; }

    uint16_t phoneme = 0;
    uint8_t state = 0;
    uint32_t frameInPhoneme = 0;
    uint32_t frameInState = 0;
    uint32_t phonemeFrames = 0;
    uint32_t stateFrames = 0;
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

class ITimingGenerator : public IParameterOpener, public ITimingInfoGetter {};

class ITimingDecider : public IParameterOpener {
 public:
  // Fills ends with count end frames of the states first ... first + count - 1
  // (state index phoneme x N + state); all ones leaves an end open.
  virtual bool DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) = 0;
};

class IDurationDecider : public IParameterOpener {
 public:
  // Fills durations with count state lengths whose sum is target, or their
  // natural sum when target is all ones.
  virtual bool DecideDuration(uint64_t first, uint64_t count, uint64_t target, std::vector<unsigned long long>& durations) = 0;
};

}  // namespace plloquen2
