#pragma once

// The pipeline stage that blends the timing streams of the HMM voices of one
// language: every generator delivers the same rows (one per phoneme state),
// each row is weighted by its phoneme's weight for that generator, and the
// weighted rows are summed.

#include <string>
#include <vector>

#include "synthesis/modifiers/interpolation_ratio.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class HmmParameterInterpolator : public IRandomAccessParameter<double> {
 public:
  // ratio gives one weight per generator for a phoneme index; timing tells
  // which phoneme a row belongs to. With equalWeights every generator gets
  // 1 / n and the ratio is not asked. Neither pointer is owned.
  HmmParameterInterpolator(IInterpolationRatio* ratio, ITimingInfoGetter* timing, bool equalWeights);
  ~HmmParameterInterpolator() override;

  // std::invalid_argument for a null generator. Generators are not owned.
  void PushBackGenerator(IRandomAccessParameter<double>* generator);
  void Clear();
  size_t GetGeneratorCount() const { return generators_.size(); }

  const ILabel* GetLabel() override;
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override;
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  IInterpolationRatio* ratio_;
  ITimingInfoGetter* timing_;
  bool equalWeights_;
  std::vector<IRandomAccessParameter<double>*> generators_;
  GeneratedParameters<double> scratch_;
  std::vector<double> weights_;
  StopWatch stopWatch_;
  std::string name_;
};

}  // namespace plloquen2
