#pragma once

#include "synthesis/stages/positioned_parameter_generator.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// The clock of a per-phoneme feature generator: advances its position phoneme
// by phoneme through the timing and writes nothing into the frames.
template <typename T>
class PositionController : public PositionedParameterGenerator<T> {
 public:
  PositionController(ILabelHolder* labelSource, ITimingInfoGetter* timing) : labelSource_(labelSource), timing_(timing) {}

  const ILabel* GetLabel() override { return labelSource_->GetLabel(); }
  uint64_t Read(uint64_t count, IParameters<T>& /*out*/) override {
    const uint64_t start = position_;
    while (count > 0 && position_ - start < count) {
      const ITimingInfoGetter::TimingInfo* info = timing_->GetTimingInfo(position_);
      if (!info->IsValid()) break;
      position_ += info->phonemeFrames - info->frameInPhoneme;
    }
    if (position_ > start + count) position_ = start + count;
    return position_ - start;
  }

 private:
  using PositionedParameterGenerator<T>::position_;

  ILabelHolder* labelSource_;
  ITimingInfoGetter* timing_;
};

}  // namespace plloquen2
