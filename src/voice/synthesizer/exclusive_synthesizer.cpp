#include "voice/synthesizer/exclusive_synthesizer.h"

#include <algorithm>
#include <memory>

#include "voice/synthesizer/exception_status.h"
#include "voice/synthesizer/parameter_types.h"
#include "voice/synthesizer/synthesis_condition.h"

namespace plloquen2 {
namespace {

// One synthesis run over the entity, with its own copy of the condition.
class SynthesisProcess : public ExclusiveController::IPLProcess {
 public:
  SynthesisProcess(SynthesizerEntity& entity, const ExclusiveSynthesizer::ICondition& condition,
                   ISynthesisBeginEndNotifier* waiting)
      : entity_(entity), waiting_(waiting), stop_(&request_.GetNotifierManager()) {
    SynthesizerEntity::Condition& target = request_.GetEntityCondition();
    SynthesisCondition::NotifierManager& manager = request_.GetNotifierManager();
    target.SetVocoderPrefetchMode(!condition.IsNonBlocking());
    const SynthesizerEntity::Condition& given = condition.GetEntityCondition();
    if (given.GetBeginTime() >= 0.0) target.SetBeginTime(given.GetBeginTime());
    if (given.GetEndTime() >= 0.0) target.SetEndTime(given.GetEndTime());
    if (std::vector<double>* buffer = condition.GetWaveformBuffer()) {
      manager.SetWaveformBuffer(buffer);
    } else {
      manager.ClearWaveformBuffer();
    }
    target.SetExcitation(condition.GetExcitation());
    if (condition.GetOutputFilePath().empty()) {
      manager.ClearSavingFile();
    } else {
      manager.SetSavingFile(condition.GetOutputFilePath(), static_cast<int>(condition.GetOutputFileType()));
    }
    manager.SetVolume(condition.GetVolume());
    notifier_.reset(condition.CreateNotifier());
    if (notifier_) {
      manager.SetNotifier(notifier_.get());
    } else {
      manager.ClearNotifier();
    }
  }

  void Run() override {
    StatusCode status;
    SynthesisCondition::NotifierManager& manager = request_.GetNotifierManager();
    try {
      const int rate = static_cast<int>(entity_.GetSamplingFrequency());
      if (waiting_) waiting_->NotifyBegin(rate);
      manager.NotifyBegin(rate);
      const bool completed = entity_.Synthesize(request_.GetEntityCondition(), stop_);
      // A run that delivered nothing because its start could not be reached
      // is a failure, not a finished run.
      if (!completed && !stop_.HasEndedRun()) status = StatusCode::OUT_OF_RANGE_ERROR;
    } catch (...) {
      status = StatusOfCurrentException();
    }
    try {
      manager.NotifyEnd(status);
    } catch (...) {
      // Saving the file failed: the sinks have learned of it; the waiting
      // caller must too, so a synchronous run never reports a broken file
      // as a success.
      status = StatusOfCurrentException();
      if (status.IsSuccess()) status = StatusCode::IO_ERROR;
    }
    try {
      if (waiting_) waiting_->NotifyEnd(status);
    } catch (...) {
    }
  }

  void Stop() override { stop_.Stop(); }

