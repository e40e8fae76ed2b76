#pragma once

// Label and timing fakes of the modifier tests: phonemes whose label field
// between "-" and "+" carries a note or a phoneme name, and one-state
// phonemes of given lengths.

#include <string>
#include <vector>

#include "label/fixed_length_string_list.h"
#include "label/label.h"
#include "label/label_analyzer.h"
#include "label/label_context_extractor.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2::test {

inline const LabelAnalyzer& Analyzer() {
  static const LabelAnalyzer analyzer("*-*+*");
  return analyzer;
}

inline LabelContextExtractor NoteField() { return LabelContextExtractor(Analyzer(), "-", "+"); }

// Phonemes with a note text in field 1 and a pitch shift each.
class NoteLabel : public ILabel {
 public:
  NoteLabel(const std::vector<std::string>& notes, std::vector<double> shifts = {}) : shifts_(std::move(shifts)) {
    for (const std::string& note : notes) {
      FixedLengthStringList fields(3);
      fields.Set(0, "a");
      fields.Set(1, note);
      fields.Set(2, "b");
      fields_.push_back(fields);
    }
    shifts_.resize(notes.size(), 0.0);
  }
  size_t GetSize() const override { return fields_.size(); }
  const FixedLengthStringList& GetFields(size_t index) const override { return fields_[index]; }
  int32_t GetLanguage(size_t) const override { return 1; }
  double GetDuration(size_t) const override { return -1e10; }
  double GetPitch(size_t index) const override { return shifts_[index]; }

 private:
  std::vector<FixedLengthStringList> fields_;
  std::vector<double> shifts_;
};

// One state per phoneme, phoneme lengths as given.
class PhonemeTiming : public ITimingInfoGetter {
 public:
  explicit PhonemeTiming(std::vector<uint32_t> lengths) : lengths_(std::move(lengths)) {}
  const TimingInfo* GetTimingInfo(uint64_t frame) override {
    uint64_t start = 0;
    for (size_t k = 0; k < lengths_.size(); ++k) {
      if (frame < start + lengths_[k]) {
        record_ = TimingInfo();
        record_.phoneme = static_cast<uint16_t>(k);
        record_.frameInPhoneme = record_.frameInState = static_cast<uint32_t>(frame - start);
        record_.phonemeFrames = record_.stateFrames = lengths_[k];
        record_.states = 1;
        return &record_;
      }
      start += lengths_[k];
    }
    return &none_;
  }
  int64_t GetPdfDuration(uint64_t phoneme, uint64_t) override { return lengths_[phoneme]; }

 private:
  std::vector<uint32_t> lengths_;
  TimingInfo record_;
  TimingInfo none_;
};

}  // namespace plloquen2::test

#include "synthesis/modifiers/interpolation_ratio.h"

namespace plloquen2::test {

// The same weights for every frame (or none from a given frame on).
class FixedRatio : public IInterpolationRatio {
 public:
  explicit FixedRatio(std::vector<double> weights, uint64_t failFrom = UINT64_MAX)
      : weights_(std::move(weights)), failFrom_(failFrom) {}
  using IInterpolationRatio::GetRatio;
  bool GetRatio(uint64_t index, double* weights) override {
    if (index >= failFrom_) return false;
    std::copy(weights_.begin(), weights_.end(), weights);
    return true;
  }
  uint64_t GetSize() override { return weights_.size(); }

 private:
  std::vector<double> weights_;
  uint64_t failFrom_;
};

// A label holder over a fixed label.
class FixedLabelHolder : public ILabelHolder {
 public:
  explicit FixedLabelHolder(const ILabel* label) : label_(label) {}
  const ILabel* GetLabel() override { return label_; }

 private:
  const ILabel* label_;
};

}  // namespace plloquen2::test
