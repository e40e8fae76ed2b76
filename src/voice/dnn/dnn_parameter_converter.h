#pragma once

// The pipeline stage that feeds rows of its upstream through a network:
// columns [offset, offset + input width) of each upstream row are the
// network input, the network output becomes the row. Rows are padded to a
// multiple of the batch multiple with copies of the last row; outputs that
// are not finite reach the pipeline as 0. A failed run produces nothing and
// puts the upstream back where the read started; a converter without input
// columns produces nothing. Long reads go through the network in chunks of
// whole segments, which gives the rows of one run.

#include <cstdint>
#include <string>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"
#include "voice/dnn/dnn_model.h"

namespace plloquen2 {

class DnnParameterConverter : public IRandomAccessParameter<double> {
 public:
  // Engine, upstream and timing are not owned; a batch multiple of 0 counts as 1.
  DnnParameterConverter(DnnEngine& engine, IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing,
                        uint64_t columnOffset, uint64_t inputWidth, uint64_t outputWidth, uint64_t batchMultiple,
                        std::string name);

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override { Reset(); }
  uint64_t Seek(int32_t offset, SeekBase base) override { return upstream_.Seek(offset, base); }
  uint64_t GetPosition() override { return upstream_.GetPosition(); }
  uint64_t Read(uint64_t count, IParameters<double>& rows) override;
  void Reset();
  const std::string& GetName() const { return name_; }
  // The timing the builder gave; the converter's own reads do not use it.
  ITimingInfoGetter& GetTiming() const { return timing_; }

 private:
  uint64_t ChunkRows(uint64_t count) const;
  // Reads up to count upstream rows and writes their outputs from firstRow
  // on; read is the number of rows. False when the network failed.
  bool ConvertChunk(uint64_t count, IParameters<double>& rows, uint64_t firstRow, uint64_t& read);

  DnnEngine& engine_;
  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  uint64_t offset_;
  uint64_t inputWidth_;
  uint64_t outputWidth_;
  uint64_t batchMultiple_;
  std::vector<double> upstreamRows_;
  std::vector<float> inputRows_;
  std::vector<float> outputRows_;
  std::string name_;
};

}  // namespace plloquen2
