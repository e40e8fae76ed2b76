#pragma once

#include <cstdint>
#include <vector>

#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// The trivial timing in which every state of every phoneme lasts one frame.
class PdfSequenceInfoGenerator : public ITimingGenerator {
 public:
  PdfSequenceInfoGenerator(ILabelHolder* labelHolder, uint64_t states) : labelHolder_(labelHolder), states_(states) {}

  const ILabel* GetLabel() override { return labelHolder_ != nullptr ? labelHolder_->GetLabel() : nullptr; }
  // False without states or without a label; a label with more phonemes than
  // the 16-bit phoneme index holds throws SynthesizerException.
  bool Open() override;
  void Close() override { Clear(); }
  virtual void Clear() { records_.clear(); }
  const TimingInfo* GetTimingInfo(uint64_t index) override {
    return index < records_.size() ? &records_[index] : &empty_;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return 1; }

 private:
  ILabelHolder* labelHolder_;
  uint64_t states_;
  std::vector<TimingInfo> records_;
  TimingInfo empty_;
};

}  // namespace plloquen2
