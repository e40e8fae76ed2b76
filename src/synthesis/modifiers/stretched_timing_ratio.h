#pragma once

// The weights of a ratio over the stretched output timing, read at frames of
// the unstretched timing that the networks generate on: a frame of a state
// takes the output frame at the same place within that state's stretched
// span (state starts found by search over the output frames). A state the
// output leaves out takes the weights of its phoneme.

#include <cstdint>

#include "synthesis/modifiers/interpolation_ratio.h"

namespace plloquen2 {

class StretchedTimingRatio : public IInterpolationRatio {
 public:
  // outputRatio: indexed by output frames; phonemeRatio: by phonemes (both
  // of the same size).
  StretchedTimingRatio(IInterpolationRatio& outputRatio, IInterpolationRatio& phonemeRatio,
                       ITimingInfoGetter& unstretched, ITimingInfoGetter& stretched)
      : outputRatio_(outputRatio), phonemeRatio_(phonemeRatio), unstretched_(unstretched), stretched_(stretched) {}

  using IInterpolationRatio::GetRatio;
  bool GetRatio(uint64_t position, double* weights) override;
  uint64_t GetSize() override { return outputRatio_.GetSize(); }

 private:
  // The state index (phoneme x states + state) of an output frame; all ones
  // past the output's end.
  uint64_t OutputState(uint64_t frame);

  IInterpolationRatio& outputRatio_;
  IInterpolationRatio& phonemeRatio_;
  ITimingInfoGetter& unstretched_;
  ITimingInfoGetter& stretched_;
};

}  // namespace plloquen2
