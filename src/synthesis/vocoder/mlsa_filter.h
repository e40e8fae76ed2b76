#pragma once

// The mel-log-spectrum-approximation filter: exp of the mel-cepstral
// envelope realised by Pade-approximated cascades over a first-order all-pass
// chain. Coefficients glide linearly from frame to frame, one addition per
// coefficient per sample.

#include <array>
#include <cstdint>
#include <vector>

#include "synthesis/vocoder/vocoder_filter.h"

namespace plloquen2 {

class MlsaFilter : public IVocoderFilter {
 public:
  // Lanes of the second stage's chain rows: one per Pade term, padded so a
  // row is two 4-wide vectors.
  static constexpr int kLanes = 8;

  // coefficientCount = mel-cepstral order + 1 (at least 1).
  explicit MlsaFilter(uint64_t coefficientCount);

  // Orders up to 3 give 4, from 8 give 7. A change restarts the filter.
  void SetPadeOrder(unsigned order);
  int GetPadeOrder() const { return state_.pade; }
  double GetAlpha() const { return state_.alpha; }
  uint64_t GetCoefficientCount() const { return count_; }

  // Clamped to [-1, 0.6]; the delay line is kept.
  void SetAlpha(double alpha) override;
  void StartOfFrame(const double* melCepstrum, uint64_t frameLength, uint64_t beginOffset) override;
  void Apply(uint64_t count, double* samples) override;
  void EndOfFrame() override;
  void Reset() override { started_ = false; }
  uint64_t GetLatency() override { return 0; }

  // The filter's whole state, laid out for the sample loop.
  struct State {
    int pade = 5;
    double alpha = 0.55;
    double oneMinusAlphaSquared = 1.0 - 0.55 * 0.55;
    // Coefficients b(0..M) now, at the end of the frame, and their step.
    std::vector<double> current, target, increment;
    // First stage: all-pass states and stage outputs, p + 1 each.
    std::array<double, kLanes> firstStates{}, firstOutputs{};
    // Second stage outputs (p + 1); outputs 0..p-1 feed the chains.
    std::array<double, kLanes> secondOutputs{};
    // The p all-pass chains of M + 2 values side by side: row k holds value
    // k of every chain. The window slides down the buffer by one row per
    // sample, which shifts every chain at once; it moves back to the top
    // when it reaches the start.
    std::vector<double> chains;
    uint64_t top = 0;
  };

 private:
  void Start();

  const uint64_t count_;
  bool started_ = false;
  State state_;
};

}  // namespace plloquen2
