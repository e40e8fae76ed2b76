/*
 * Works out the frame at which each state of a label ends and serves the results as rows per
 * phoneme. The first TimingDecider::Read lays down the fixed ends from the overwriter, after
 * SpaceFixedEnds has made room between them; Fill then closes the open runs a read needs, using
 * durations that the converter sums into end frames. The boundaries stay cached across reads until
 * ReleaseCache, Open or Close, so later reads reuse what earlier ones decided.
 */
#include "synthesis/timing/timing_decider.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"

namespace plloquen2 {

namespace {

// Marks an end that is not given; boundaries_ uses the 32-bit kOpenBoundary for the same thing.
constexpr unsigned long long kOpen = ~0ULL;
// States one thread checks and copies the boundaries of at least: a whole
// text's are worked on in ranges side by side.
constexpr size_t kStatesPerRange = 32768;

}  // namespace

bool ConverterFromDurationToTime::Open() {
  target_ = kUnlimitedFrames;
  begin_ = 0;
  return decider_->Open();
}

void ConverterFromDurationToTime::Close() {
  target_ = kUnlimitedFrames;
  begin_ = 0;
  decider_->Close();
}

bool ConverterFromDurationToTime::DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) {
  ends.clear();
  if (count == 0) return true;
  if (!decider_->DecideDuration(first, count, target_, ends)) return false;
  // The durations become end frames in place: from begin 100, durations 3, 4, 5 turn into 103,
  // 107, 112.
  unsigned long long frame = begin_;
  for (unsigned long long& value : ends) {
    frame += value;
    value = frame;
  }
  return true;
}

// Opening drops the ends set so far, so SetEnds has to come after Open to have an effect.
bool TimingOverwriter::Open() {
  ends_.clear();
  return inner_ == nullptr || inner_->Open();
}

void TimingOverwriter::Close() {
  ends_.clear();
  if (inner_ != nullptr) inner_->Close();
}

bool TimingOverwriter::DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) {
  // The inner decider writes the list itself (a long text's is not filled
  // twice); the ends it leaves out are open.
  ends.clear();
  if (inner_ != nullptr && !inner_->DecideTiming(first, count, ends)) return false;
  if (ends.size() > count) {
    throw std::logic_error("TimingOverwriter::DecideTiming() Size of state elapsed timing list is too large.");
  }
  ends.resize(count, kOpen);
  // The given list may be shorter than the text; states past its end, and those marked open, keep
  // the inner decider's value.
  for (uint64_t i = 0; i < count && first + i < ends_.size(); ++i) {
    if (ends_[first + i] != kOpen) ends[i] = ends_[first + i];
  }
  return true;
}

TimingDecider::TimingDecider(IDurationDecider* decider, uint64_t states, bool statesMayBeSkipped, ITimingDecider* overwriter)
    : converter_(decider), overwriter_(overwriter), states_(states), statesMayBeSkipped_(statesMayBeSkipped) {}

void TimingDecider::SetSilenceExtractor(const LabelContextExtractor& extractor) {
  silenceExtractor_ = extractor;
  silenceRule_ = true;
}

const ILabel* TimingDecider::GetLabel() {
  const ILabel* label = converter_.GetLabel();
  if (label == nullptr) throw SynthesizerException("TimingDecider::GetLabel() Label is nullptr.");
  return label;
}

bool TimingDecider::Open() {
  ReleaseCache();
  position_ = 0;
  if (!converter_.Open()) return false;
  if (overwriter_ != nullptr && !overwriter_->Open()) return false;
  // Called for its exception: a missing label stops Open here.
  GetLabel();
  return true;
}

void TimingDecider::Close() {
  ReleaseCache();
  position_ = 0;
  converter_.Close();
  if (overwriter_ != nullptr) overwriter_->Close();
}

uint32_t TimingDecider::ToBoundary(unsigned long long end) {
  // The limit is one below the 32-bit maximum, because that value itself would read back as an
  // open boundary.
  if (end > kLastFrame) {
    throw SynthesizerException("TimingDecider::Read() A state ends after the last frame a boundary holds (" +
                               std::to_string(kLastFrame) + ").");
  }
  return static_cast<uint32_t>(end);
}

uint64_t TimingDecider::Seek(int32_t offset, SeekBase base) { return position_ = ComputeSeekPosition(position_, offset, base); }

// Raises fixed ends that leave too little room, with l as the earliest frame the current state may
// end at. Each state needs one frame, but a phoneme whose states may be skipped needs just one in
// all. For 3 states with ends 5, open, 6, the last is raised to 7; with skipping allowed it stays
// 6.
void TimingDecider::SpaceFixedEnds(const ILabel& label, std::vector<unsigned long long>& ends) const {
  const uint64_t phonemes = label.GetSize();
  unsigned long long l = 0;
  uint64_t s = 0;
  for (uint64_t j = 0; j < phonemes; ++j) {
    bool mayBeSkipped = statesMayBeSkipped_;
    if (!mayBeSkipped && silenceRule_ && (j == 0 || j + 1 == phonemes)) {
      mayBeSkipped = silenceExtractor_.Extract(label.GetFields(j)) == "sil";
    }
    const unsigned long long a = l;
    for (uint64_t k = 0; k < states_; ++k, ++s) {
      // For a skippable phoneme, the last state adds a frame only if l has not moved since the
      // phoneme began.
      if (!mayBeSkipped || (k + 1 == states_ && l == a)) ++l;
      if (s < ends.size() && ends[s] != kOpen) {
        if (ends[s] < l) {
          ends[s] = l;
        } else {
          l = ends[s];
        }
      }
    }
  }
}

