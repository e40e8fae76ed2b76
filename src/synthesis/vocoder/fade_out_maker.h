#pragma once

// A linear fade over the last frames of the utterance: the fade length's
// frames before the end form one ramp from 1 down to 0.

#include <cstdint>

#include "synthesis/stages/forwarding_parameter_stage.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class FadeOutMaker : public ForwardingParameterStage<double> {
 public:
  FadeOutMaker(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing, uint64_t fadeFrames)
      : ForwardingParameterStage(upstream), timing_(timing), fadeFrames_(fadeFrames) {}

  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  ITimingInfoGetter& timing_;
  uint64_t fadeFrames_;
  StopWatch stopWatch_;
};

}  // namespace plloquen2
