#pragma once

// The question objects of a DNN label compiler: frame-position features of
// the reserved question names, and label-context features of numeric
// questions, of collapsed note series and of the Japanese high/low mora
// questions. Every one writes one double.

#include <cstdint>
#include <string>
#include <vector>

#include "label/fixed_length_string_list.h"
#include "label/label_context_extractor.h"
#include "label/timing_info_getter.h"

namespace plloquen2 {

class IPositionCompiler {
 public:
  virtual ~IPositionCompiler() = default;
  virtual bool Compile(const ITimingInfoGetter::TimingInfo& timing, double* out) const = 0;
};

class IContextCompiler {
 public:
  virtual ~IContextCompiler() = default;
  virtual bool Compile(const FixedLengthStringList& fields, double* out) const = 0;
  // Sets read[i] for every field i that Compile looks at (read is sized to
  // the layout's field count; an index past it is left out).
  virtual void MarkFieldsRead(std::vector<bool>& read) const = 0;
};

// Clipping to [clipMin, clipMax], then 0 at or below min, 1 at or above max,
// linear between.
struct QuestionRange {
  double min = 0.0;
  double max = 0.0;
  double clipMin = 0.0;
  double clipMax = 0.0;
  double Clip(double x) const;
  double Normalize(double x) const;
};

class ReservedQuestion : public IPositionCompiler {
 public:
  static constexpr int kCount = 17;
  // The reserved names in the order they are tried.
  static const char* const kNames[kCount];

  ReservedQuestion(uint8_t kind, QuestionRange range, std::string parameter)
      : kind_(kind), range_(range), parameter_(std::move(parameter)) {}
  bool Compile(const ITimingInfoGetter::TimingInfo& timing, double* out) const override;

 private:
  uint8_t kind_;
  QuestionRange range_;
  std::string parameter_;
};

class IntQuestion : public IContextCompiler {
 public:
  IntQuestion(LabelContextExtractor extractor, QuestionRange range) : extractor_(extractor), range_(range) {}
  bool Compile(const FixedLengthStringList& fields, double* out) const override;
  void MarkFieldsRead(std::vector<bool>& read) const override;

 private:
  LabelContextExtractor extractor_;
  QuestionRange range_;
};

class SpecialQuestion : public IContextCompiler {
 public:
  enum Table { NOTE_NAMES, NOTE_INTERVALS, DYNAMICS };
  SpecialQuestion(LabelContextExtractor extractor, Table table);
  bool Compile(const FixedLengthStringList& fields, double* out) const override;
  void MarkFieldsRead(std::vector<bool>& read) const override;

 private:
  LabelContextExtractor extractor_;
  const std::string* names_;
  size_t count_;
};

class HLQuestion : public IContextCompiler {
 public:
  HLQuestion(LabelContextExtractor accent, LabelContextExtractor position, bool high)
      : accent_(accent), position_(position), high_(high) {}
  bool Compile(const FixedLengthStringList& fields, double* out) const override;
  void MarkFieldsRead(std::vector<bool>& read) const override;

 private:
  LabelContextExtractor accent_;
  LabelContextExtractor position_;
  bool high_;
};

}  // namespace plloquen2
