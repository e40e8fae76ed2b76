#include "synthesis/timing/duration_decider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "foundation/memory/scratch_pages.h"
#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

namespace {

constexpr double kNoMaximumVariance = kNoLimit;
constexpr double kFloorVariance = 1e-4;
// Phonemes one thread prepares at least.
constexpr size_t kPhonemesPerRange = 2048;
// Phonemes prepared in one go by a range of a long text: the totals follow
// the preparation chunk by chunk.
constexpr size_t kPhonemesPerChunk = 512;
// States one thread rounds at least.
constexpr size_t kStatesPerRange = 16384;

double Clamp(double x, unsigned long long lo, unsigned long long hi) {
  if (x < static_cast<double>(lo)) return static_cast<double>(lo);
  return std::min(x, static_cast<double>(hi));
}

// A state's record as a decision keeps it for the settling: a state's
// minimum is 0 or 1 and shares a word with its maximum, so a state takes 24
// bytes rather than the 40 of a StateRecord (a whole text's records are the
// largest scratch of a decision, and fresh pages are costly to fault in).
struct PackedRecord {
  double mean;
  double variance;
  uint64_t bounds;
};
static_assert(sizeof(PackedRecord) == 24);

// The largest maximum a packed record holds, which stands for no maximum: a
// bound of 2^63 frames or more bounds nothing a text can reach.
constexpr uint64_t kPackedUnbounded = ~uint64_t{0} >> 1;

// Packed records and the durations their results go to.
class PackedRecords {
 public:
  PackedRecords(PackedRecord* records, unsigned long long* results) : records_(records), results_(results) {}

  static void Pack(const DurationDecider::StateRecord& from, PackedRecord& to) {
    if (from.minimum > 1) throw std::logic_error("PackedRecords::Pack() A minimum above 1 cannot be packed.");
    to.mean = from.mean;
    to.variance = from.variance;
    const uint64_t top = from.maximum >= kPackedUnbounded ? kPackedUnbounded : from.maximum;
    to.bounds = top << 1 | from.minimum;
  }

  double Mean(uint64_t i) const { return records_[i].mean; }
  double Variance(uint64_t i) const { return records_[i].variance; }
  unsigned long long Minimum(uint64_t i) const { return records_[i].bounds & 1; }
  unsigned long long Maximum(uint64_t i) const {
    const uint64_t top = records_[i].bounds >> 1;
    return top == kPackedUnbounded ? ~0ULL : top;
  }
  unsigned long long& Result(uint64_t i) const { return results_[i]; }

 private:
  PackedRecord* records_;
  unsigned long long* results_;
};

// StateRecords with their results in them.
class FullRecords {
 public:
  explicit FullRecords(DurationDecider::StateRecord* records) : records_(records) {}

  double Mean(uint64_t i) const { return records_[i].mean; }
  double Variance(uint64_t i) const { return records_[i].variance; }
  unsigned long long Minimum(uint64_t i) const { return records_[i].minimum; }
  unsigned long long Maximum(uint64_t i) const { return records_[i].maximum; }
  unsigned long long& Result(uint64_t i) const { return records_[i].result; }

 private:
  DurationDecider::StateRecord* records_;
};

// Phonemes from which the records and rows of a decision have pages of
// their own (ScratchPages), given back beside the synthesis; a short text's
// come from the allocator.
constexpr size_t kPhonemesOnOwnPages = 4096;

// Room for count values of a trivial type, neither zero-filled nor
// constructed (the decision writes every value before it reads it): on
// pages of its own for a long text, faulted in beside the caller when
// faultBeside, else from the allocator.
template <typename T>
class Scratch {
 public:
  static_assert(std::is_trivially_destructible_v<T>);

