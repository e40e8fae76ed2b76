#pragma once

// Mixed excitation: per band, a blend of pulses and noise set by the band's
// voicing value, each band shaped by its filter of the band filter bank and
// delayed by its band delay; the filtered responses overlap-add in a ring.

#include <array>
#include <memory>
#include <vector>

#include "synthesis/vocoder/excitation.h"
#include "synthesis/vocoder/random_generator.h"

namespace plloquen2 {

class MixedExcitation : public IExcitation {
 public:
  // randomAlgorithm: 0 Gaussian noise, 1 maximum-length sequence; any other
  // value throws std::invalid_argument. sigmoid: soft band mixing.
  MixedExcitation(int randomAlgorithm, bool sigmoid);
  MixedExcitation(const MixedExcitation& other);
  MixedExcitation& operator=(const MixedExcitation&) = delete;

  void SetExcitationWeights(double pitchWeight, double voicedNoiseWeight, double unvoicedNoiseWeight) override;
  void SetBapThresholds(const std::vector<double>& thresholds) override;
  void SetBapSigmoidGains(const std::vector<double>& gains) override;
  void StartFrame(double period, const double* bap, uint64_t bapCount, uint64_t frameLength) override;
  void SetPitch(double period) override { pulses_.SetPitch(period); }
  double GetExcitation() override;
  void Reset() override;
  std::unique_ptr<IExcitation> Clone() const override { return std::make_unique<MixedExcitation>(*this); }
  // Every contribution of a sample lands within the ring's length after it.
  uint64_t GetHistoryLength() const override { return ring_.size(); }
  void SkipExcitation() override;
  void ClearHistory() override;

  // 11 band voicing values followed by 11 band delays.
  virtual bool CheckNumberOfBands(uint64_t count);
  virtual void ExciteVoicedFrame(double noise, double pulse, const double* bap);
  virtual void ExciteUnvoicedSample(double noise);

 protected:
  static constexpr size_t kBands = 11;

  std::vector<double> ring_;
  uint64_t ringPosition_ = 0;
  double pitchWeight_ = 1.0;
  double voicedNoiseWeight_ = 1.0;
  double unvoicedNoiseWeight_ = 1.0;
  bool sigmoid_;
  std::array<double, kBands> thresholds_;
  std::array<double, kBands> gains_;
  // The last logistic per band and the band value it was computed for.
  static constexpr double kNoInput = -1.0;
  std::array<double, kBands> sigmoidInput_;
  std::array<double, kBands> sigmoidOutput_{};

 private:
  PulseTrain pulses_;
  std::vector<double> bap_;
  std::vector<double> bapIncrements_;
  std::unique_ptr<IRandomGenerator> noise_;
};

// Two complementary 31-tap filters crossing at an eighth of the sampling
// rate, using only the low-band (0) and high-band (6) voicing values with
// fixed thresholds; weights, thresholds and gains are ignored.
class FastMixedExcitation : public MixedExcitation {
 public:
  explicit FastMixedExcitation(int randomAlgorithm);
  std::unique_ptr<IExcitation> Clone() const override { return std::make_unique<FastMixedExcitation>(*this); }

  bool CheckNumberOfBands(uint64_t count) override { return count > 6; }
  void ExciteVoicedFrame(double noise, double pulse, const double* bap) override;
  void ExciteUnvoicedSample(double noise) override;
};

}  // namespace plloquen2
