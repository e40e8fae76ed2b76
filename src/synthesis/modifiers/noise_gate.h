#pragma once

// Pulls the power coefficient down to a floor (-3) in silences ("sil") and
// in pauses ("pau") quieter than a threshold, with 20-frame ramps into and
// out of each gated stretch. The window it reads reaches up to 20 frames
// around the request through neighbouring pauses so that ramps starting
// outside the request are applied the same way.

#include <cstdint>
#include <vector>

#include "label/label_context_extractor.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class NoiseGate : public IRandomAccessParameter<double>, public IParameterCacheReleaser {
 public:
  NoiseGate(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing, LabelContextExtractor phoneme,
            double threshold)
      : upstream_(upstream), timing_(timing), phoneme_(std::move(phoneme)), threshold_(threshold) {}

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  void ReleaseCache() override {}

 private:
  enum class Kind { Speech, Silence, Pause, None };
  Kind KindAt(uint64_t frame, const ITimingInfoGetter::TimingInfo** info);
  uint64_t FindWindowBegin();
  uint64_t FindWindowEnd(uint64_t count);

  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  LabelContextExtractor phoneme_;
  double threshold_;
  uint64_t position_ = 0;
  std::vector<double> power_;
  std::vector<double> gain_;
};

}  // namespace plloquen2
