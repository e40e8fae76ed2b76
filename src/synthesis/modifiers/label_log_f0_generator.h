#pragma once

// Writes the log F0 of the note named in each phoneme's label fields into
// one value of the upstream's frames; phonemes without a note are bridged by
// a straight line between their noted neighbours (or take the nearest one).

#include <cstdint>
#include <vector>

#include "label/label_context_extractor.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class LabelLogF0Generator : public IRandomAccessParameter<double> {
 public:
  LabelLogF0Generator(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing,
                      LabelContextExtractor extractor, uint64_t dimensionIndex = 0, bool interpolate = true)
      : upstream_(upstream), timing_(timing), extractor_(std::move(extractor)), index_(dimensionIndex),
        interpolate_(interpolate) {}

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override { return upstream_.Seek(offset, base); }
  uint64_t GetPosition() override { return upstream_.GetPosition(); }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  double Bridge(uint64_t frame, const ITimingInfoGetter::TimingInfo& info, size_t entries);

  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  LabelContextExtractor extractor_;
  uint64_t index_;
  bool interpolate_;
  std::vector<double> table_;
};

}  // namespace plloquen2
