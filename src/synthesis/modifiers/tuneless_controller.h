#pragma once

// Pulls the generated log F0 towards the note in each phoneme's tone field,
// by an amount that grows with the frame's tune weight and with the
// steadiness of the pitch within 20 frames around it. The pitch is read
// through a past-parameter cache, sought to 20 frames before the request for
// the context and back to the request's end afterwards.

#include <cstdint>
#include <vector>

#include "label/label_context_extractor.h"
#include "synthesis/stages/past_parameter_cache.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class TunelessController : public IRandomAccessParameter<double>, public IParameterCacheReleaser {
 public:
  TunelessController(IRandomAccessParameter<double>& pitch, IRandomAccessParameter<double>& weight,
                     ITimingInfoGetter& timing, LabelContextExtractor toneExtractor, uint64_t dimension,
                     uint64_t outputIndex = 0)
      : pitchCache_(pitch, dimension), weight_(weight), timing_(timing), tone_(std::move(toneExtractor)),
        dimension_(dimension), index_(outputIndex) {}

  const ILabel* GetLabel() override;
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return pitch_->GetPosition(); }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  void ReleaseCache() override { pitchCache_.ReleaseCache(); }

 private:
  PastParameterCache<double> pitchCache_;
  // Every pitch access goes through the cache.
  IRandomAccessParameter<double>* pitch_ = &pitchCache_;
  IRandomAccessParameter<double>& weight_;
  ITimingInfoGetter& timing_;
  LabelContextExtractor tone_;
  uint64_t dimension_;
  uint64_t index_;
  std::vector<double> pitchBuffer_;
  std::vector<double> weightBuffer_;
};

}  // namespace plloquen2
