#pragma once

// Per-phoneme weights of several styles, emotions or voices.

#include <cstdint>
#include <vector>

#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class IInterpolationRatio {
 public:
  virtual ~IInterpolationRatio() = default;
  // Resizes weights to GetSize() and fills them through the pointer form.
  virtual bool GetRatio(uint64_t index, std::vector<double>& weights) {
    weights.resize(GetSize());
    return GetRatio(index, weights.data());
  }
  virtual bool GetRatio(uint64_t index, double* weights) = 0;
  virtual uint64_t GetSize() = 0;
};

// Normalises weights: the sum is taken first, then negative weights become
// 0; a zero sum adds 1/n to every weight, any other sum but 1 divides by it.
void NormalizeWeights(std::vector<double>& weights);
void NormalizeWeights(double* weights, uint64_t count);

// One weight vector for every phoneme; a single weight 1.0 until set.
class GlobalInterpolationRatio : public IInterpolationRatio {
 public:
  using IInterpolationRatio::GetRatio;
  // False for an empty vector; otherwise stored normalised.
  bool SetRatio(const std::vector<double>& weights);
  bool GetRatio(uint64_t index, double* weights) override;
  uint64_t GetSize() override { return weights_.size(); }
  const std::vector<double>& GetWeights() const { return weights_; }

 private:
  std::vector<double> weights_{1.0};
};

// The inner ratio's weights for the phoneme at a position, partly overridden
// per position (-2e10 and -1e10 leave a weight to the inner ratio).
class InterpolationRatio : public IInterpolationRatio {
 public:
  InterpolationRatio(IInterpolationRatio* inner, ITimingInfoGetter* timing) : inner_(inner), timing_(timing) {}

  using IInterpolationRatio::GetRatio;
  bool GetRatio(uint64_t position, double* weights) override;
  uint64_t GetSize() override { return inner_->GetSize(); }
  bool IsDifferent(const std::vector<double>& overrides) const { return overrides != overrides_; }
  void SetOverrides(const std::vector<double>& overrides) { overrides_ = overrides; }
  void ClearOverrides() { overrides_.clear(); }
  const std::vector<double>& GetOverrides() const { return overrides_; }

 private:
  IInterpolationRatio* inner_;
  ITimingInfoGetter* timing_;
  std::vector<double> overrides_;
};

// Maps the inner ratio's weights through rows (one per inner weight) onto
// another set of weights.
class InterpolationRatioConverter : public IInterpolationRatio {
 public:
  explicit InterpolationRatioConverter(IInterpolationRatio* inner) : inner_(inner) {}

  bool SetRows(const std::vector<std::vector<double>>& rows);
  using IInterpolationRatio::GetRatio;
  bool GetRatio(uint64_t index, double* weights) override;
  uint64_t GetSize() override { return rows_.empty() ? 0 : rows_.front().size(); }

 private:
  IInterpolationRatio* inner_;
  std::vector<std::vector<double>> rows_;
  std::vector<double> innerWeights_;
};

}  // namespace plloquen2
