/*
 * Moves the times written in a label to the phoneme boundaries the synthesis uses, and supplies or
 * adjusts model rows on the way. TimingCoreFinder rebuilds the label's end times around the core
 * phoneme of each timed group. TimingAligner cuts a label into timed segments, shifts their shared
 * boundaries within length limits and reports them as frame ends. DnnRealignmentScore produces
 * two-column rows of the shape the finder reads, and TimingTuner rescales one column of rows
 * passing through. The finder and the aligner build their state in Open and drop it in Close.
 */
#include "synthesis/timing/timing_realignment.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/status/exceptions.h"
#include "foundation/text/number_text.h"
#include "label/label_templates.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/timing/label_times.h"

namespace plloquen2 {

const ILabel* TimingCoreFinder::GetLabel() {
  if (!label_) throw SynthesizerException("TimingCoreFinder::GetLabel() Label is not set.");
  return label_.get();
}

// The new label is stored only at the end, so after a failed Open GetLabel throws rather than
// returning an outdated one.
bool TimingCoreFinder::Open() {
  label_.reset();
  if (!scores_->Open()) return false;
  const ILabel* source = scores_->GetLabel();
  if (source == nullptr) throw SynthesizerException("TimingCoreFinder::Open() Label is nullptr.");
  const uint64_t phonemes = source->GetSize();
  auto label = std::make_unique<LabelWithModifiedTime>(source);
  if (phonemes == 0) {
    label_ = std::move(label);
    return true;
  }
  GeneratedParameters<double> rows(phonemes, 2);
  if (scores_->Read(phonemes, rows) != phonemes) return false;
  std::vector<double>& ends = label->GetEnds();
  double best = -DBL_MAX;
  uint64_t core = 0;
  double previousEnd = 0.0;
  const LabelTimes times(*source);
  for (uint64_t i = 0; i < phonemes; ++i) {
    const double g = times.Begin(i);
    const double h = rows.GetVector(i)[0];
    const double l = times.End(i);
    if (g > 0) best = -DBL_MIN;
    // A positive begin time makes its phoneme the core for the moment. The comparison is strict,
    // so among equal scores the earlier phoneme stays the core.
    if (g > 0 || h > best) core = i;
    if (i + 1 == phonemes || l > 0) {
      if (core >= phonemes) throw SynthesizerException("TimingRealigner::Open() Unknown error.");
      // The end of the preceding group moves to the phoneme just before the core, so the core
      // itself starts at the group's written time. If phonemes 2 and 3 form a group beginning at
      // 100 with scores 0 and 1, the core is 3 and ends[2] becomes 100. A core at phoneme 0 has
      // nothing before it to carry an end.
      if (core > 0) ends[core - 1] = previousEnd;
      previousEnd = l;
    }
    best = std::max(best, h);
  }
  ends[phonemes - 1] = previousEnd;
  label_ = std::move(label);
  return true;
}

void TimingCoreFinder::Close() {
  scores_->Close();
  label_.reset();
}

TimingAligner::TimingAligner(ILabelHolder* labelSource, uint64_t states, uint64_t minimumFramesPerPhoneme,
                             IRandomAccessParameter<double>* shifts)
    : labelSource_(labelSource), states_(states), minimumFrames_(minimumFramesPerPhoneme), shifts_(shifts) {}

// Written as a negated comparison so that NaN is refused along with negative rates.
bool TimingAligner::SetMaxDurationRate(double rate) {
  if (!(rate >= 0.0)) return false;
  maxDurationRate_ = rate;
  return true;
}

// A value of -1 marks a boundary that is still to be worked out. The segments and their label
// times stay, so the next DecideTiming can align them again.
void TimingAligner::ReleaseCache() {
  for (Segment& segment : segments_) segment.alignedBegin = segment.alignedEnd = -1.0;
}

// Cuts the label into segments: one starts at phoneme 0 and at each positive begin time. Four
// phonemes with begins 0 and 50 at phonemes 0 and 2, and ends 50 and 120 at phonemes 1 and 3, give
// phonemes 0 to 1 over 0 to 50 and phonemes 2 to 3 over 50 to 120.
bool TimingAligner::Open() {
  ReleaseCache();
  segments_.clear();
  phonemeSegments_.clear();
  if (shifts_ != nullptr && !shifts_->Open()) return false;
  const ILabel* label = labelSource_->GetLabel();
  if (label == nullptr) return false;
  const uint64_t phonemes = label->GetSize();
  phonemeSegments_.resize(phonemes);
  const LabelTimes times(*label);
  for (uint64_t i = 0; i < phonemes; ++i) {
    const double begin = times.Begin(i);
    if (i == 0 || begin > 0) {
      if (!segments_.empty()) segments_.back().end = i;
      Segment segment;
      segment.first = i;
      segment.end = i + 1;
      segment.beginTime = begin;
      segments_.push_back(segment);
    }
    phonemeSegments_[i] = segments_.size() - 1;
    const double end = times.End(i);
    if (i + 1 == phonemes || end > 0) {
      segments_.back().end = i + 1;
      segments_.back().endTime = end;
    }
  }
  return true;
}

void TimingAligner::Close() {
  ReleaseCache();
  segments_.clear();
  phonemeSegments_.clear();
  if (shifts_ != nullptr) shifts_->Close();
}

// Adds the first column of the phoneme's shift row to the time. The result stops at 0, so a time
// of 3 with a shift of -5 gives 0.
double TimingAligner::ApplyDifference(uint64_t phoneme, double time) {
  if (phoneme > static_cast<uint64_t>(INT32_MAX) || shifts_->Seek(static_cast<int32_t>(phoneme), FROM_BEGIN) != phoneme) {
    throw SynthesizerException("TimingAligner::ApplyDifference() Failed to seek realignment model parameters.");
  }
  GeneratedParameters<double> row(1, 2);
  if (shifts_->Read(1, row) != 1) {
    throw SynthesizerException("TimingAligner::Read() Failed to read realignment model parameters.");
  }
  return std::max(0.0, time + row.GetVector(0)[0]);
}

// Works out both boundaries of one segment. Neighbours share a boundary, so it is written to both
// of them at once and no gap or overlap can arise. The limits are measured from the segment's
// aligned begin, which is why segments are aligned in ascending order.
void TimingAligner::Align(uint64_t index) {
  Segment& segment = segments_[index];
  if (segment.alignedBegin == -1.0) {
    if (index == 0) {
      segment.alignedBegin = segment.beginTime;
    } else {
      Segment& previous = segments_[index - 1];
      double c = segment.beginTime;
      if (shifts_ != nullptr) {
        c = ApplyDifference(segment.first, segment.beginTime);
        const double d = previous.alignedBegin;
        const double e = MinimumLength(previous);
        const double longest = std::max((previous.endTime - previous.beginTime) * maxDurationRate_, e);
        if (c < d + e) {
          c = d + e;
        } else if (maxDurationRate_ > 0 && c - d > longest) {
          c = d + longest;
        }
      }
      segment.alignedBegin = c;
      previous.alignedEnd = c;
    }
  }
  if (segment.alignedEnd == -1.0) {
    const double minimum = MinimumLength(segment);
    // The last segment has no following phoneme whose shift could move its end, so it keeps the
    // label's end. That end is pushed back only if the moved begin leaves too little room: with a
    // begin of 55, an end of 60 and a minimum of 10, it becomes 65.
    if (index + 1 == segments_.size()) {
      segment.alignedEnd = segment.endTime;
      if (index != 0 && segment.alignedBegin != -1.0 && segment.endTime < segment.alignedBegin + minimum) {
        segment.alignedEnd = segment.alignedBegin + minimum;
      }
    } else {
      Segment& next = segments_[index + 1];
      const double c = next.beginTime;
      if (shifts_ == nullptr) {
        next.alignedBegin = segment.alignedEnd = c;
      } else {
        const double b = ApplyDifference(next.first, c);
        const double e = segment.alignedBegin;
        // Taking the larger of the two keeps the stretch limit from cutting a segment below its
        // minimum length. For a segment from 0 to 50 with rate 1.2 and minimum 10, the limit is
        // 60: a shift of +20 gives 70, cut to 60, and a shift of -45 gives 5, raised to 10.
        const double longest = std::max((segment.endTime - segment.beginTime) * maxDurationRate_, minimum);
        double value = b;
        if (e >= 0 && b < e + minimum) {
          value = e + minimum;
        } else if (maxDurationRate_ > 0 && b - e > longest) {
          value = e + longest;
        }
        next.alignedBegin = segment.alignedEnd = value;
      }
    }
  }
}

// Both first and count are in state entries, phoneme times states_ plus state. Only the last state
// of a segment receives a frame; with 5 states, a segment ending after phoneme 1 fills entry 9.
// Other entries keep ~0.
bool TimingAligner::DecideTiming(uint64_t first, uint64_t count, std::vector<unsigned long long>& ends) {
  ends.assign(count, ~0ULL);
  for (uint64_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i].first * states_ <= first + count) Align(i);
  }
  for (const Segment& segment : segments_) {
    if (segment.end == 0) continue;
    const uint64_t last = segment.end * states_ - 1;
    if (last < first) continue;
    // Segments are in ascending order, so none after this one can end inside the requested range.
    if (last >= first + count) break;
    if (segment.alignedEnd >= 0) ends[last - first] = static_cast<unsigned long long>(std::floor(segment.alignedEnd + 0.5));
  }
  return true;
}

