#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// The trivial timing in which every state of every phoneme lasts one frame.
//
// A record depends on nothing but its index, so the records are written a
// block at a time when a block is first read, rather than the whole text's
// at every Open: opening a long text then costs its allocation alone, and
// the blocks nobody reads are never touched. Reads may come from several
// threads; a record's address stays the same until Close.
class PdfSequenceInfoGenerator : public ITimingGenerator {
 public:
  PdfSequenceInfoGenerator(ILabelHolder* labelHolder, uint64_t states) : labelHolder_(labelHolder), states_(states) {}
  ~PdfSequenceInfoGenerator() override { Clear(); }
  PdfSequenceInfoGenerator(const PdfSequenceInfoGenerator&) = delete;
  PdfSequenceInfoGenerator& operator=(const PdfSequenceInfoGenerator&) = delete;

  const ILabel* GetLabel() override { return labelHolder_ != nullptr ? labelHolder_->GetLabel() : nullptr; }
  // False without states or without a label; a label with more phonemes than
  // the 16-bit phoneme index holds throws SynthesizerException.
  bool Open() override;
  void Close() override { Clear(); }
  // Not while records are read.
  virtual void Clear();
  const TimingInfo* GetTimingInfo(uint64_t index) override {
    if (index >= count_) return &empty_;
    const uint64_t block = index / kBlockRecords;
    if (!written_[block].load(std::memory_order_acquire)) WriteBlock(block);
    return records_ + index;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return 1; }

 private:
  static constexpr uint64_t kBlockRecords = 4096;

  void WriteBlock(uint64_t block);

  ILabelHolder* labelHolder_;
  uint64_t states_;
  // count_ records of storage, constructed block by block.
  TimingInfo* records_ = nullptr;
  uint64_t count_ = 0;
  std::unique_ptr<std::atomic<bool>[]> written_;
  std::mutex writing_;
  TimingInfo empty_;
};

}  // namespace plloquen2
