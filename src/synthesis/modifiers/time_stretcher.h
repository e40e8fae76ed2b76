#pragma once

// Maps a stream generated on the model's own durations onto the stretched
// output timing: each stretched state covers its unstretched span linearly,
// with linear interpolation between source frames.

#include <cstdint>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class TimeStretcher : public IRandomAccessParameter<double> {
 public:
  TimeStretcher(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& unstretched,
                ITimingInfoGetter& stretched, uint64_t dimension, bool interpolate = true)
      : upstream_(upstream), unstretched_(unstretched), stretched_(stretched), dimension_(dimension),
        interpolate_(interpolate) {}

  // The fractional unstretched frame of a stretched timing record.
  double SourcePosition(const ITimingInfoGetter::TimingInfo& record);

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

 private:
  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& unstretched_;
  ITimingInfoGetter& stretched_;
  uint64_t dimension_;
  bool interpolate_;
  uint64_t position_ = 0;
  std::vector<uint64_t> stateStarts_;
  std::vector<double> sourcePositions_;
  std::vector<double> sourceBuffer_;
};

}  // namespace plloquen2
