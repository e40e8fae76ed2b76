#pragma once

// Excitation sources of the source-filter vocoder: pulses at the pitch
// period for voiced sound, noise for unvoiced sound.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace plloquen2 {

class IExcitation {
 public:
  virtual ~IExcitation() = default;
  virtual void SetExcitationWeights(double pitchWeight, double voicedNoiseWeight, double unvoicedNoiseWeight) = 0;
  virtual void SetBapThresholds(const std::vector<double>& thresholds) = 0;
  virtual void SetBapSigmoidGains(const std::vector<double>& gains) = 0;
  // Starts a frame of frameLength samples with the period in samples (0 for
  // unvoiced) and the frame's band aperiodicity values.
  virtual void StartFrame(double period, const double* bap, uint64_t bapCount, uint64_t frameLength) = 0;
  // Puts the period exactly on a value (after a frame has glided to it).
  virtual void SetPitch(double period) = 0;
  virtual double GetExcitation() = 0;
  virtual void Reset() = 0;

  // Computing later spans of samples on other threads. A source whose
  // samples depend only on its per-sample state (pulses, noise, band values)
  // and on the last GetHistoryLength() samples' contributions can be copied
  // in its present state; a copy whose history is cleared and that then
  // makes that many samples makes every later sample exactly as this source
  // would. Sources that cannot be copied give null and a history of 0.
  virtual std::unique_ptr<IExcitation> Clone() const { return nullptr; }
  virtual uint64_t GetHistoryLength() const { return 0; }
  // Moves the per-sample state on by one sample as GetExcitation does,
  // without making the sample: the history is left stale.
  virtual void SkipExcitation() {}
  // Empties the history, keeping the per-sample state.
  virtual void ClearHistory() {}
};

// The pulse train shared by the sources: one pulse of amplitude sqrt(T)
// every T samples (unit mean power), the period gliding linearly across a
// frame; a voicing onset fires a pulse on its first sample.
class PulseTrain {
 public:
  void StartFrame(double period, uint64_t frameLength) {
    if (period != 0.0 && period_ != 0.0) {
      increment_ = (period - period_) / static_cast<double>(frameLength);
    } else {
      period_ = period;
      phase_ = period;
      increment_ = 0.0;
    }
  }
  bool IsVoiced() const { return period_ != 0.0; }
  double GetPeriod() const { return period_; }
  // The pulse value of the next voiced sample (the period does not move yet).
  double NextPulse() {
    phase_ += 1.0;
    if (period_ <= phase_) {
      phase_ -= period_;
      return std::sqrt(period_);
    }
    return 0.0;
  }
  void Advance() { period_ += increment_; }
  void SetPitch(double period) { period_ = period; }
  void Reset() {
    period_ = 0.0;
    increment_ = 0.0;
    phase_ = 0.0;
  }

 private:
  double increment_ = 0.0;
  double period_ = 0.0;
  double phase_ = 0.0;
};

}  // namespace plloquen2
