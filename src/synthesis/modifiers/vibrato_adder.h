#pragma once

// Adds a sinusoidal vibrato to log F0, its depth (cents) and rate (Hz) taken
// frame by frame from the vibrato stream, fading in over half a vibrato
// period from the start of each stretch and out over half a period before
// its end.

#include <cstdint>
#include <deque>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

class VibratoAdder : public IRandomAccessParameter<double>, public IParameterCacheReleaser {
 public:
  // framePeriod: seconds per frame.
  VibratoAdder(IRandomAccessParameter<double>& logF0, IRandomAccessParameter<double>& vibrato, double framePeriod);

  // 0 passes log F0 through.
  void SetDepthScale(double scale) { depthScale_ = scale; }

  const ILabel* GetLabel() override { return logF0_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  void ReleaseCache() override;

  // Computes the envelope and phase of frame and of the frames of its
  // stretch before it. The fade-out of a frame depends only on the next
  // GetLookAhead() frames (the fade-out sum reaches 1 within them even at
  // the slowest rate), so the stretch is read only that far ahead of frame,
  // not to its end. Throws std::runtime_error when a frame of the stretch
  // before frame cannot be read.
  void PrepareEnvelope(uint64_t frame);
  double GetEnvelope(uint64_t frame) const { return frame < envelope_.size() ? envelope_[frame] : kUnsetValue; }
  double GetPhase(uint64_t frame) const { return frame < phase_.size() ? phase_[frame] : kUnsetValue; }
  // Vibrato frames read ahead of a frame to settle its fade-out; UINT64_MAX
  // when the frame period is too small to bound it (the stretch is then read
  // to its end).
  uint64_t GetLookAhead() const { return lookAhead_; }

 private:
  struct FrameValues {
    bool available = false;
    double logF0 = kUnsetValue;
    double depth = kUnsetValue;
    double rate = kUnsetValue;
    bool IsVibrato() const { return available && logF0 != kUnsetValue && depth != kUnsetValue && rate != kUnsetValue; }
  };
  // The stretch whose tables are being filled: tables hold its frames before
  // next; the clamped rates of the vibrato frames read after that wait in
  // pending; ended says the frame after them is not a vibrato frame.
  struct Stretch {
    bool active = false;
    uint64_t next = 0;
    double fadeIn = 0.0;  // envelope of frame next - 1 before the fade-out
    double phase = 0.0;   // phase of frame next - 1
    std::deque<double> pending;
    bool ended = false;
  };

  FrameValues Fetch(uint64_t frame);
  bool IsPrepared(uint64_t frame) const;
  bool Continues(uint64_t frame) const;
  void BeginStretch(uint64_t frame);
  void Advance(uint64_t frame);
  void ReadAhead();
  void FillFront();
  void FillToEnd();
  void SetTables(uint64_t frame, double envelope, double phase);

  IRandomAccessParameter<double>& logF0_;
  IRandomAccessParameter<double>& vibrato_;
  double framePeriod_;
  double envelopeStep_;
  uint64_t lookAhead_;
  uint64_t chunk_;
  double depthScale_ = 1.0;
  std::vector<double> envelope_;
  std::vector<double> phase_;
  Stretch stretch_;
  std::vector<double> logF0Chunk_;
  std::vector<double> vibratoChunk_;
  uint64_t position_ = 0;
};

}  // namespace plloquen2
