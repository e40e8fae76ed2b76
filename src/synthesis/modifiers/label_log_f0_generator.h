#pragma once

// Writes the log F0 of the note named in each phoneme's label fields into
// one value of the upstream's frames; phonemes without a note are bridged by
// a straight line between their noted neighbours (or take the nearest one).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "label/label_context_extractor.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// ReleaseCache drops what the stage remembers of the timing; it is to be
// called whenever the timing it reads is released (the remembered walks
// hold frame positions).
class LabelLogF0Generator : public IRandomAccessParameter<double>, public IParameterCacheReleaser {
 public:
  LabelLogF0Generator(IRandomAccessParameter<double>& upstream, ITimingInfoGetter& timing,
                      LabelContextExtractor extractor, uint64_t dimensionIndex = 0, bool interpolate = true)
      : upstream_(upstream), timing_(timing), extractor_(std::move(extractor)), index_(dimensionIndex),
        interpolate_(interpolate) {}

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override { return upstream_.Seek(offset, base); }
  uint64_t GetPosition() override { return upstream_.GetPosition(); }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  void ReleaseCache() override;

 private:
  // The outcome of a walk from one phoneme of a gap to the nearest noted
  // phoneme on one side: the note found (unset when the walk ran out) and
  // the frame position where the walk stopped.
  struct Walk {
    double value = 0.0;
    uint64_t position = 0;
  };
  // The last walk of one side, with what it started from: the phoneme and
  // the frame the walk started at.
  struct RememberedWalk {
    bool known = false;
    size_t phoneme = 0;
    uint64_t start = 0;
    Walk walk;
  };

  bool IsNoted(size_t phoneme) const { return phoneme < table_.size() && table_[phoneme] != kUnsetValue; }
  double Bridge(uint64_t frame, const ITimingInfoGetter::TimingInfo& info, size_t entries);
  Walk WalkBack(size_t phoneme, uint64_t begin);
  Walk WalkForward(size_t phoneme, uint64_t end, size_t entries);
  Walk FullWalkBack(size_t phoneme, uint64_t begin);
  Walk FullWalkForward(size_t phoneme, uint64_t end, size_t entries);

  IRandomAccessParameter<double>& upstream_;
  ITimingInfoGetter& timing_;
  LabelContextExtractor extractor_;
  uint64_t index_;
  bool interpolate_;
  std::vector<double> table_;
  // First and last noted entries of the table (the table's size when none).
  size_t firstNoted_ = 0;
  size_t lastNoted_ = 0;
  RememberedWalk back_;
  RememberedWalk forward_;
};

}  // namespace plloquen2
