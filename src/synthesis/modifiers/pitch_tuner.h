#pragma once

// Pulls the generated log F0 of every noted phoneme towards its note:
// x becomes (x - note) x ratio + note.

#include <cstdint>

#include "label/label_context_extractor.h"
#include "synthesis/stages/forwarding_parameter_stage.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class PitchTuner : public ForwardingParameterStage<double> {
 public:
  PitchTuner(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing, LabelContextExtractor extractor,
             uint64_t dimensionIndex = 0)
      : ForwardingParameterStage(upstream), timing_(timing), extractor_(std::move(extractor)), index_(dimensionIndex) {}
  ~PitchTuner() override { ratio_ = 1.0; }

  // Outside [0, 1]: false, unchanged.
  bool SetTuneRatio(double ratio);
  double GetTuneRatio() const { return ratio_; }

  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  ITimingInfoGetter& timing_;
  LabelContextExtractor extractor_;
  uint64_t index_;
  double ratio_ = 1.0;
};

}  // namespace plloquen2
