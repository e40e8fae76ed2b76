#pragma once

// Joins a stream generated block by block (each block computed with half an
// overlap of context on both sides) into one continuous stream: near each
// block boundary the output is a linear crossfade of the two neighbouring
// blocks' versions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"
#include "synthesis/stages/two_range_reader.h"

namespace plloquen2 {

class Crossfader : public IRandomAccessParameter<double>, public IParameterCacheReleaser {
 public:
  // timing may be null.
  Crossfader(IRandomAccessParameter<double>& upstream, ITimingInfoGetter* timing, uint64_t dimension,
             uint64_t blockLength, uint64_t crossfadeLength);

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  void ReleaseCache() override;

  // The upstream's two-range reads (not owned; null for none). When they
  // work side by side, a block filled while the timing shows frames past its
  // span gets the next block, which its last frames blend with, filled
  // beside it.
  void SetTwoRangeReader(ITwoRangeReader* reader) { twoRanges_ = reader; }

  uint64_t GetKnownEnd() const { return knownEnd_; }
  uint64_t GetBlockCount() const { return blockCount_; }

 private:
  // The frames [begin, end) of one block with its context, as the upstream
  // delivered them when the block was filled.
  struct BlockBuffer {
    uint64_t begin = 0;
    uint64_t end = 0;
    std::vector<double> frames;
    void Release() {
      begin = end = 0;
      frames.clear();
    }
  };
  enum Role { PREVIOUS = 0, CURRENT = 1, NEXT = 2 };
  // The frames [begin, end) a block is filled with, context included.
  struct Span {
    uint64_t begin = 0;
    uint64_t end = 0;
  };

  uint64_t BlockLength(uint64_t block) const;
  Span SpanOf(uint64_t block) const;
  static bool Holds(const BlockBuffer& buffer, Span span);
  bool FillBlock(uint64_t block, BlockBuffer& buffer);
  // FillBlock of the current block, with the next block beside it when the
  // two-range reads allow.
  bool FillCurrentBlock(uint64_t block);
  // Takes got frames of span delivered into buffer; at a short read, the
  // end of the stream (false when the timing still has the frame).
  bool TakeDelivered(BlockBuffer& buffer, Span span, uint64_t got);
  void RotateCaches(uint64_t from, uint64_t to);
  const double* FrameOf(const BlockBuffer& buffer, uint64_t frame) const;

  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter* timing_;
  ITwoRangeReader* twoRanges_ = nullptr;
  std::array<BlockBuffer, 3> blocks_;
  std::array<size_t, 3> roles_ = {0, 1, 2};
  uint64_t dimension_;
  uint64_t blockLength_;
  uint64_t halfOverlap_;
  uint64_t position_ = 0;
  uint64_t knownEnd_ = UINT64_MAX;
  uint64_t blockCount_ = UINT64_MAX;
};

}  // namespace plloquen2
