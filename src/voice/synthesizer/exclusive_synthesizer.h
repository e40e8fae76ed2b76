#pragma once

// The synthesizer stack: a synthesizer chain used under one mutex, with the
// worker thread of ExclusiveController for asynchronous runs. Every request
// but GetDefaultWeights first stops a running synthesis and waits for it.
// Engine exceptions inside a request become its status (StreamException 2,
// bad_alloc 3, out_of_range 4, other logic errors 6, anything else 1).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/notifier/synthesis_notifier.h"
#include "voice/synthesizer/exclusive_controller.h"
#include "voice/synthesizer/synthesizer.h"
#include "voice/synthesizer/synthesizer_entity.h"

namespace plloquen2 {

class ExclusiveSynthesizer : public ExclusiveController {
 public:
  // What one synthesis request carries.
  class ICondition {
   public:
    virtual ~ICondition() = default;
    // Only the begin and end time are read.
    virtual const SynthesizerEntity::Condition& GetEntityCondition() const = 0;
    virtual bool IsNonBlocking() const = 0;
    virtual std::vector<double>* GetWaveformBuffer() const = 0;
    virtual const std::vector<double>* GetExcitation() const = 0;
    virtual const std::string& GetOutputFilePath() const = 0;
    // 0 16-bit PCM, 1 24-bit PCM, 2 32-bit float.
    virtual unsigned GetOutputFileType() const = 0;
    // A new notifier owned by the caller, or null.
    virtual ISynthesisNotifier* CreateNotifier() const = 0;
    // Decibels.
    virtual double GetVolume() const = 0;
  };

  ExclusiveSynthesizer() = default;
  ~ExclusiveSynthesizer() override;

  virtual StatusCode Initialize(ISynthesizerCreator& creator, const Configuration& configuration);
  virtual StatusCode Finalize();

  StatusCode GetAcousticParameters(int type, std::vector<double>& values, double beginTime, double endTime,
                                   bool flag);
  StatusCode GetDurationModelParameters(int type, std::vector<double>& values);
  StatusCode GetTimingParameters(int type, std::vector<double>& values);
  StatusCode SetAcousticParameters(int type, const std::vector<double>& values);
  StatusCode SetDurationModelParameters(int type, const std::vector<double>& values);
  StatusCode SetTimingParameters(int type, const std::vector<double>& values);
  StatusCode ResetAcousticParameters(int type);
  StatusCode ResetDurationModelParameters(int type);
  StatusCode ResetTimingParameters(int type);
  // Type 3 (alpha) is clamped to -1..1 first.
  StatusCode SetGlobalParameter(int type, double value);
  StatusCode SetSpeedRatio(double ratio);
  StatusCode SetLabel(const ILabelWithTime& label);
  // The same with a label the caller gives up (it may be emptied).
  StatusCode TakeLabel(AnalyzedLabel& label);
  // See ISynthesizer::CancelBackgroundWork; nothing while a run is in
  // progress.
  StatusCode CancelBackgroundWork();
  StatusCode SetSamplingFrequency(uint32_t rate);
  // Asynchronous: queued for the worker, 0 at once. Synchronous: runs on the
  // calling thread under the mutex and returns the run's status. Exceptions
  // while the request is prepared reach the caller.
  StatusCode Synthesize(const ICondition& condition, bool asynchronous);
  // Without the mutex; the caller keeps it away from Initialize and Finalize.
  StatusCode GetDefaultWeights(std::vector<double>& weights, bool emotion);

  int32_t GetLabelCategory() const { return labelCategory_; }

 protected:
  template <typename Operation>
  StatusCode Request(Operation&& operation, StatusCode failure);

  SynthesizerEntity entity_;
  int32_t labelCategory_ = 0;
};

}  // namespace plloquen2
