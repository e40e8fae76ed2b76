#pragma once

// The neural vocoder stage that refines the excitation before the MLSA
// filter: per frame the latent values (when the voice has a latent stream),
// per sample the excitation sample.

#include <cstdint>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/vocoder/neural_vocoder_model.h"
#include "synthesis/vocoder/neural_vocoder_sample_features.h"
#include "synthesis/vocoder/neural_vocoder_stage.h"

namespace plloquen2 {

class ExcitationPrenet : public NeuralVocoderStage {
 public:
  class FrameFeatureGenerator : public IRandomAccessParameter<double> {
   public:
    FrameFeatureGenerator(IRandomAccessParameter<double>* latent, uint64_t latentDimension)
        : latent_(latent), latentDimension_(latentDimension) {}
    const ILabel* GetLabel() override { return latent_ != nullptr ? latent_->GetLabel() : nullptr; }
    bool Open() override;
    void Close() override;
    uint64_t Seek(int32_t offset, SeekBase base) override;
    uint64_t GetPosition() override { return position_; }
    uint64_t Read(uint64_t count, IParameters<double>& out) override;

   private:
    uint64_t position_ = 0;
    IRandomAccessParameter<double>* latent_;
    uint64_t latentDimension_;
    std::vector<double> buffer_;
  };

  // Reads the excitation stream as its upstream. The excitation generator
  // makes its pulses and noise in reading order, so frames read again do not
  // repeat what it made the first time: the cache keeps up to history
  // frames before the read position (a segment's length covers every frame
  // the next run reads again, margins and the filled-in end included), and
  // the upstream is read once, in order, within a pass.
  class SampleFeatureGenerator : public NeuralVocoderSampleFeatures {
   public:
    SampleFeatureGenerator(IRandomAccessParameter<double>& excitation, uint64_t samplesPerFrame, uint64_t history)
        : NeuralVocoderSampleFeatures(excitation, samplesPerFrame),
          samplesPerFrame_(samplesPerFrame),
          history_(history) {}

   private:
    // Reads up to needed frames from the position on behind the kept
    // history.
    void Refill(uint64_t needed) override;

    uint64_t samplesPerFrame_;
    uint64_t history_;
  };

  ExcitationPrenet(NeuralVocoderModel& model, IRandomAccessParameter<double>& excitation,
                   IRandomAccessParameter<double>* latent, uint64_t latentDimension);

  // The latent stream's label, or the excitation's when there is none.
  const ILabel* GetLabel() override;

 protected:
  IRandomAccessParameter<double>& FrameFeatures() override { return frames_; }
  NeuralVocoderSampleFeatures& SampleFeatures() override { return samples_; }

 private:
  FrameFeatureGenerator frames_;
  SampleFeatureGenerator samples_;
};

}  // namespace plloquen2
