#include "voice/hmm/converter_from_pdf_to_parameter.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"
#include "label/deferred_label_fields.h"

namespace plloquen2 {

namespace {

// Model lookups a thread makes at least (a few milliseconds of work). The
// lookups of a whole text read the fields right behind a long label's
// writing, so they are split into at most as many ranges as it is
// (DeferredLabelFields::kMaxRanges), each following one range of it.
constexpr size_t kLookupsPerThread = 2048;

// Rows of Read's scratch kept for the next read: a window's reads stay below
// it, a whole text's (the durations of a long text, a row a phoneme) let
// theirs go.
constexpr size_t kKeptScratchRows = 8192;

}  // namespace

ConverterFromPdfToParameter::ConverterFromPdfToParameter(ITimingGenerator* source, const HmmModel* model,
                                                         uint64_t vectorSize, uint64_t windows, bool multiSpace)
    : source_(source), model_(model), timing_(source), vectorSize_(vectorSize), windows_(windows),
      multiSpace_(multiSpace) {
  if (source == nullptr || model == nullptr) {
    throw std::invalid_argument("ConverterFromPdfToParameter() Label source or model is nullptr.");
  }
}

bool ConverterFromPdfToParameter::Open() {
  position_ = 0;
  return source_->Open();
}

void ConverterFromPdfToParameter::Close() {
  position_ = 0;
  source_->Close();
}

uint64_t ConverterFromPdfToParameter::Seek(int32_t offset, SeekBase base) {
  return position_ = ComputeSeekPosition(position_, offset, base);
}

uint64_t ConverterFromPdfToParameter::BeginRead(uint64_t count, IParameters<double>& out) {
  const uint64_t size = GetRowSize();
  if (size == 0) throw SynthesizerException("ConverterFromPdfToParameter::BeginRead() Parameter dimension is zero.");
  if (out.GetDimension() != size) {
    throw SynthesizerException("ConverterFromPdfToParameter::BeginRead() Dimension of parameter is wrong.");
  }
  if (model_->GetPdfSize() != size) {
    throw SynthesizerException("ConverterFromPdfToParameter::BeginRead() Dimension of parameter is wrong.");
  }
  const ILabel* label = GetLabel();
  if (label == nullptr) throw std::runtime_error("ConverterFromPdfToParameter::BeginRead() Label is nullptr.");
  label_ = label;
  rowSize_ = size;
  // The rows up to the first record without timing, and one model lookup
  // per run of rows of the same phoneme and state (the lookup depends on
  // nothing else).
  phonemes_.clear();
  states_.clear();
  lookups_.clear();
  const uint64_t phonemes = label->GetSize();
  for (uint64_t row = 0; row < count; ++row) {
    const ITimingInfoGetter::TimingInfo* record = timing_->GetTimingInfo(position_ + row);
    if (record == nullptr || !record->IsValid() || record->phoneme >= phonemes) break;
    if (row == 0 || record->phoneme != phonemes_.back() || record->state != states_.back()) {
      lookups_.push_back({row, nullptr});
    }
    phonemes_.push_back(record->phoneme);
    states_.push_back(record->state);
  }
  return phonemes_.size();
}

bool ConverterFromPdfToParameter::LookUp(size_t first, size_t end, IParameters<double>& out) {
  // Each lookup also writes its rows (those of a long read are mostly fresh
  // memory, first touched here).
  for (size_t k = first; k < end; ++k) {
    const uint64_t row = lookups_[k].row;
    const float* pdf = model_->GetPdf(label_->GetFields(static_cast<size_t>(phonemes_[row])), states_[row]);
    lookups_[k].pdf = pdf;
    if (pdf == nullptr) return false;
    const uint64_t rowsEnd = k + 1 < lookups_.size() ? lookups_[k + 1].row : phonemes_.size();
    for (uint64_t r = row; r < rowsEnd; ++r) {
      double* values = out.GetVector(r);
      for (uint64_t i = 0; i < rowSize_; ++i) values[i] = static_cast<double>(pdf[i]);
    }
  }
  return true;
}

size_t ConverterFromPdfToParameter::FirstLookupFrom(uint64_t row) const {
  return static_cast<size_t>(
      std::lower_bound(lookups_.begin(), lookups_.end(), row, [](const Lookup& lookup, uint64_t r) { return lookup.row < r; }) -
      lookups_.begin());
}

bool ConverterFromPdfToParameter::ReadRows(uint64_t first, uint64_t end, IParameters<double>& out) {
  return LookUp(FirstLookupFrom(first), FirstLookupFrom(end), out);
}

uint64_t ConverterFromPdfToParameter::EndRead() {
  // The rows written count up to the first lookup without a pdf (a range
  // stops at its own first one; the ranges after it may have written rows
  // past it).
  uint64_t written = phonemes_.size();
  for (const Lookup& lookup : lookups_) {
    if (lookup.pdf == nullptr) {
      written = lookup.row;
      break;
    }
  }
  position_ += written;
  label_ = nullptr;
  if (phonemes_.capacity() > kKeptScratchRows || lookups_.capacity() > kKeptScratchRows) {
    std::vector<Phoneme>().swap(phonemes_);
    std::vector<State>().swap(states_);
    std::vector<Lookup>().swap(lookups_);
  }
  return written;
}

uint64_t ConverterFromPdfToParameter::Read(uint64_t count, IParameters<double>& out) {
  BeginRead(count, out);
  // A long list of lookups (the durations of a whole text, one row a
  // phoneme) is split over threads.
  RunParallelRanges(lookups_.size(), CountParallelRanges(lookups_.size(), kLookupsPerThread, DeferredLabelFields::kMaxRanges),
                    [&](size_t, size_t first, size_t end) { LookUp(first, end, out); });
  return EndRead();
}

}  // namespace plloquen2
