#pragma once

#include <string>
#include <vector>

#include "synthesis/modifiers/parameter_vector_modifier.h"
#include "synthesis/stages/forwarding_parameter_stage.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// Lets a voice's modifier objects edit every frame of a stream, each frame
// with the state index it belongs to.
class ParameterModifier : public ForwardingParameterStage<double> {
 public:
  ParameterModifier(IRandomAccessParameter<double>* source, ITimingInfoGetter* timing)
      : ForwardingParameterStage(source), timing_(timing) {}

  // Throws std::invalid_argument for a null modifier.
  void PUshModifier(IParameterVectorModifier* modifier);
  void PushModifier(IParameterVectorModifier* modifier) { PUshModifier(modifier); }

  // A delivered frame without a timing record cannot be given a state and
  // throws SynthesizerException.
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  ITimingInfoGetter* timing_;
  std::vector<IParameterVectorModifier*> modifiers_;
  StopWatch stopWatch_;
  std::string name_;
};

}  // namespace plloquen2
