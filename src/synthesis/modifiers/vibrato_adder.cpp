#include "synthesis/modifiers/vibrato_adder.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <stdexcept>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

namespace {

constexpr double kCentsToLogF0 = 0.05776226504666211 * 0.01;
constexpr double kMaxDepth = 400.0;
constexpr double kMinRate = 2.0;
constexpr double kMaxRate = 10.0;
// Beyond this many frames of look-ahead the stretch is read to its end.
constexpr uint64_t kMaxLookAhead = uint64_t{1} << 16;

bool ReadOne(IRandomAccessParameter<double>& stage, uint64_t frame, double* values, uint64_t dimension) {
  if (stage.Seek(static_cast<int32_t>(frame), FROM_BEGIN) != frame) return false;
  VectorParameterWrapper<double> one(values, dimension);
  return stage.Read(1, one) == 1;
}

// Reads frames [first, first + count) into buffer; returns how many were
// delivered before the stage ended (0 when the seek does not land).
uint64_t ReadFrames(IRandomAccessParameter<double>& stage, uint64_t first, uint64_t count, uint64_t dimension,
                    std::vector<double>& buffer) {
  if (count == 0 || first > static_cast<uint64_t>(INT32_MAX)) return 0;
  if (buffer.size() < count * dimension) buffer.resize(count * dimension);
  if (stage.Seek(static_cast<int32_t>(first), FROM_BEGIN) != first) return 0;
  uint64_t delivered = 0;
  while (delivered < count) {
    VectorParameterWrapper<double> view(buffer.data() + delivered * dimension, dimension);
    const uint64_t n = stage.Read(count - delivered, view);
    if (n == 0) break;
    delivered += std::min(n, count - delivered);
  }
  return delivered;
}

// The fade-out of a frame is settled once the fade-out sum, which grows by
// at least step per vibrato frame after it, has reached 1: the number of
// frames that takes, added the way the fade-out adds them (sums of larger
// terms, or of more terms, are never smaller in floating point).
uint64_t LookAheadFor(double step) {
  if (!(step > 0.0) || !std::isfinite(step)) return UINT64_MAX;
  double sum = 0.0;
  for (uint64_t frames = 1; frames <= kMaxLookAhead; ++frames) {
    sum += step;
    if (sum >= 1.0) return frames;
  }
  return UINT64_MAX;
}

}  // namespace

VibratoAdder::VibratoAdder(IRandomAccessParameter<double>& logF0, IRandomAccessParameter<double>& vibrato,
                           double framePeriod)
    : logF0_(logF0),
      vibrato_(vibrato),
      framePeriod_(framePeriod),
      envelopeStep_(2.0 * framePeriod),
      lookAhead_(LookAheadFor(kMinRate * envelopeStep_)),
      chunk_(lookAhead_ == UINT64_MAX ? 256 : std::clamp<uint64_t>(lookAhead_, 16, 1024)) {}

bool VibratoAdder::Open() {
  position_ = 0;
  stretch_ = Stretch();
  return logF0_.Open() && vibrato_.Open();
}

void VibratoAdder::Close() {
  logF0_.Close();
  vibrato_.Close();
  position_ = 0;
  stretch_ = Stretch();
}

uint64_t VibratoAdder::Seek(int32_t offset, SeekBase base) {
  position_ = ComputeSeekPosition(position_, offset, base);
  return position_;
}

void VibratoAdder::ReleaseCache() {
  envelope_.clear();
  phase_.clear();
  stretch_ = Stretch();
}

VibratoAdder::FrameValues VibratoAdder::Fetch(uint64_t frame) {
  FrameValues values;
  double logF0 = 0.0;
  double vibrato[2] = {};
  if (!ReadOne(logF0_, frame, &logF0, 1) || !ReadOne(vibrato_, frame, vibrato, 2)) return values;
  values.available = true;
  values.logF0 = logF0;
  values.depth = vibrato[0];
  values.rate = vibrato[1];
  return values;
}

bool VibratoAdder::IsPrepared(uint64_t frame) const {
  return frame < envelope_.size() && frame < phase_.size() && envelope_[frame] != kUnsetValue &&
         phase_[frame] != kUnsetValue;
}

bool VibratoAdder::Continues(uint64_t frame) const {
  if (!stretch_.active || frame < stretch_.next) return false;
  const uint64_t frontier = stretch_.next + stretch_.pending.size();
  return frame < frontier || (frame == frontier && !stretch_.ended);
}

void VibratoAdder::SetTables(uint64_t frame, double envelope, double phase) {
  if (envelope_.size() <= frame) envelope_.resize(frame + 1, kUnsetValue);
  if (phase_.size() <= frame) phase_.resize(frame + 1, kUnsetValue);
  envelope_[frame] = envelope;
  phase_[frame] = phase;
}

// The stretch around frame starts after the last non-vibrato frame before
// it (or at frame 0, which never carries vibrato); that frame gets envelope
// and phase 0.
void VibratoAdder::BeginStretch(uint64_t frame) {
  uint64_t start = frame;
  FrameValues values = Fetch(start);
  while (start > 0 && values.IsVibrato()) values = Fetch(--start);
  if (!values.available) throw std::runtime_error("Failed to get lf0 or vibrato.");
  SetTables(start, 0.0, 0.0);
  stretch_ = Stretch();
  stretch_.active = true;
  stretch_.next = start + 1;
}

