#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/signal/value_markers.h"
#include "label/label_context_extractor.h"
#include "synthesis/modifiers/interpolation_ratio.h"
#include "synthesis/timing/duration_decider.h"
#include "synthesis/timing/timing_decider.h"
#include "synthesis/stages/timing_interfaces.h"
#include "synthesis/timing/timing_manager.h"
#include "synthesis/timing/timing_realignment.h"

namespace plloquen2 {

// The synthesis settings a timing chain reads (filled from the synthesis
// configuration by its owner).
struct TimingConfiguration {
  // Greater than 0: the chain is read from prefetch threads too.
  int64_t numThreads = 0;
  bool allowSkippingState = false;
  bool shortenedSilence = false;
  // Finds the current-phoneme field for the silence rules.
  LabelContextExtractor currentPhonemeExtractor;
  // kNoLimit: no cap; other values must be greater than 0.
  double maxDurationVariance = kNoLimit;
  // The aligner's stretch limit; must not be negative; 0 = no limit.
  double maxDurationRate = 0.0;
};

// Builds and owns one timing chain of a voice, from the duration-model
// readers through the duration decider, the timing deciders and the
// state-boundary reader to a timing manager, and offers it as one timing
// getter.
class TimingGenerator : public ITimingInfoGetter, public IParameterCacheReleaser {
 public:
  TimingGenerator(ILabelHolder* labelHolder, IInterpolationRatio* durationRatio, uint64_t states,
                  std::vector<double> speedRatios, IRandomAccessParameter<double>* stateDurations,
                  IRandomAccessParameter<double>* phonemeDurations, IRandomAccessParameter<double>* realignmentShifts,
                  IRandomAccessParameter<double>* coreScores);
  ~TimingGenerator() override;

  // Result 0 on success, 5 without states or state-duration reader, 6 when a
  // setting or the speed-ratio list is refused. naturalOnly builds the
  // natural timing that ignores user and label times.
  void Construct(StatusCode& result, const TimingConfiguration& configuration, bool naturalOnly);

  const TimingInfo* GetTimingInfo(uint64_t frame) override;
  int64_t GetPdfDuration(uint64_t phoneme, uint64_t state) override;
  const ILabel* GetLabel() { return labelHolder_->GetLabel(); }
  bool Open();
  void Close();
  void ReleaseCache() override;

  void SetSpeedRatio(double ratio);
  double GetSpeedRatio();
  bool SetSpeedRatios(const std::vector<double>& ratios);
  bool SetDurationExtensionType(int type);
  bool GetTimingParameters(std::vector<unsigned long long>& ends);
  bool SetTimingParameters(const std::vector<unsigned long long>& ends);
  bool IsTimingParametersChanged(const std::vector<unsigned long long>& ends);
  void ResetTimingParameters();

  bool IsConstructed() const { return manager_ != nullptr; }
  // After Construct: the caches in front of the duration readers that only
  // this chain reads (see DurationDecider::SetCachesReadOnce).
  // The stages behind them that make the rows (see
  // DurationDecider::SetWholeTextReaders), null where there is none.
  void SetDurationCachesReadOnce(std::vector<IParameterCacheReleaser*> caches,
                                 ISplitParameterReader* stateDurations = nullptr,
                                 ISplitParameterReader* phonemeDurations = nullptr);

 private:
  void Drop();

  ILabelHolder* labelHolder_;
  IInterpolationRatio* durationRatio_;
  uint64_t states_;
  std::vector<double> speedRatios_;
  IRandomAccessParameter<double>* stateDurations_;
  IRandomAccessParameter<double>* phonemeDurations_;
  IRandomAccessParameter<double>* realignmentShifts_;
  IRandomAccessParameter<double>* coreScores_;
  // Owned parts in creation order; destroyed in reverse.
  std::unique_ptr<TimingCoreFinder> coreFinder_;
  std::unique_ptr<DurationDecider> durationDecider_;
  std::unique_ptr<ITimingDecider> innerDecider_;
  std::unique_ptr<TimingOverwriter> overwriter_;
  std::unique_ptr<TimingDecider> timingDecider_;
  std::unique_ptr<ITimingGenerator> manager_;
  std::vector<IParameterCacheReleaser*> releasers_;
};

}  // namespace plloquen2