// All or nothing: one refused pattern empties the whole list, after which Read scores each row 0.
bool DnnRealignmentScore::SetCorePatterns(const std::vector<std::string>& patterns) {
  position_ = 0;
  patterns_.clear();
  pool_.Clear();
  for (const std::string& text : patterns) {
    const int id = pool_.AddPattern(text);
    if (id < 0) {
      patterns_.clear();
      pool_.Clear();
      return false;
    }
    patterns_.push_back(static_cast<unsigned int>(id));
  }
  return true;
}

const ILabel* DnnRealignmentScore::GetLabel() {
  const ILabel* label = labelHolder_->GetLabel();
  if (label == nullptr) throw SynthesizerException("DnnRealignmentScore::GetLabel() Label is nullptr.");
  return label;
}

uint64_t DnnRealignmentScore::Read(uint64_t count, IParameters<double>& out) {
  if (out.GetDimension() != 2) throw SynthesizerException("DnnRealignmentScore::Read() Dimension of parameter is wrong.");
  const ILabel* label = GetLabel();
  uint64_t rows = 0;
  for (; rows < count; ++rows) {
    const ITimingInfoGetter::TimingInfo* record = timing_->GetTimingInfo(position_);
    // An invalid record means the timing has nothing at this position, so the read ends early and
    // returns the rows made so far.
    if (!record->IsValid()) break;
    const FixedLengthStringList& fields = label->GetFields(record->phoneme);
    bool core = false;
    for (unsigned int id : patterns_) {
      const ILabelPattern* pattern = pool_.GetPattern(static_cast<int>(id));
      if (pattern != nullptr && pattern->Match(fields)) {
        core = true;
        break;
      }
    }
    double* row = out.GetVector(rows);
    row[0] = core ? 1.0 : 0.0;
    row[1] = 0.0;
    ++position_;
  }
  return rows;
}

