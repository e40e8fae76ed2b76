#pragma once

// The stage that turns per-frame log F0 and band aperiodicity into frames of
// excitation samples (the frame dimension is the frame length in samples).

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/task/task_manager.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/vocoder/excitation.h"

namespace plloquen2 {

class ExcitationGenerator : public IRandomAccessParameter<double> {
 public:
  // excitationType: 0 simple, 1 mixed, 2 fast mixed, 3 mel-cepstral filter
  // based (std::logic_error otherwise). randomAlgorithm: 0 Gaussian,
  // 1 maximum-length sequence.
  ExcitationGenerator(IRandomAccessParameter<double>& logF0, IRandomAccessParameter<double>& bap,
                      uint64_t samplingFrequency, int excitationType, bool sigmoid, int randomAlgorithm,
                      uint64_t bapDimension);

  // The source, for the builder's weight, threshold and gain settings.
  IExcitation& GetExcitation() { return *excitation_; }
  // With a pool (not owned; null for none), a read of many frames is cut
  // into spans made side by side on the pool's free workers, for a source
  // that can be copied (IExcitation::Clone): each span starts from a copy of
  // the source's state, made again over enough earlier samples to fill its
  // history, so every sample is the one a single pass makes. Without free
  // workers the frames are made in one pass on the reading thread.
  void SetTaskManager(TaskManager* manager) { manager_ = manager; }
  // The pitch period in samples of a log F0 value (0 when unvoiced), with F0
  // kept within [20 Hz, 20 kHz].
  double ToPeriod(double logF0) const;

  const ILabel* GetLabel() override { return logF0_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  struct Span;
  class SpanTask;
  // Makes the frames [first, end) of the read with source into targets;
  // frames before begin only fill the source's history (into scratch).
  void ExciteFrames(IExcitation& source, uint64_t first, uint64_t begin, uint64_t end, uint64_t frameLength,
                    double* const* targets, double* scratch) const;
  // The frames of the read cut into spans on the pool; false (nothing done)
  // when the pool has no free worker or the source cannot be copied.
  bool ExciteSideBySide(uint64_t frames, uint64_t frameLength, double* const* targets);

  std::unique_ptr<IExcitation> excitation_;
  IRandomAccessParameter<double>& logF0_;
  IRandomAccessParameter<double>& bap_;
  uint64_t samplingFrequency_;
  uint64_t bapDimension_;
  double longestPeriod_;
  double shortestPeriod_;
  uint64_t position_ = 0;
  std::vector<double> logF0Buffer_;
  std::vector<double> periods_;
  std::vector<double> bapBuffer_;
  std::vector<double*> targets_;
  std::vector<double> scratch_;
  TaskManager* manager_ = nullptr;
  StopWatch stopWatch_;
};

}  // namespace plloquen2
