#pragma once

// The neural vocoder stage that makes the output waveform straight from the
// acoustic streams: per frame the voicing flag, log F0 (continuous log F0
// when unvoiced), mel-cepstrum, band aperiodicity, latent values and the
// all-pass constant; per sample noise, a sinusoid at F0 and the voicing flag.

#include <cstdint>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/vocoder/neural_vocoder_model.h"
#include "synthesis/vocoder/neural_vocoder_sample_features.h"
#include "synthesis/vocoder/neural_vocoder_stage.h"
#include "synthesis/vocoder/random_generator.h"

namespace plloquen2 {

class BasicNeuralVocoder : public NeuralVocoderStage {
 public:
  class FrameFeatureGenerator : public IRandomAccessParameter<double> {
   public:
    FrameFeatureGenerator(IRandomAccessParameter<double>& logF0, IRandomAccessParameter<double>& continuousLogF0,
                          IRandomAccessParameter<double>& melCepstrum, IRandomAccessParameter<double>& bap,
                          IRandomAccessParameter<double>& alpha, IRandomAccessParameter<double>* latent,
                          uint64_t melCepstrumDimension, uint64_t bapDimension, uint64_t latentDimension);
    uint64_t GetFeatureDimension() const;

    const ILabel* GetLabel() override { return logF0_.GetLabel(); }
    bool Open() override;
    void Close() override;
    uint64_t Seek(int32_t offset, SeekBase base) override;
    uint64_t GetPosition() override { return position_; }
    uint64_t Read(uint64_t count, IParameters<double>& out) override;

   private:
    void SeekAll(int32_t offset, SeekBase base, uint64_t target, bool continuousText);

    uint64_t position_ = 0;
    IRandomAccessParameter<double>& logF0_;
    IRandomAccessParameter<double>& continuousLogF0_;
    IRandomAccessParameter<double>& melCepstrum_;
    IRandomAccessParameter<double>& bap_;
    IRandomAccessParameter<double>& alpha_;
    IRandomAccessParameter<double>* latent_;
    uint64_t melCepstrumDimension_;
    uint64_t bapDimension_;
    uint64_t latentDimension_;
    std::vector<double> logF0Buffer_;
    std::vector<double> continuousBuffer_;
    std::vector<double> melCepstrumBuffer_;
    std::vector<double> bapBuffer_;
    std::vector<double> alphaBuffer_;
    std::vector<double> latentBuffer_;
  };

  // Reads the log F0 stream as its upstream. The noise and the sinusoid's
  // phase run on in reading order, so a frame made again would not repeat
  // what was made the first time: the cache keeps up to history frames
  // before the read position (a segment's length covers every frame the
  // next network run reads again, margins and the filled-in end included),
  // and each frame is made once, in order, within a pass.
  class SampleFeatureGenerator : public NeuralVocoderSampleFeatures {
   public:
    static constexpr uint64_t kValuesPerSample = 3;

    SampleFeatureGenerator(IRandomAccessParameter<double>& logF0, uint64_t samplesPerFrame, uint64_t samplingFrequency,
                           uint64_t history);

    // Also restarts the sinusoid's phase and the noise.
    void ReleaseCache() override;

   private:
    void Refill(uint64_t needed) override;

    uint64_t samplesPerFrame_;
    uint64_t history_;
    double phase_ = 0.0;
    double phaseStep_;
    std::vector<double> logF0Buffer_;
    GaussianRandomGenerator noise_;
  };

  BasicNeuralVocoder(NeuralVocoderModel& model, IRandomAccessParameter<double>& logF0,
                     IRandomAccessParameter<double>& continuousLogF0, IRandomAccessParameter<double>& melCepstrum,
                     IRandomAccessParameter<double>& bap, IRandomAccessParameter<double>& alpha,
                     IRandomAccessParameter<double>* latent, uint64_t melCepstrumDimension, uint64_t bapDimension,
                     uint64_t latentDimension);

  const ILabel* GetLabel() override { return frames_.GetLabel(); }

 protected:
  IRandomAccessParameter<double>& FrameFeatures() override { return frames_; }
  NeuralVocoderSampleFeatures& SampleFeatures() override { return samples_; }

 private:
  FrameFeatureGenerator frames_;
  SampleFeatureGenerator samples_;
};

}  // namespace plloquen2
