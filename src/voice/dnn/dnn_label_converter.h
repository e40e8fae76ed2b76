#pragma once

// The pipeline stage that turns label entries and frame timing into network
// input rows: for every frame it compiles the questions of the frame's
// phoneme (and the frame position) into the row, over the whole row or over
// the dimension ranges it was given. A frame whose timing is not known yet
// ends the read there, so the next read starts again at it.

#include <cstdint>
#include <utility>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"
#include "runtime/dnn_label_compiler_interface.h"

namespace plloquen2 {

class DnnLabelConverter : public IRandomAccessParameter<double> {
 public:
  // None of the three is owned.
  DnnLabelConverter(const IDnnLabelCompiler& compiler, IRandomAccessParameter<double>& upstream,
                    ITimingInfoGetter& timing)
      : compiler_(compiler), upstream_(upstream), timing_(timing) {}
  ~DnnLabelConverter() override { ClearRanges(); }

  void AddRange(uint64_t begin, uint64_t end) { ranges_.emplace_back(begin, end); }
  void ClearRanges() { ranges_.clear(); }

  // Throws SynthesizerException "DnnLabelConverter::GetLabel() Label is
  // nullptr." when the upstream holds no label.
  const ILabel* GetLabel() override;
  bool Open() override { return upstream_.Open(); }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override { return upstream_.Seek(offset, base); }
  uint64_t GetPosition() override { return upstream_.GetPosition(); }
  uint64_t Read(uint64_t count, IParameters<double>& rows) override;

 private:
  void SeekUpstream(uint64_t position);
  // Compiles the questions [begin, end) of one row into row + begin; with a
  // previous row of the same entry, only the positions (the rest copied).
  void CompileRange(StatusCode& status, const FixedLengthStringList& fields,
                    const ITimingInfoGetter::TimingInfo& timing, double* row, const double* previous,
                    uint64_t begin, uint64_t end) const;

  const IDnnLabelCompiler& compiler_;
  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  std::vector<std::pair<uint64_t, uint64_t>> ranges_;
};

}  // namespace plloquen2
