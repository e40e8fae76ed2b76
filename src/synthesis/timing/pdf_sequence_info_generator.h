#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// The trivial timing in which every state of every phoneme lasts one frame.
//
// A record depends on nothing but its index, so the records are written a
// block at a time when a block is first read, rather than the whole text's
// at every Open: opening a long text then costs nothing per record, and
// the blocks nobody reads are never made. Reads may come from several
// threads.
//
// Blocks far from the one written last are let go (kKeptRecords), behind
// it or ahead of it: the stages read a window around the synthesis, so a
// long text does not keep a record for every state it has spoken, nor, once
// the synthesis starts again from the beginning, the end of the text a
// whole-text read (the durations) went through before it. A record asked
// for again is written again, the same. A record's address stays the same
// until Close or until its block is let go; a let-go block's memory goes
// only when the next block is let go, so a reader that found a record just
// before still reads it.
class PdfSequenceInfoGenerator : public ITimingGenerator {
 public:
  static constexpr uint64_t kBlockRecords = 8192;
  // Records in blocks more than this many records from the block written
  // last are let go: more than the phonemes a label can hold, so a read
  // indexed by phoneme (the durations' style ratios, over the whole text at
  // once) lets none go.
  static constexpr uint64_t kKeptRecords = 8 * kBlockRecords;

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
    const TimingInfo* records = blocks_[block].load(std::memory_order_acquire);
    if (records == nullptr) records = WriteBlock(block);
    return records + index % kBlockRecords;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return 1; }

  // Test access: the blocks of records now held, let-go ones not yet freed
  // included.
  uint64_t GetHeldBlocks();

 private:
  const TimingInfo* WriteBlock(uint64_t block);
  // Lets go of the blocks more than kKeptRecords / kBlockRecords blocks from
  // the one just written; frees those let go the last time any were.
  void ReleaseFarFrom(uint64_t block);

  ILabelHolder* labelHolder_;
  uint64_t states_;
  uint64_t count_ = 0;
  // One slot a block of kBlockRecords records, null until written.
  std::unique_ptr<std::atomic<TimingInfo*>[]> blocks_;
  uint64_t blockCount_ = 0;
  // Guarded by writing_: the first and last blocks that may be held, and
  // the blocks let go last (not yet freed).
  uint64_t firstHeld_ = 0;
  uint64_t lastHeld_ = 0;
  std::vector<TimingInfo*> retired_;
  std::mutex writing_;
  TimingInfo empty_;
};

}  // namespace plloquen2
