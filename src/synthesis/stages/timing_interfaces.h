#pragma once

// Timing of an utterance: the stages that decide it. Which phoneme and state
// every output frame belongs to is ITimingInfoGetter (label/, below both the
// synthesis stages and the network runtime that reads it).

#include <cstdint>
#include <vector>

#include "label/timing_info_getter.h"
#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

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
