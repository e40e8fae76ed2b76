#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "synthesis/stages/parameter_limits.h"
#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

// Replaces upstream values with user-edited sequences, one per dimension:
// element k of a sequence is the value of frame k of the utterance, -2e10
// keeps the upstream value. Sequences belong to one utterance: Open and
// Close empty them.
template <typename T>
class ParameterOverwriter : public IRandomAccessParameter<T>, public IParameterOverwriter<T> {
 public:
  explicit ParameterOverwriter(IRandomAccessParameter<T>* upstream) : upstream_(upstream) {}

  const ILabel* GetLabel() override { return upstream_->GetLabel(); }
  bool Open() override {
    ClearValues();
    return upstream_->Open();
  }
  void Close() override {
    ClearValues();
    upstream_->Close();
  }
  uint64_t Seek(int32_t offset, SeekBase base) override { return upstream_->Seek(offset, base); }
  uint64_t GetPosition() override { return upstream_->GetPosition(); }

  // A sequence at a dimension beyond the frame's dimension is not applied:
  // it must not write past the frame.
  uint64_t Read(uint64_t count, IParameters<T>& out) override {
    const uint64_t a = upstream_->GetPosition();
    const uint64_t n = upstream_->Read(count, out);
    if (n == 0) return 0;
    const uint64_t dimension = out.GetDimension();
    for (size_t j = 0; j < sequences_.size() && j < dimension; ++j) {
      const std::vector<T>* sequence = sequences_[j].get();
      if (sequence == nullptr || sequence->size() <= a) continue;
      const uint64_t end = std::min<uint64_t>(n, sequence->size() - a);
      for (uint64_t i = 0; i < end; ++i) {
        const T value = (*sequence)[a + i];
        if (value != kKeepValue) out.GetVector(i)[j] = value;
      }
    }
    return n;
  }

  // Whether SetValues(index, values) would change what Read produces. The
  // stored sequence is already limited, so each given value is compared as
  // SetValues would store it: a curve beyond the limits given again is no
  // change.
  bool IsChanged(uint64_t index, const std::vector<T>* values) override {
    const size_t length = values == nullptr ? 0 : values->size();
    const std::vector<T>* stored = index < sequences_.size() ? sequences_[index].get() : nullptr;
    if (stored == nullptr) {
      for (size_t i = 0; i < length; ++i) {
        if (Limited(index, (*values)[i]) != kKeepValue) return true;
      }
      return false;
    }
    const size_t common = std::min(length, stored->size());
    for (size_t i = common; i < stored->size(); ++i) {
      if ((*stored)[i] != kKeepValue) return true;
    }
    for (size_t i = common; i < length; ++i) {
      if (Limited(index, (*values)[i]) != kKeepValue) return true;
    }
    for (size_t i = 0; i < common; ++i) {
      // A NaN never equals anything, so it always counts as a change.
      if (!(Limited(index, (*values)[i]) == (*stored)[i])) return true;
    }
    return false;
  }

  void SetValues(uint64_t index, const std::vector<T>* values) override {
    if (values == nullptr) {
      if (index < sequences_.size() && sequences_[index]) sequences_[index]->clear();
      return;
    }
    if (sequences_.size() <= index) sequences_.resize(index + 1);
    if (!sequences_[index]) sequences_[index] = std::make_unique<std::vector<T>>();
    std::vector<T>& sequence = *sequences_[index];
    sequence = *values;
    for (T& value : sequence) value = Limited(index, value);
  }

  void ClearValues() override {
    for (auto& sequence : sequences_) {
      if (sequence) sequence->clear();
    }
  }

  // Names under which subsystem 6 calls the same operations.
  bool IsDifferent(uint64_t index, const std::vector<T>* values) { return IsChanged(index, values); }
  void Set(uint64_t index, const std::vector<T>* values) { SetValues(index, values); }
  void Clear() { ClearValues(); }
  void ClearCurves() { ClearValues(); }

  void SetLowerLimit(uint64_t index, double value) { limits_.SetLowerLimit(index, value); }
  void SetUpperLimit(uint64_t index, double value) { limits_.SetUpperLimit(index, value); }

 private:
  // A value as it is stored for dimension index: the markers -1e10 and
  // -2e10 as they are, every other value within the dimension's limits.
  T Limited(uint64_t index, T value) const {
    if (value == kUnsetValue || value == kKeepValue) return value;
    return limits_.Apply(index, value);
  }

  IRandomAccessParameter<T>* upstream_;
  std::vector<std::unique_ptr<std::vector<T>>> sequences_;
  ParameterLimits limits_;
  StopWatch stopWatch_;
  std::string name_;
};

// Whether a frame-major sequence of dimension values per frame may be handed
// to overwriters: within every whole frame either all or no elements are
// -2e10, and elements after the last whole frame are all -2e10.
bool IsValidOverwriteSequence(const std::vector<double>& values, uint64_t dimension);
inline bool IsValidWeightList(const std::vector<double>& values, uint64_t width) {
  return IsValidOverwriteSequence(values, width);
}

}  // namespace plloquen2
