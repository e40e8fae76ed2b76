#pragma once

// The source-filter vocoder stage: frames of excitation samples pass frame
// by frame through the synthesis filter, driven by the mel-cepstrum and the
// all-pass constant of each frame. A filter with a one-frame delay is primed
// with the first frame, so output frame t is made from excitation frame t.

#include <cstdint>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"
#include "synthesis/vocoder/vocoder_filter.h"

namespace plloquen2 {

class Vocoder : public IRandomAccessParameter<double> {
 public:
  // None of the objects is owned; timing may be null for a filter without
  // delay.
  Vocoder(IVocoderFilter& filter, IRandomAccessParameter<double>& excitation,
          IRandomAccessParameter<double>& filterParameters, IRandomAccessParameter<double>& alpha,
          uint64_t melCepstrumDimension, ITimingInfoGetter* timing);

  const ILabel* GetLabel() override { return excitation_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

  // Filters count caller-given excitation samples of a frame in place, from
  // beginOffset samples into it; 0 when nothing was done (a filter with
  // delay, a zero count, or no parameters for the frame).
  uint64_t ReadPartOfFrameWithGivenExcitation(uint64_t frame, uint64_t beginOffset, uint64_t count,
                                              uint64_t frameLength, double* buffer);

 private:
  void ResetState();
  bool Prime(uint64_t frameLength);
  void FilterFrame(double alpha, const double* melCepstrum, uint64_t frameLength, double* samples);
  uint64_t ReadFilterParameters(uint64_t count);

  IVocoderFilter& filter_;
  IRandomAccessParameter<double>& excitation_;
  IRandomAccessParameter<double>& filterParameters_;
  IRandomAccessParameter<double>& alpha_;
  ITimingInfoGetter* timing_;
  uint64_t dimension_;
  uint64_t position_ = 0;
  uint64_t latency_;
  bool primed_ = false;
  bool ended_ = false;
  std::vector<double> scratch_;
  std::vector<double> melCepstra_;
  std::vector<double> alphas_;
  int64_t givenFrame_ = -1;
  std::vector<double> givenMelCepstrum_;
  double givenAlpha_ = 0.0;
  StopWatch stopWatch_;
};

}  // namespace plloquen2
