#pragma once

// The begin and end times a label gives its phonemes, for labels that carry
// times; -1 for labels that carry none. The label's kind is looked up once,
// so a walk over every phoneme of a long label costs no cast per phoneme.

#include <cstdint>

#include "label/label.h"

namespace plloquen2 {

class LabelTimes {
 public:
  explicit LabelTimes(const ILabel& label) : timed_(dynamic_cast<const ILabelWithTime*>(&label)) {}
  double Begin(uint64_t index) const { return timed_ != nullptr ? timed_->GetBeginTime(index) : -1.0; }
  double End(uint64_t index) const { return timed_ != nullptr ? timed_->GetEndTime(index) : -1.0; }

 private:
  const ILabelWithTime* timed_;
};

}  // namespace plloquen2