// Reads the next chunk of the stretch; a frame that is not a vibrato frame,
// or that either upstream cannot deliver, ends it.
void VibratoAdder::ReadAhead() {
  const uint64_t first = stretch_.next + stretch_.pending.size();
  const uint64_t delivered = ReadFrames(logF0_, first, chunk_, 1, logF0Chunk_);
  uint64_t voiced = 0;
  while (voiced < delivered && logF0Chunk_[voiced] != kUnsetValue) ++voiced;
  const uint64_t both = ReadFrames(vibrato_, first, voiced, 2, vibratoChunk_);
  for (uint64_t i = 0; i < both; ++i) {
    const double depth = vibratoChunk_[2 * i];
    const double rate = vibratoChunk_[2 * i + 1];
    if (depth == kUnsetValue || rate == kUnsetValue) {
      stretch_.ended = true;
      return;
    }
    stretch_.pending.push_back(std::clamp(rate, kMinRate, kMaxRate));
  }
  if (both < chunk_) stretch_.ended = true;
}

// The first pending frame has at least the look-ahead of vibrato frames
// after it: the fade-out leaves it alone.
void VibratoAdder::FillFront() {
  const double rate = stretch_.pending.front();
  stretch_.pending.pop_front();
  const double before = stretch_.fadeIn;
  stretch_.fadeIn = before >= 1.0 ? 1.0 : std::min(1.0, before + rate * envelopeStep_);
  stretch_.phase += rate;
  SetTables(stretch_.next, stretch_.fadeIn, stretch_.phase);
  ++stretch_.next;
}

// The end of the stretch is known: fade in and accumulate the phase forward,
// then fade out backward from the last frame. The fade-out sum is not
// capped, so the frame at which it passes 1 is scaled a little above its
// fade-in value; frames filled earlier lie beyond the point where it
// reached 1.
void VibratoAdder::FillToEnd() {
  const size_t n = stretch_.pending.size();
  std::vector<double> envelope(n);
  std::vector<double> phase(n);
  double fadeIn = stretch_.fadeIn;
  double accumulated = stretch_.phase;
  for (size_t i = 0; i < n; ++i) {
    const double rate = stretch_.pending[i];
    fadeIn = fadeIn >= 1.0 ? 1.0 : std::min(1.0, fadeIn + rate * envelopeStep_);
    envelope[i] = fadeIn;
    accumulated += rate;
    phase[i] = accumulated;
  }
  double sum = 0.0;
  for (size_t i = n; i-- > 0;) {
    if (sum < 1.0) {
      sum += stretch_.pending[i] * envelopeStep_;
      envelope[i] *= sum;
    }
  }
  for (size_t i = 0; i < n; ++i) SetTables(stretch_.next + i, envelope[i], phase[i]);
  stretch_ = Stretch();
}

void VibratoAdder::Advance(uint64_t frame) {
  while (stretch_.active && !IsPrepared(frame)) {
    if (lookAhead_ != UINT64_MAX) {
      while (stretch_.pending.size() > lookAhead_) FillFront();
      if (IsPrepared(frame)) return;
    }
    if (stretch_.ended) {
      FillToEnd();
      return;
    }
    ReadAhead();
  }
}

void VibratoAdder::PrepareEnvelope(uint64_t frame) {
  if (IsPrepared(frame)) return;
  if (!Continues(frame)) BeginStretch(frame);
  Advance(frame);
  // The stretch ended just before frame: frame starts the next one.
  if (!IsPrepared(frame)) {
    BeginStretch(frame);
    Advance(frame);
  }
  if (!IsPrepared(frame)) throw std::runtime_error("Failed to get lf0 or vibrato.");
}

uint64_t VibratoAdder::Read(uint64_t count, IParameters<double>& out) {
  if (out.GetDimension() != 1) throw SynthesizerException("VibratoAdder::Read() Dimension of parameters is wrong.");
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t frame = position_ + i;
    double x = 0.0;
    if (!ReadOne(logF0_, frame, &x, 1)) {
      position_ += i;
      return i;
    }
    double* value = out.GetVector(i);
    if (depthScale_ == 0.0 || x == kUnsetValue) {
      *value = x;
      continue;
    }
    double vibrato[2] = {};
    if (!ReadOne(vibrato_, frame, vibrato, 2)) {
      position_ += i;
      return i;
    }
    if (vibrato[0] == kUnsetValue || vibrato[1] == kUnsetValue) {
      *value = x;
      continue;
    }
    double depth = std::clamp(vibrato[0], 0.0, kMaxDepth);
    PrepareEnvelope(frame);
    depth *= envelope_[frame];
    *value = depth > 0.0 ? x + std::sin(2.0 * M_PI * framePeriod_ * phase_[frame]) * depth * depthScale_ * kCentsToLogF0
                         : x;
  }
  position_ += count;
  return count;
}

}  // namespace plloquen2
