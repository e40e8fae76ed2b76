#pragma once

// The synthesizer chain of one synthesizer stack: the voice's synthesizer, a
// converter from its frames to a sample stream, and a resampler to the
// output rate. It builds and tears down the chain, forwards parameter
// requests, and runs one synthesis of a time range block by block.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/status/status_code.h"
#include "synthesis/resampling/synthesizer_resampler.h"
#include "voice/synthesizer/sample_frame_converter.h"
#include "voice/synthesizer/synthesizer.h"

namespace plloquen2 {

class SynthesizerEntity {
 public:
  // What one run asks for.
  class Condition {
   public:
    virtual ~Condition() = default;
    // Negative times throw std::invalid_argument and leave the time as it was.
    void SetBeginTime(double seconds);
    void SetEndTime(double seconds);
    double GetBeginTime() const { return beginTime_; }
    double GetEndTime() const { return endTime_; }
    // Set without the check: a negative value means from the start or to the end.
    void ResetBeginTime() { beginTime_ = -1.0; }
    void ResetEndTime() { endTime_ = -1.0; }
    void SetVocoderPrefetchMode(bool mode) { vocoderPrefetch_ = mode; }
    bool GetVocoderPrefetchMode() const { return vocoderPrefetch_; }
    // Excitation samples at the output rate (not owned; null for none).
    void SetExcitation(const std::vector<double>* excitation) { excitation_ = excitation; }
    const std::vector<double>* GetExcitation() const { return excitation_; }

   private:
    bool vocoderPrefetch_ = false;
    double beginTime_ = -1.0;
    double endTime_ = -1.0;
    const std::vector<double>* excitation_ = nullptr;
  };

  // Receives each block of a run; answers how many samples to ask for next,
  // 0 to end the run.
  class INotifier {
   public:
    virtual ~INotifier() = default;
    virtual size_t Notify(std::vector<double>& samples) = 0;
  };

  SynthesizerEntity() = default;
  virtual ~SynthesizerEntity();
  SynthesizerEntity(const SynthesizerEntity&) = delete;
  SynthesizerEntity& operator=(const SynthesizerEntity&) = delete;

  // Replaces the chain by one built from the creator's synthesizer: 1 when
  // the creator gives none, else the resampler's set-up status (at the
  // synthesizer's own rate).
  StatusCode Initialize(ISynthesizerCreator& creator, const Configuration& configuration);
  void Clear();
  bool HasSynthesizer() const { return synthesizer_ != nullptr; }

  // The output rate. Throws std::logic_error "Resampler is not initialized."
  // without a chain.
  uint32_t GetSamplingFrequency();

  // True when the run reached its end or the stream ran out; false when the
  // notifier ended it or the start position could not be reached. Every
  // operation below throws std::logic_error "Synthesizer is not
  // initialized." without a chain.
  bool Synthesize(const Condition& condition, INotifier& notifier);

  bool GetAcousticParameters(int type, std::vector<double>& values, double beginTime, double endTime, bool flag);
  bool GetDurationModelParameters(int type, std::vector<double>& values);
  bool GetTimingParameters(int type, std::vector<double>& values);
  bool SetAcousticParameters(int type, const std::vector<double>& values);
  bool SetDurationModelParameters(int type, const std::vector<double>& values);
  bool SetTimingParameters(int type, const std::vector<double>& values);
  bool ResetAcousticParameters(int type);
  bool ResetDurationModelParameters(int type);
  bool ResetTimingParameters(int type);
  bool SetGlobalParameter(int type, double value);
  bool SetSpeedRatio(double ratio);
  const std::vector<double>& GetDefaultWeights(bool emotion);
  // Hands the label to the synthesizer; re-opens the chain when it changed.
  bool SetLabel(const ILabelWithTime& label);
  // The same with a label the caller gives up (see ISynthesizer::TakeLabel).
  bool TakeLabel(AnalyzedLabel& label);
  // See ISynthesizer::CancelBackgroundWork; nothing without a synthesizer.
  void CancelBackgroundWork();
  // Refused while the synthesizer controls speed in real time.
  bool SetSamplingFrequency(uint32_t rate);

 private:
  ISynthesizer& Synthesizer();

  std::unique_ptr<ISynthesizer> synthesizer_;
  std::unique_ptr<SampleFrameConverter> converter_;
  std::unique_ptr<SynthesizerResampler> resampler_;
};

}  // namespace plloquen2