 private:
  SynthesizerEntity& entity_;
  SynthesisCondition request_;
  std::unique_ptr<ISynthesisNotifier> notifier_;
  ISynthesisBeginEndNotifier* waiting_;
  ExclusiveController::StopNotifier stop_;
};

}  // namespace

ExclusiveSynthesizer::~ExclusiveSynthesizer() { Terminate(); }

template <typename Operation>
StatusCode ExclusiveSynthesizer::Request(Operation&& operation, StatusCode failure) {
  try {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    if (!operation()) return failure;
    return StatusCode::SUCCESS;
  } catch (...) {
    return StatusOfCurrentException();
  }
}

StatusCode ExclusiveSynthesizer::Initialize(ISynthesizerCreator& creator, const Configuration& configuration) {
  try {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    const StatusCode status = entity_.Initialize(creator, configuration);
    if (!status.IsSuccess()) return status;
    labelCategory_ = creator.GetLabelKind();
    return StatusCode::SUCCESS;
  } catch (...) {
    return StatusOfCurrentException();
  }
}

StatusCode ExclusiveSynthesizer::Finalize() {
  try {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    entity_.Clear();
    labelCategory_ = 0;
    return StatusCode::SUCCESS;
  } catch (const std::exception&) {
    return StatusOfCurrentException();
  } catch (...) {
    return StatusCode::SUCCESS;
  }
}

StatusCode ExclusiveSynthesizer::GetAcousticParameters(int type, std::vector<double>& values, double beginTime,
                                                       double endTime, bool flag) {
  return Request([&] { return entity_.GetAcousticParameters(type, values, beginTime, endTime, flag); },
                 StatusCode::UNKNOWN_ERROR);
}
StatusCode ExclusiveSynthesizer::GetDurationModelParameters(int type, std::vector<double>& values) {
  return Request([&] { return entity_.GetDurationModelParameters(type, values); }, StatusCode::UNKNOWN_ERROR);
}
StatusCode ExclusiveSynthesizer::GetTimingParameters(int type, std::vector<double>& values) {
  return Request([&] { return entity_.GetTimingParameters(type, values); }, StatusCode::UNKNOWN_ERROR);
}
StatusCode ExclusiveSynthesizer::SetAcousticParameters(int type, const std::vector<double>& values) {
  return Request([&] { return entity_.SetAcousticParameters(type, values); }, StatusCode::INVALID_INPUT_ERROR);
}
StatusCode ExclusiveSynthesizer::SetDurationModelParameters(int type, const std::vector<double>& values) {
  return Request([&] { return entity_.SetDurationModelParameters(type, values); }, StatusCode::INVALID_INPUT_ERROR);
}
StatusCode ExclusiveSynthesizer::SetTimingParameters(int type, const std::vector<double>& values) {
  return Request([&] { return entity_.SetTimingParameters(type, values); }, StatusCode::INVALID_INPUT_ERROR);
}
StatusCode ExclusiveSynthesizer::ResetAcousticParameters(int type) {
  return Request([&] { return entity_.ResetAcousticParameters(type); }, StatusCode::UNKNOWN_ERROR);
}
StatusCode ExclusiveSynthesizer::ResetDurationModelParameters(int type) {
  return Request([&] { return entity_.ResetDurationModelParameters(type); }, StatusCode::UNKNOWN_ERROR);
}
StatusCode ExclusiveSynthesizer::ResetTimingParameters(int type) {
  return Request([&] { return entity_.ResetTimingParameters(type); }, StatusCode::UNKNOWN_ERROR);
}
StatusCode ExclusiveSynthesizer::SetGlobalParameter(int type, double value) {
  if (type == ToInt(GlobalParameterType::ALPHA)) value = std::clamp(value, -1.0, 1.0);
  return Request([&] { return entity_.SetGlobalParameter(type, value); }, StatusCode::INVALID_INPUT_ERROR);
}
StatusCode ExclusiveSynthesizer::SetSpeedRatio(double ratio) {
  return Request([&] { return entity_.SetSpeedRatio(ratio); }, StatusCode::SUCCESS);
}
StatusCode ExclusiveSynthesizer::SetLabel(const ILabelWithTime& label) {
  return Request([&] { return entity_.SetLabel(label); }, StatusCode::INVALID_INPUT_ERROR);
}
StatusCode ExclusiveSynthesizer::TakeLabel(AnalyzedLabel& label) {
  return Request([&] { return entity_.TakeLabel(label); }, StatusCode::INVALID_INPUT_ERROR);
}
StatusCode ExclusiveSynthesizer::CancelBackgroundWork() {
  try {
    std::unique_lock lock(mutex_);
    // A run in progress keeps the fills it reads from.
    if (!HasPending()) entity_.CancelBackgroundWork();
    return StatusCode::SUCCESS;
  } catch (...) {
    return StatusOfCurrentException();
  }
}
StatusCode ExclusiveSynthesizer::SetSamplingFrequency(uint32_t rate) {
  return Request([&] { return entity_.SetSamplingFrequency(rate); }, StatusCode::INVALID_INPUT_ERROR);
}

StatusCode ExclusiveSynthesizer::Synthesize(const ICondition& condition, bool asynchronous) {
  std::unique_lock lock(mutex_);
  WaitIdle(lock);
  if (asynchronous) {
    Post(std::make_unique<SynthesisProcess>(entity_, condition, nullptr));
    return StatusCode::SUCCESS;
  }
  SimpleNotifier waiting;
  {
    SynthesisProcess process(entity_, condition, &waiting);
    process.Run();
  }
  return waiting.GetStatus();
}

StatusCode ExclusiveSynthesizer::GetDefaultWeights(std::vector<double>& weights, bool emotion) {
  try {
    const std::vector<double>& source = entity_.GetDefaultWeights(emotion);
    if (&source != &weights) weights = source;
    return StatusCode::SUCCESS;
  } catch (...) {
    return StatusOfCurrentException();
  }
}

}  // namespace plloquen2
