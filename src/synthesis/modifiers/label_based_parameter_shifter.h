#pragma once

// Adds each phoneme's value from the label (as built, its pitch shift in
// log-F0 units) to one value of every set frame, ramping linearly over at
// most 4 frames on each side of a boundary between different values.

#include <cstdint>

#include "label/label.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class LabelBasedParameterShifter : public IRandomAccessParameter<double> {
 public:
  using ValueFunction = double (*)(const ILabel& label, size_t phoneme);

  // The label's pitch shift of a phoneme (ILabel::GetPitch).
  static double LabelPitch(const ILabel& label, size_t phoneme) { return label.GetPitch(phoneme); }

  LabelBasedParameterShifter(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing,
                             ValueFunction value = &LabelPitch, uint64_t dimensionIndex = 0)
      : upstream_(upstream), timing_(timing), value_(value), index_(dimensionIndex) {}

  const ILabel* GetLabel() override;
  bool Open() override;
  void Close() override { upstream_.Close(); }
  uint64_t Seek(int32_t offset, SeekBase base) override { return upstream_.Seek(offset, base); }
  uint64_t GetPosition() override { return upstream_.GetPosition(); }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

  // The shift added at a frame (exposed for the ramp rule's checks).
  double ShiftAt(const ILabel& label, uint64_t frame);

 private:
  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  ValueFunction value_;
  uint64_t index_;
};

}  // namespace plloquen2
