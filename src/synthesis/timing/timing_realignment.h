#pragma once

// Realignment of fixed times: each fixed time of the label moves to its
// region's core phoneme, shifted by a learned per-phoneme offset, with every
// segment kept long enough for its phonemes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "synthesis/stages/forwarding_parameter_stage.h"
#include "synthesis/stages/positioned_parameter_generator.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// A label whose times are replaced by a list of end times (all -1 at first).
class LabelWithModifiedTime : public ILabelWithTime {
 public:
  explicit LabelWithModifiedTime(const ILabel* wrapped) : wrapped_(wrapped), ends_(wrapped->GetSize(), -1.0) {}

  size_t GetSize() const override { return wrapped_->GetSize(); }
  const FixedLengthStringList& GetFields(size_t i) const override { return wrapped_->GetFields(i); }
  int32_t GetLanguage(size_t i) const override { return wrapped_->GetLanguage(i); }
  double GetPitch(size_t i) const override { return wrapped_->GetPitch(i); }
  double GetEndTime(size_t i) const override { return ends_[i]; }
  double GetBeginTime(size_t i) const override { return i == 0 ? 0.0 : ends_[i - 1]; }
  double GetDuration(size_t i) const override { return i == 0 ? ends_[0] : ends_[i] - ends_[i - 1]; }
  std::vector<double>& GetEnds() { return ends_; }

 private:
  const ILabel* wrapped_;
  std::vector<double> ends_;
};

// Picks one core phoneme per region from a core score and serves a label in
// which the phoneme before each core ends at the region's given time.
class TimingCoreFinder : public IParameterOpener {
 public:
  explicit TimingCoreFinder(IRandomAccessParameter<double>* scores) : scores_(scores) {}

  const ILabel* GetLabel() override;
  bool Open() override;
  void Close() override;

 private:
  IRandomAccessParameter<double>* scores_;
  std::unique_ptr<LabelWithModifiedTime> label_;
};

// The inner timing decider of the output timing: fixes the last state of
// every segment between core phonemes at its aligned end.
class TimingAligner : public ITimingDecider, public IParameterCacheReleaser {
 public:
  struct Segment {
    uint64_t first = 0;
    uint64_t end = 0;
    double beginTime = -1.0;
    double endTime = -1.0;
    double alignedBegin = -1.0;
    double alignedEnd = -1.0;
  };

  TimingAligner(ILabelHolder* labelSource, uint64_t states, uint64_t minimumFramesPerPhoneme,
                IRandomAccessParameter<double>* shifts);

  bool SetMaxDurationRate(double rate);
  const ILabel* GetLabel() override { return labelSource_->GetLabel(); }
  bool Open() override;
  void Close() override;
  bool DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) override;
  void ReleaseCache() override;
  // The time shifted by the phoneme's learned offset, at least 0.
  double ApplyDifference(uint64_t phoneme, double time);

  const std::vector<Segment>& GetSegments() const { return segments_; }

 private:
  double MinimumLength(const Segment& segment) const {
    return static_cast<double>((segment.end - segment.first) * minimumFrames_);
  }
  void Align(uint64_t index);

  ILabelHolder* labelSource_;
  uint64_t states_;
  uint64_t minimumFrames_;
  IRandomAccessParameter<double>* shifts_;
  double maxDurationRate_ = 0.0;
  std::vector<Segment> segments_;
  std::vector<uint64_t> phonemeSegments_;
};

// The core score of neural voices: 1 for phonemes that match one of the
// voice's core-phoneme patterns, one row {score, 0} per phoneme.
class DnnRealignmentScore : public PositionedParameterGenerator<double> {
 public:
  DnnRealignmentScore(ITimingInfoGetter* phonemeTiming, const LabelAnalyzer& analyzer, ILabelHolder* labelHolder)
      : timing_(phonemeTiming), pool_(analyzer), labelHolder_(labelHolder) {}

  bool SetCorePatterns(const std::vector<std::string>& patterns);
  const ILabel* GetLabel() override;
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  ITimingInfoGetter* timing_;
  LabelPatternPool pool_;
  ILabelHolder* labelHolder_;
  std::vector<unsigned int> patterns_;
};

// Pulls the learned shift towards per-context basic gaps:
// value = gap + (1 - tune) x reproducibility x (value - gap).
class TimingTuner : public ForwardingParameterStage<double> {
 public:
  TimingTuner(IRandomAccessParameter<double>* source, ITimingInfoGetter* phonemeTiming, uint64_t dimensionIndex);

  // Items "pattern:value"; false at the first item without exactly one ":"
  // (the items before it are kept).
  bool LoadGaps(const std::vector<std::string>& items);
  bool SetReproducibility(double value);
  bool SetTune(double value);
  double GetTune() const { return tune_; }
  double GetReproducibility() const { return reproducibility_; }

  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  struct Gap {
    unsigned int pattern;
    double value;
  };

  LabelAnalyzer analyzer_;
  LabelPatternPool pool_;
  ITimingInfoGetter* timing_;
  uint64_t dimension_;
  double reproducibility_ = 1.0;
  double tune_ = 0.0;
  std::vector<Gap> gaps_;
};

}  // namespace plloquen2
