#pragma once

// The pipeline stage that feeds rows of its upstream through a network:
// columns [offset, offset + input width) of each upstream row are the
// network input, the network output becomes the row. Rows are padded to a
// multiple of the batch multiple with copies of the last row; outputs that
// are not finite reach the pipeline as 0. A failed run produces nothing and
// puts the upstream back where the read started; a converter without input
// columns produces nothing. Long reads go through the network in chunks of
// whole segments, which gives the rows of one run. Two ranges read in one
// call (ReadTwoRanges) run through the network side by side when the model
// takes runs from several threads.

#include <cstdint>
#include <string>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"
#include "synthesis/stages/two_range_reader.h"
#include "voice/dnn/dnn_model.h"

namespace plloquen2 {

class DnnParameterConverter : public IRandomAccessParameter<double>, public ITwoRangeReader {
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
  // The upstream rows of both ranges are read first, in order, on the
  // calling thread; then the network runs on each range's rows on a worker
  // thread of its own, the second as a run beside the first (DnnModel::Run),
  // while the calling thread waits. A model without side-by-side runs, or a
  // range longer than one chunk, gets the two reads one after the other.
  bool WorksSideBySide() const override;
  bool ReadTwoRanges(uint64_t first, uint64_t firstCount, IParameters<double>& firstRows, uint64_t& firstRead,
                     uint64_t second, uint64_t secondCount, IParameters<double>& secondRows,
                     uint64_t& secondRead) override;
  void Reset();
  const std::string& GetName() const { return name_; }
  // The timing the builder gave; the converter's own reads do not use it.
  ITimingInfoGetter& GetTiming() const { return timing_; }

 private:
  // The rows of one network run: the upstream rows read, the network input
  // made of them (padded to the batch multiple) and the network output.
  struct Batch {
    std::vector<double> upstream;
    std::vector<float> input;
    std::vector<float> output;
    uint64_t read = 0;
    uint64_t padded = 0;
    void Release();
  };

  uint64_t ChunkRows(uint64_t count) const;
  // Reads up to count upstream rows and makes their network input.
  void Gather(uint64_t count, Batch& batch);
  // Runs the network over the batch (nothing to run without rows). False
  // when the network failed or gave an output of another width.
  bool RunBatch(DnnEngine& engine, Batch& batch) const;
  // Writes the batch's outputs to rows from firstRow on.
  void Scatter(const Batch& batch, IParameters<double>& rows, uint64_t firstRow) const;
  // Gather, run and scatter of up to count rows; read is the number of
  // rows. False when the network failed.
  bool ConvertChunk(uint64_t count, IParameters<double>& rows, uint64_t firstRow, uint64_t& read);
  // Lets the buffers go when a read that could not be cut into chunks made
  // them large.
  void TrimBuffers();

  DnnEngine& engine_;
  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  uint64_t offset_;
  uint64_t inputWidth_;
  uint64_t outputWidth_;
  uint64_t batchMultiple_;
  Batch batch_;
  // The second range of ReadTwoRanges and the engine (a padding buffer of
  // its own) that runs it, as a run beside the first range's.
  Batch pairBatch_;
  DnnEngine pairEngine_;
  std::string name_;
};

}  // namespace plloquen2
