#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/signal/value_markers.h"
#include "label/label_context_extractor.h"
#include "synthesis/modifiers/interpolation_ratio.h"
#include "synthesis/stages/split_parameter_reader.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// Turns the duration model's per-state distributions into whole-frame state
// durations: each state gets its mean plus a common factor times its
// variance (the rho method of HTS), and the rounding remainder is settled one
// frame at a time.
class DurationDecider : public IDurationDecider {
 public:
  struct StateRecord {
    double mean = 0.0;
    double variance = 0.0;
    unsigned long long minimum = 1;
    unsigned long long maximum = ~0ULL;
    unsigned long long result = 0;
  };

  // Mixes the voice's speed ratios with the per-phoneme interpolation
  // weights.
  class SpeedRatio {
   public:
    explicit SpeedRatio(IInterpolationRatio* ratio) : ratio_(ratio) {}
    double GetRatio(uint64_t phoneme);
    bool SetList(const std::vector<double>& list);
    // True when GetRatio mixes a list (and uses the scratch weights).
    bool IsMixed() const { return !list_.empty(); }

   private:
    IInterpolationRatio* ratio_;
    std::vector<double> list_;
    std::vector<double> weights_;
  };

  DurationDecider(IRandomAccessParameter<double>* stateDurations, IInterpolationRatio* durationRatio, uint64_t states,
                  bool statesMayBeSkipped, IRandomAccessParameter<double>* phonemeDurations);

  const ILabel* GetLabel() override;
  bool Open() override;
  void Close() override;
  bool DecideDuration(uint64_t first, uint64_t count, uint64_t target, std::vector<unsigned long long>& durations) override;

  void SetSpeedRatio(double ratio);
  double GetSpeedRatio() const { return speedRatio_; }
  bool SetSpeedRatios(const std::vector<double>& list) { return speedRatioMixer_.SetList(list); }
  bool SetDurationExtensionType(int type);
  int GetDurationExtensionType() const { return extensionType_; }
  void SetIgnoreLabelDurations(bool ignore) { ignoreLabelDurations_ = ignore; }
  bool SetMaxVariance(double maximum);
  void SetSilenceExtractor(const LabelContextExtractor& extractor);
  // Caches in front of the duration readers that no other reader shares:
  // once a read has taken the rows of every phoneme (a whole text is decided
  // in one read), they are let go rather than held for the synthesis; a
  // later read fills them again from their models.
  void SetCachesReadOnce(std::vector<IParameterCacheReleaser*> caches) { cachesReadOnce_ = std::move(caches); }
  // The stages behind those caches that make the rows (either may be null):
  // a whole text's read takes its rows from them rather than through the
  // caches it would let go right after, both durations of a phoneme made on
  // one thread (see ReadTogether). Used only with caches read once and a
  // stage for each duration reader.
  void SetWholeTextReaders(ISplitParameterReader* stateDurations, ISplitParameterReader* phonemeDurations) {
    wholeTextStates_ = stateDurations;
    wholeTextPhonemes_ = phonemeDurations;
  }

  // Distributes target frames over count records. With every variance 0 (no
  // spread to weigh by) the states share the difference equally.
  void SetSpecifiedDuration(StateRecord* records, uint64_t count, uint64_t target) const;

 private:
  // The totals of a run of records: of the means within their bounds, of
  // the means the rule weighs (bounded with an extension type, else as
  // they are), of the variances.
  struct Sums {
    double clamped = 0.0;
    double means = 0.0;
    double variances = 0.0;
  };
  // Adds the values of the records [first, end) to the totals, in index
  // order. Records is a view of the records (their values and results).
  template <typename Records>
  void AddToSums(Sums& sums, const Records& records, uint64_t first, uint64_t end) const;
  // SetSpecifiedDuration with the totals of the records already made.
  template <typename Records>
  void Settle(Records& records, uint64_t count, uint64_t target, const Sums& sums) const;

  IRandomAccessParameter<double>* stateDurations_;
  SpeedRatio speedRatioMixer_;
  uint64_t states_;
  bool silenceRule_ = false;
  int extensionType_ = 0;
  bool ignoreLabelDurations_ = false;
  LabelContextExtractor silenceExtractor_;
  bool statesMayBeSkipped_;
  IRandomAccessParameter<double>* phonemeDurations_;
  IInterpolationRatio* durationRatio_;
  double speedRatio_ = 1.0;
  double maxVariance_ = kNoLimit;
  std::vector<IParameterCacheReleaser*> cachesReadOnce_;
  ISplitParameterReader* wholeTextStates_ = nullptr;
  ISplitParameterReader* wholeTextPhonemes_ = nullptr;
};

}  // namespace plloquen2