TimingTuner::TimingTuner(IRandomAccessParameter<double>* source, ITimingInfoGetter* phonemeTiming, uint64_t dimensionIndex)
    : ForwardingParameterStage(source), analyzer_(kHtsSingingLabelTemplate), pool_(analyzer_),
      timing_(phonemeTiming), dimension_(dimensionIndex) {}

// Each item is a pattern, one colon and a number; a missing or second colon is refused, and an
// empty number counts as 0. The order of items matters because Read uses the first pattern that
// matches.
bool TimingTuner::LoadGaps(const std::vector<std::string>& items) {
  gaps_.clear();
  for (const std::string& item : items) {
    const size_t colon = item.find(':');
    if (colon == std::string::npos || item.find(':', colon + 1) != std::string::npos) return false;
    const std::string pattern = item.substr(0, colon);
    const std::string value = item.substr(colon + 1);
    const double gap = value.empty() ? 0.0 : ParseDouble(value);
    const int id = pool_.AddPattern(pattern);
    gaps_.push_back(Gap{static_cast<unsigned int>(id), gap});
  }
  return true;
}

bool TimingTuner::SetReproducibility(double value) {
  if (!(value >= 0.0 && value <= 1.0)) return false;
  reproducibility_ = value;
  return true;
}

bool TimingTuner::SetTune(double value) {
  if (!(value >= -1.0 && value <= 1.0)) return false;
  tune_ = value;
  return true;
}

uint64_t TimingTuner::Read(uint64_t count, IParameters<double>& out) {
  if (out.GetDimension() <= dimension_) throw SynthesizerException("TimingTuner::Read() Dimension of parameters is wrong.");
  // Taken before the read, which moves the upstream position, so that row i can be matched with
  // timing position first + i.
  const uint64_t first = upstream_->GetPosition();
  const uint64_t n = upstream_->Read(count, out);
  if (n == 0) return 0;
  // These settings make the factor below exactly 1, so the rows pass unchanged and neither label
  // nor timing is needed.
  if (tune_ == 0.0 && reproducibility_ == 1.0) return n;
  const ILabel* label = upstream_->GetLabel();
  if (label == nullptr) throw std::runtime_error("TimingTuner::Read() Not opened.");
  for (uint64_t i = 0; i < n; ++i) {
    const ITimingInfoGetter::TimingInfo* record = timing_->GetTimingInfo(first + i);
    double gap = 0.0;
    if (record->IsValid()) {
      const FixedLengthStringList& fields = label->GetFields(record->phoneme);
      for (const Gap& item : gaps_) {
        const ILabelPattern* pattern = pool_.GetPattern(static_cast<int>(item.pattern));
        if (pattern == nullptr) throw SynthesizerException("TimingTuner::Read() Failed to get label pattern.");
        if (pattern->Match(fields)) {
          gap = item.value;
          break;
        }
      }
    }
    double& value = out.GetVector(i)[dimension_];
    // Scales the distance from the gap, which is 0 when no pattern matches. With gap 2, value 6
    // and reproducibility 1, a tune of 0.5 gives 4, a tune of 1 gives the gap itself, and a tune
    // of -1 doubles the distance to give 10.
    value = gap + (1.0 - tune_) * reproducibility_ * (value - gap);
  }
  return n;
}

}  // namespace plloquen2
