#pragma once

// The stage that turns HMM model lookups into parameter rows: one row per
// timing record of its label source, holding the floats of the pdf that the
// model picks for the record's phoneme and state.

#include <cstdint>
#include <vector>

#include "synthesis/stages/split_parameter_reader.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"
#include "voice/hmm/hmm_model.h"
#include "voice/hmm/pdf_info.h"

namespace plloquen2 {

class ConverterFromPdfToParameter : public ISplitParameterReader {
 public:
  // source gives the label and the timing records (one row each); model is
  // asked for every row. Neither is owned. The rows are 2 x windows x
  // vectorSize values, plus one for a multi-space model.
  ConverterFromPdfToParameter(ITimingGenerator* source, const HmmModel* model, uint64_t vectorSize, uint64_t windows,
                              bool multiSpace);

  const ILabel* GetLabel() override { return source_->GetLabel(); }
  // The values of a row.
  uint64_t GetRowSize() const { return 2 * windows_ * vectorSize_ + (multiSpace_ ? 1 : 0); }
  // Position 0, then the label source's Open / Close.
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  // Ends at the first record without timing or without a pdf (rows of out
  // past it may have been written).
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  // Read in three steps: the rows are the records', one model lookup per run
  // of rows of the same phoneme and state.
  uint64_t BeginRead(uint64_t count, IParameters<double>& out) override;
  bool ReadRows(uint64_t first, uint64_t end, IParameters<double>& out) override;
  uint64_t EndRead() override;

 private:
  // Makes the lookups [first, end) of the read begun and writes their rows,
  // up to the first lookup without a pdf (then false).
  bool LookUp(size_t first, size_t end, IParameters<double>& out);
  // The first lookup of a row at or after row.
  size_t FirstLookupFrom(uint64_t row) const;

  ITimingGenerator* source_;
  const HmmModel* model_;
  ITimingInfoGetter* timing_;
  uint64_t vectorSize_;
  uint64_t windows_;
  bool multiSpace_;
  uint64_t position_ = 0;
  // The read begun: its label and row width.
  const ILabel* label_ = nullptr;
  uint64_t rowSize_ = 0;
  // Read's scratch: the phoneme and state of each row, and the rows where a
  // new phoneme or state begins with the pdf found for it.
  struct Lookup {
    uint64_t row;
    const float* pdf;
  };
  using Phoneme = decltype(ITimingInfoGetter::TimingInfo::phoneme);
  using State = decltype(ITimingInfoGetter::TimingInfo::state);
  std::vector<Phoneme> phonemes_;
  std::vector<State> states_;
  std::vector<Lookup> lookups_;
};

}  // namespace plloquen2