  Scratch(size_t count, bool ownPages, bool faultBeside = true) : count_(count) {
    if (ownPages) {
      pages_.emplace(count * sizeof(T), faultBeside);
      data_ = static_cast<T*>(pages_->GetData());
    } else {
      data_ = std::allocator<T>().allocate(count);
    }
  }
  ~Scratch() {
    if (!pages_) std::allocator<T>().deallocate(data_, count_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  T* Get() const { return data_; }

 private:
  size_t count_;
  std::optional<ScratchPages> pages_;
  T* data_ = nullptr;
};

}  // namespace

double DurationDecider::SpeedRatio::GetRatio(uint64_t phoneme) {
  if (list_.empty()) return 1.0;
  if (ratio_ == nullptr || !ratio_->GetRatio(phoneme, weights_)) {
    throw SynthesizerException("DurationDecider::SpeedRatio::GetRatio() Failed to get interpolation ratio.");
  }
  double result = 0.0;
  for (size_t k = 0; k < list_.size() && k < weights_.size(); ++k) result += list_[k] * weights_[k];
  return result;
}

bool DurationDecider::SpeedRatio::SetList(const std::vector<double>& list) {
  if (!list.empty() && (ratio_ == nullptr || list.size() != ratio_->GetSize())) return false;
  list_ = list;
  return true;
}

DurationDecider::DurationDecider(IRandomAccessParameter<double>* stateDurations, IInterpolationRatio* durationRatio,
                                 uint64_t states, bool statesMayBeSkipped, IRandomAccessParameter<double>* phonemeDurations)
    : stateDurations_(stateDurations), speedRatioMixer_(durationRatio), states_(states),
      statesMayBeSkipped_(statesMayBeSkipped), phonemeDurations_(phonemeDurations), durationRatio_(durationRatio) {}

const ILabel* DurationDecider::GetLabel() {
  const ILabel* label = stateDurations_->GetLabel();
  if (label == nullptr) throw SynthesizerException("DurationDecider::GetLabel() Label is nullptr.");
  return label;
}

bool DurationDecider::Open() {
  if (!stateDurations_->Open()) return false;
  return phonemeDurations_ == nullptr || phonemeDurations_->Open();
}

void DurationDecider::Close() {
  stateDurations_->Close();
  if (phonemeDurations_ != nullptr) phonemeDurations_->Close();
}

void DurationDecider::SetSpeedRatio(double ratio) {
  if (!(ratio >= 0.01)) ratio = 0.01;  // also catches NaN
  speedRatio_ = std::min(ratio, 100.0);
}

bool DurationDecider::SetDurationExtensionType(int type) {
  if (type == 2 && phonemeDurations_ == nullptr) return false;
  extensionType_ = type;
  return true;
}

bool DurationDecider::SetMaxVariance(double maximum) {
  if (!(maximum > 0.0)) return false;
  maxVariance_ = maximum;
  return true;
}

void DurationDecider::SetSilenceExtractor(const LabelContextExtractor& extractor) {
  silenceExtractor_ = extractor;
  silenceRule_ = true;
}

bool DurationDecider::DecideDuration(uint64_t a, uint64_t b, uint64_t target, std::vector<unsigned long long>& durations) {
  const ILabel* label = GetLabel();
  const uint64_t phonemes = label->GetSize();
  const uint64_t n = states_;
  if (n == 0 || n * phonemes < a + b) throw SynthesizerException("DurationDecider::DecideDuration() Out of range.");
  if (b == 0) return true;
  const uint64_t c0 = a / n;
  const uint64_t c1 = (a + b + n - 1) / n;
  const uint64_t count = c1 - c0;
  if (c0 > static_cast<uint64_t>(INT32_MAX)) return false;
  // A whole text read through caches read once takes its rows straight
  // from the stages behind them.
  const bool wholeText = c0 == 0 && c1 == phonemes;
  const bool straight = wholeText && !cachesReadOnce_.empty() && wholeTextStates_ != nullptr &&
                        (phonemeDurations_ == nullptr || wholeTextPhonemes_ != nullptr);
  IRandomAccessParameter<double>* const stateReader = straight ? wholeTextStates_ : stateDurations_;
  IRandomAccessParameter<double>* const phonemeReader =
      phonemeDurations_ == nullptr ? nullptr : straight ? wholeTextPhonemes_ : phonemeDurations_;
  if (stateReader->Seek(static_cast<int32_t>(c0), FROM_BEGIN) != c0) return false;
  if (phonemeReader != nullptr && phonemeReader->Seek(static_cast<int32_t>(c0), FROM_BEGIN) != c0) return false;
  // The rows are written by the reads before they are used (a short read
  // returns false), so a short text's are not zero-filled first. A long
  // text's rows have pages of their own, faulted in while they are read.
  const bool ownPages = count >= kPhonemesOnOwnPages;
  std::optional<Scratch<double>> stateRows(std::in_place, count * 2 * n, ownPages);
  std::optional<Scratch<double>> phonemeRows;
  if (phonemeDurations_ != nullptr) phonemeRows.emplace(count * 2, ownPages);
  VectorParameterWrapper<double> stateFrames(stateRows->Get(), 2 * n);
  VectorParameterWrapper<double> phonemeFrames(phonemeRows ? phonemeRows->Get() : nullptr, 2);
  // The state and the phoneme durations come from models of their own (a
  // lookup per phoneme each): the two reads run side by side. Straight
  // from the stages, a thread makes both lookups of each of its phonemes.
  if (phonemeReader == nullptr) {
    if (stateReader->Read(count, stateFrames) != count) return false;
  } else if (straight) {
    const auto read = ReadTogether(count, *wholeTextStates_, stateFrames, *wholeTextPhonemes_, phonemeFrames);
    if (read.first != count || read.second != count) return false;
  } else {
    bool read[2] = {false, false};
    RunParallelRanges(2, 2, [&](size_t range, size_t, size_t) {
      read[range] = range == 0 ? stateReader->Read(count, stateFrames) == count
                               : phonemeReader->Read(count, phonemeFrames) == count;
    });
    if (!read[0] || !read[1]) return false;
  }
  if (wholeText) {
    for (IParameterCacheReleaser* cache : cachesReadOnce_) cache->ReleaseCache();
  }

  const bool capVariance = maxVariance_ != kNoMaximumVariance;
  // The records are constructed by the ranges that prepare them, so they are
  // not zero-filled on this thread first.
  // A long text's are made once the caches of the rows are let go and
  // faulted in by the preparation: a whole text's records are the largest
  // scratch of the decision, and faulted in beside the reads they would be
  // resident beside the caches too.
  const Scratch<PackedRecord> recordScratch(count * n, ownPages, false);
  PackedRecord* const records = recordScratch.Get();
  auto isSilence = [&](uint64_t phoneme) {
    return silenceExtractor_.Extract(label->GetFields(phoneme)) == "sil" && label->GetDuration(phoneme) == kNoDuration;
  };
  const bool silentFirst = silenceRule_ && c0 == 0 && isSilence(0);
  const bool silentLast = silenceRule_ && c1 == phonemes && isSilence(phonemes - 1);
  // The records of phoneme l from its own rows, into phoneme (n default
  // records): the state distributions, the state that may not be skipped,
  // the silence bounds, the phoneme fit.
  auto fit = [&](uint64_t l, StateRecord* phoneme) {
    const double* frame = stateFrames.GetVector(l);
    for (uint64_t k = 0; k < n; ++k) {
      phoneme[k].mean = std::max(frame[k], 0.1);
      phoneme[k].variance = capVariance ? std::min(frame[n + k], maxVariance_) : frame[n + k];
    }
    if (statesMayBeSkipped_) {
      uint64_t largest = 0;
      for (uint64_t k = 1; k < n; ++k) {
        if (phoneme[k].mean > phoneme[largest].mean) largest = k;
      }
      for (uint64_t k = 0; k < n; ++k) phoneme[k].minimum = k == largest ? 1 : 0;
    }
    if (l == 0 && silentFirst) {
      for (uint64_t k = 0; k + 1 < n; ++k) phoneme[k].minimum = phoneme[k].maximum = 0;
      phoneme[n - 1].minimum = phoneme[n - 1].maximum = 1;
    }
    if (l + 1 == count && silentLast) {
      for (uint64_t k = 0; k < n; ++k) {
        phoneme[k].minimum = 1;
        phoneme[k].maximum = 5;
      }
    }
    if (phonemeDurations_ == nullptr) return;
    double r = phonemeFrames.GetVector(l)[0];
    double e = phonemeFrames.GetVector(l)[1];
    if (capVariance) e = std::min(e, maxVariance_ * static_cast<double>(n));
    const double g = std::max(r, 0.1 * static_cast<double>(n));
    double t = 0.0;
    double v = 0.0;
    for (uint64_t k = 0; k < n; ++k) {
      phoneme[k].mean = std::min(phoneme[k].mean, g);
      phoneme[k].variance = std::min(phoneme[k].variance, e);
      t += phoneme[k].mean;
      v += phoneme[k].variance;
    }
    // The product of the phoneme distribution and the sum of the state
    // distributions; two point distributions meet half way.
    double h = (v + e) != 0.0 ? (v * g + t * e) / (v + e) : 0.5 * (g + t);
    const double ratio = speedRatioMixer_.GetRatio(c0 + l) * speedRatio_;
    if (ratio != 1.0 && ratio > 0.0) h /= ratio;
    if (!ignoreLabelDurations_ && label->GetDuration(c0 + l) != kNoDuration) h = label->GetDuration(c0 + l);
    uint64_t longest = 0;
    if (extensionType_ == 2) {
      double best = 0.0;
      for (uint64_t k = 1; k < n; ++k) {
        if (phoneme[k].variance > best) {
          best = phoneme[k].variance;
          longest = k;
        }
      }
      if (h > t) {
        const double floorTotal = static_cast<double>(n) * kFloorVariance;
        double kept = v - floorTotal;
        if (kept < kFloorVariance) {
          kept = kFloorVariance;
          v = floorTotal;
        }
        for (uint64_t k = 0; k < n; ++k) phoneme[k].variance = k == longest ? kept : kFloorVariance;
      }
    }
    for (uint64_t k = 0; k < n; ++k) {
      const double shift = v != 0.0 ? (h - t) / v * phoneme[k].variance : (h - t) / static_cast<double>(n);
      phoneme[k].mean = std::max(1.0, phoneme[k].mean + shift);
    }
    if (extensionType_ == 2) {
      for (uint64_t k = 0; k < n; ++k) {
        if (k == longest) continue;
        const double ceiling = std::max(1.0, std::ceil(phoneme[k].mean));
        if (ceiling < static_cast<double>(phoneme[k].maximum)) phoneme[k].maximum = static_cast<unsigned long long>(ceiling);
      }
    }
  };
  // Phoneme l's records made in scratch (n records) and packed.
  auto prepare = [&](uint64_t l, StateRecord* scratch) {
    std::fill_n(scratch, n, StateRecord{});
    fit(l, scratch);
    for (uint64_t k = 0; k < n; ++k) PackedRecords::Pack(scratch[k], records[l * n + k]);
  };
  const uint64_t askedBegin = a - c0 * n;
  const PackedRecords all(records, nullptr);
  // Phonemes depend on nothing but their own rows, so a whole text's are
  // prepared side by side, chunk by chunk; mixed speed ratios keep to one
  // thread (their mixer has scratch weights). The totals are one pass in
  // index order: range 0 adds up each chunk as soon as it is ready (and
  // prepares chunks itself while the next one is not), so most of that
  // serial pass is done while the rest of the text is still being prepared.
  const size_t ranges = speedRatioMixer_.IsMixed() ? 1 : CountParallelRanges(count, kPhonemesPerRange);
  Sums sums;
  if (ranges == 1) {
    std::vector<StateRecord> scratch(n);
    for (uint64_t l = 0; l < count; ++l) prepare(l, scratch.data());
    AddToSums(sums, all, askedBegin, askedBegin + b);
  } else {
    const uint64_t chunks = (count + kPhonemesPerChunk - 1) / kPhonemesPerChunk;
    const auto ready = std::make_unique<std::atomic<bool>[]>(chunks);
    std::atomic<uint64_t> nextChunk{0};
    std::atomic<bool> failed{false};
    // Prepares the next chunk nobody took yet; false when none is left. A
    // chunk that fails is marked ready too, so that nobody waits for it.
    auto prepareNext = [&](StateRecord* scratch) {
      const uint64_t chunk = nextChunk.fetch_add(1);
      if (chunk >= chunks) return false;
      try {
        const uint64_t end = std::min<uint64_t>(count, (chunk + 1) * kPhonemesPerChunk);
        for (uint64_t l = chunk * kPhonemesPerChunk; l < end; ++l) prepare(l, scratch);
      } catch (...) {
        failed.store(true);
        ready[chunk].store(true, std::memory_order_release);
        throw;
      }
      ready[chunk].store(true, std::memory_order_release);
      return true;
    };
    // One more range sizes the durations, whose fresh pages are faulted in
    // there rather than on this thread after the preparation; the records
    // are packed small enough for the durations to be held beside them and
    // the rows.
    RunParallelRanges(count, ranges + 1, [&](size_t range, size_t, size_t) {
      if (range == ranges) {
        durations.resize(b);
        return;
      }
      std::vector<StateRecord> scratch(n);
      if (range != 0) {
        while (prepareNext(scratch.data())) {
        }
        return;
      }
      for (uint64_t chunk = 0; chunk < chunks;) {
        if (!ready[chunk].load(std::memory_order_acquire)) {
          if (!prepareNext(scratch.data())) std::this_thread::yield();
          continue;
        }
        // A failed chunk ends the totals; its error is raised once every
        // range has ended.
        if (failed.load()) return;
        const uint64_t first = std::max(askedBegin, chunk * kPhonemesPerChunk * n);
        const uint64_t end = std::min(askedBegin + b, std::min<uint64_t>(count, (chunk + 1) * kPhonemesPerChunk) * n);
        if (first < end) AddToSums(sums, all, first, end);
        ++chunk;
      }
    });
  }
  // The rows are read only by the preparation.
  stateRows.reset();
  phonemeRows.reset();
  if (target == kUnlimitedFrames) {
    const double rounded = std::floor(sums.clamped + 0.5);
    target = std::isfinite(rounded) && rounded > 0.0 ? static_cast<uint64_t>(rounded) : 0;
  }
  if (ranges == 1) durations.resize(b);
  PackedRecords asked(records + askedBegin, durations.data());
  Settle(asked, b, target, sums);
  return true;
}

template <typename Records>
void DurationDecider::AddToSums(Sums& sums, const Records& records, uint64_t first, uint64_t end) const {
  // Each total added up in index order as the rule defines it: the records
  // of a run given piece by piece in order give the totals of one pass.
  for (uint64_t i = first; i < end; ++i) {
    const double mean = records.Mean(i);
    const double clamped = Clamp(mean, records.Minimum(i), records.Maximum(i));
    sums.clamped += clamped;
    sums.means += extensionType_ != 0 ? clamped : mean;
    sums.variances += records.Variance(i);
  }
}

void DurationDecider::SetSpecifiedDuration(StateRecord* records, uint64_t count, uint64_t target) const {
  if (count == 0) return;
  const FullRecords full(records);
  Sums sums;
  AddToSums(sums, full, 0, count);
  Settle(full, count, target, sums);
}

template <typename Records>
void DurationDecider::Settle(Records& records, uint64_t count, uint64_t target, const Sums& sums) const {
  if (count == 0) return;
  const double m = sums.means;
  const double v = sums.variances;
  // With no usable spread every state weighs the same.
  const bool equalWeights = !(v > 0.0) || !std::isfinite(v);
  auto weight = [&](uint64_t i) { return equalWeights ? 1.0 : records.Variance(i); };
  const double total = equalWeights ? static_cast<double>(count) : v;
  double rho = (static_cast<double>(target) - m) / total;
  if (!std::isfinite(rho)) rho = 0.0;
  // Each state rounds on its own; the ranges add up their frames.
  const size_t ranges = CountParallelRanges(count, kStatesPerRange);
  std::vector<unsigned long long> frames(ranges, 0);
  RunParallelRanges(count, ranges, [&](size_t range, size_t first, size_t end) {
    unsigned long long added = 0;
    for (size_t i = first; i < end; ++i) {
      const double x = rho * weight(i) + records.Mean(i) + 0.5;
      const unsigned long long minimum = records.Minimum(i);
      const unsigned long long maximum = records.Maximum(i);
      unsigned long long& result = records.Result(i);
      if (!std::isfinite(x) || x <= static_cast<double>(minimum)) {
        result = minimum;
      } else if (x >= static_cast<double>(maximum)) {
        result = maximum;
      } else {
        result = static_cast<unsigned long long>(std::floor(x));
      }
      added += result;
    }
    frames[range] = added;
  });
  unsigned long long sum = 0;
  for (const unsigned long long added : frames) sum += added;
  if (sum == target) return;
  const int step = target < sum ? -1 : 1;
  auto cost = [&](uint64_t i) {
    const double w = weight(i);
    if (!(w > 0.0)) return HUGE_VAL;
    const double mean = records.Mean(i);
    const double clamped = extensionType_ != 0 ? Clamp(mean, records.Minimum(i), records.Maximum(i)) : mean;
    const double c = std::fabs(rho - (static_cast<double>(records.Result(i)) + step - clamped) / w);
    return std::isnan(c) ? HUGE_VAL : c;
  };
  auto movable = [&](uint64_t i) {
    return step > 0 ? records.Result(i) < records.Maximum(i) : records.Result(i) > records.Minimum(i);
  };
  // The remainder goes one frame at a time to the state of the lowest cost,
  // the lowest index among equal costs, while some state can still move
  // that way. A heap ordered by (cost, index) gives that state at once: it
  // holds each candidate once, with its cost for its current result, and a
  // state that can no longer move leaves it.
  struct Candidate {
    double cost;
    uint64_t index;
  };
  auto later = [](const Candidate& x, const Candidate& y) {
    return x.cost > y.cost || (x.cost == y.cost && x.index > y.index);
  };
  auto earlier = [&](const Candidate& x, const Candidate& y) { return later(y, x); };
  // Of the candidates, only the `wanted` first in (cost, index) order can
  // be chosen while wanted frames remain: each frame goes to one of them
  // (as long as one of them has not been chosen yet, every other candidate
  // comes after it), so the others never need a place in the heap. The
  // costs are worked out in ranges side by side, each keeping its first.
  auto firstCandidates = [&](bool everyState, uint64_t wanted) {
    const size_t ranges = CountParallelRanges(count, kStatesPerRange);
    std::vector<std::vector<Candidate>> kept(ranges);
    auto keepFirst = [&](std::vector<Candidate>& candidates) {
      if (candidates.size() <= wanted) return;
      std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(wanted), candidates.end(),
                       earlier);
      candidates.resize(wanted);
    };
    RunParallelRanges(count, ranges, [&](size_t range, size_t first, size_t end) {
      for (size_t i = first; i < end; ++i) {
        if (everyState || movable(i)) kept[range].push_back({cost(i), i});
      }
      keepFirst(kept[range]);
    });
    std::vector<Candidate> heap = std::move(kept[0]);
    for (size_t range = 1; range < ranges; ++range) heap.insert(heap.end(), kept[range].begin(), kept[range].end());
    keepFirst(heap);
    std::make_heap(heap.begin(), heap.end(), later);
    return heap;
  };
  auto remaining = [&] { return step > 0 ? target - sum : sum - target; };
  std::vector<Candidate> heap = firstCandidates(false, remaining());
  bool beyondBounds = false;
  while (sum != target) {
    if (heap.empty()) {
      // No state can take a frame away: the sum stays above the target. No
      // state can take one more: every state is a candidate past its bound
      // (and stays one, as none can come back within it).
      if (step < 0) return;
      beyondBounds = true;
      heap = firstCandidates(true, remaining());
    }
    std::pop_heap(heap.begin(), heap.end(), later);
    const uint64_t chosen = heap.back().index;
    heap.pop_back();
    records.Result(chosen) += step;
    sum += step;
    if (beyondBounds || movable(chosen)) {
      heap.push_back({cost(chosen), chosen});
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
}

}  // namespace plloquen2