// Decides the ends of states from to to - 1 and stores them at boundaries from + 1 to to. The
// boundary at from must already be known, as it is the begin frame.
bool TimingDecider::Fill(uint64_t from, uint64_t to, uint64_t target) {
  converter_.SetBeginFrame(boundaries_[from]);
  converter_.SetTargetLength(target);
  // The ends of a whole text's states are scratch once copied: they go with
  // the call rather than staying beside the boundaries for the synthesis.
  std::vector<unsigned long long> ends;
  if (!converter_.DecideTiming(from, to - from, ends)) return false;
  // Checked before any is written: a refused run leaves the boundaries as
  // they were. A whole text's are checked and copied in ranges side by side.
  const uint64_t written = std::min<uint64_t>(ends.size(), boundaries_.size() - from - 1);
  const size_t ranges = CountParallelRanges(written, kStatesPerRange);
  // The results are dropped; the calls are there to throw on an end that does not fit.
  RunParallelRanges(written, ranges, [&](size_t, size_t first, size_t end) {
    for (size_t k = first; k < end; ++k) ToBoundary(ends[k]);
  });
  RunParallelRanges(written, ranges, [&](size_t, size_t first, size_t end) {
    for (size_t k = first; k < end; ++k) boundaries_[from + 1 + k] = static_cast<uint32_t>(ends[k]);
  });
  return true;
}

uint64_t TimingDecider::Read(uint64_t count, IParameters<unsigned long long>& out) {
  const ILabel* label = GetLabel();
  if (count == 0) return 0;
  if (out.GetDimension() == 0) throw SynthesizerException("TimingDecider::Read() ParameterVectorLength is zero.");
  const uint64_t phonemes = label->GetSize();
  if (position_ >= phonemes) return 0;
  if (position_ + count > phonemes) count = phonemes - position_;
  const uint64_t n = phonemes * states_;
  if (boundaries_.empty()) {
    // Every end open, then the fixed ones: spacing only moves ends that are
    // fixed, so a text with none (the usual case) is neither spaced nor
    // converted end by end.
    std::vector<uint32_t> boundaries(n + 1, kOpenBoundary);
    boundaries[0] = 0;
    if (overwriter_ != nullptr) {
      std::vector<unsigned long long> ends;
      if (!overwriter_->DecideTiming(0, n, ends)) {
        throw SynthesizerException("TimingDecider::Read() Failed to get parameters for overwriting.");
      }
      if (ends.size() > n) ends.resize(n);
      if (std::any_of(ends.begin(), ends.end(), [](unsigned long long end) { return end != kOpen; })) {
        SpaceFixedEnds(*label, ends);
        for (uint64_t s = 0; s < ends.size(); ++s) {
          if (ends[s] != kOpen) boundaries[s + 1] = ToBoundary(ends[s]);
        }
      }
    }
    // Swapped in once complete, so an exception above leaves the cache empty and the next read
    // starts over.
    boundaries_.swap(boundaries);
  }
  // Steps back to the nearest known boundary; boundary 0 is set to 0, which ends the walk. With 5
  // states, position 2 and count 1, h starts at 10 and g is 15. If only boundaries 12 (frame 40)
  // and 20 (frame 70) are fixed, h drops to 0, then 0 to 12 is filled with 40 frames and 12 to 20
  // with 30.
  uint64_t h = position_ * states_;
  while (h > 0 && boundaries_[h] == kOpenBoundary) --h;
  const uint64_t g = (position_ + count) * states_;
  for (uint64_t i = h + 1; i <= n; ++i) {
    if (boundaries_[i] == kOpenBoundary) continue;
    // Neighbouring known boundaries have no open one between them to fill.
    if (i > h + 1) {
      const uint64_t target = boundaries_[i] >= boundaries_[h] ? boundaries_[i] - boundaries_[h] : 0;
      if (!Fill(h, i, target)) return 0;
    }
    h = i;
    if (i >= g) break;
  }
  // No fixed end lies at or after g, so the rest of the text is decided in one go without a target
  // length.
  if (boundaries_[g] == kOpenBoundary) {
    if (!Fill(h, n, kUnlimitedFrames)) return 0;
  }
  const uint64_t width = std::min<uint64_t>(out.GetDimension(), states_ + 1);
  for (uint64_t j = 0; j < count; ++j) {
    // Rows overlap by one value: with 5 states, boundary 5 ends phoneme 0 and begins phoneme 1.
    const uint32_t* row = boundaries_.data() + (position_ + j) * states_;
    std::transform(row, row + width, out.GetVector(j),
                   [](uint32_t boundary) { return boundary == kOpenBoundary ? kOpen : boundary; });
  }
  position_ += count;
  return count;
}

}  // namespace plloquen2
