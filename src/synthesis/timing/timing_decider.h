#pragma once

#include <cstdint>
#include <vector>

#include "label/label_context_extractor.h"
#include "synthesis/stages/stage_interfaces.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// Turns a run of state durations into end frames from a begin frame.
class ConverterFromDurationToTime : public ITimingDecider {
 public:
  explicit ConverterFromDurationToTime(IDurationDecider* decider) : decider_(decider) {}

  const ILabel* GetLabel() override { return decider_->GetLabel(); }
  bool Open() override;
  void Close() override;
  bool DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) override;

  void SetBeginFrame(uint64_t frame) { begin_ = frame; }
  void SetTargetLength(uint64_t length) { target_ = length; }
  // The largest end of the last decision (0 when it had none).
  unsigned long long GetLargestEnd() const { return largest_; }

 private:
  IDurationDecider* decider_;
  uint64_t target_ = kUnlimitedFrames;
  uint64_t begin_ = 0;
  unsigned long long largest_ = 0;
};

// Lays the user's state end frames (all ones = not given) over those of an
// inner decider.
class TimingOverwriter : public ITimingDecider {
 public:
  TimingOverwriter(ILabelHolder* labelSource, ITimingDecider* inner) : labelSource_(labelSource), inner_(inner) {}

  const ILabel* GetLabel() override { return labelSource_->GetLabel(); }
  bool Open() override;
  void Close() override;
  bool DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) override;

  void SetEnds(const std::vector<unsigned long long>& ends) { ends_ = ends; }
  void Clear() { ends_.clear(); }
  bool IsChanged(const std::vector<unsigned long long>& ends) const { return ends != ends_; }
  const std::vector<unsigned long long>& GetEnds() const { return ends_; }

 private:
  ILabelHolder* labelSource_;
  ITimingDecider* inner_;
  std::vector<unsigned long long> ends_;
};

// The inner decider that fixes nothing.
class NotSpecifiedTimingDecider : public ITimingDecider {
 public:
  explicit NotSpecifiedTimingDecider(ILabelHolder* labelSource) : labelSource_(labelSource) {}

  const ILabel* GetLabel() override { return labelSource_->GetLabel(); }
  bool Open() override { return true; }
  void Close() override {}
  bool DecideTiming(uint64_t, uint64_t count, std::vector<unsigned long long>& ends) override {
    ends.assign(count, ~0ULL);
    return true;
  }

 private:
  ILabelHolder* labelSource_;
};

// Decides the end frame of every state of the utterance: fixed ends (the
// user's, the realignment's) first, the states between two of them share
// exactly the frames between, and after the last one the natural durations
// count. Serves one row of N + 1 boundaries per phoneme: the phoneme's begin
// frame, then the end of each state. A boundary is held in 32 bits (4 bytes a
// state of a long text, as the timing's frame numbers are); an end beyond
// that throws SynthesizerException.
class TimingDecider : public IRandomAccessParameter<unsigned long long>, public IParameterCacheReleaser {
 public:
  TimingDecider(IDurationDecider* decider, uint64_t states, bool statesMayBeSkipped, ITimingDecider* overwriter);

  void SetSilenceExtractor(const LabelContextExtractor& extractor);

  const ILabel* GetLabel() override;
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<unsigned long long>& out) override;
  void ReleaseCache() override { boundaries_.clear(); }

  // The largest end frame a boundary holds.
  static constexpr unsigned long long kLastFrame = 0xFFFFFFFEULL;

 private:
  // An end not fixed yet.
  static constexpr uint32_t kOpenBoundary = ~uint32_t{0};
  // The end as a boundary; throws when it is beyond kLastFrame.
  static uint32_t ToBoundary(unsigned long long end);

  void SpaceFixedEnds(const ILabel& label, std::vector<unsigned long long>& ends) const;
  bool Fill(uint64_t from, uint64_t to, uint64_t target);

  ConverterFromDurationToTime converter_;
  ITimingDecider* overwriter_;
  uint64_t states_;
  bool statesMayBeSkipped_;
  std::vector<uint32_t> boundaries_;
  bool silenceRule_ = false;
  LabelContextExtractor silenceExtractor_;
  uint64_t position_ = 0;
};

}  // namespace plloquen2
