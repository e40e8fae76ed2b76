#include "synthesis/timing/timing_manager.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"
#include "synthesis/timing/label_times.h"

namespace plloquen2::detail {

namespace {

// Phonemes one thread looks through at least for the start of a walk.
constexpr size_t kPhonemesPerScanRange = 4096;

// Where the walk to a frame without a filled record before it starts: the
// last phoneme with a begin time in the label up to the first one that ends
// after the frame (or the last phoneme), else phoneme 0. A long label's
// times are looked through in ranges side by side (the first frame of a
// label without times looks through all of them).
uint64_t FindWalkStart(const ILabel& label, uint64_t phonemes, uint64_t frame) {
  const LabelTimes times(label);
  struct Found {
    bool stopped = false;
    bool begins = false;
    uint64_t lastBegin = 0;
  };
  const size_t ranges = CountParallelRanges(phonemes, kPhonemesPerScanRange);
  std::vector<Found> found(ranges);
  RunParallelRanges(phonemes, ranges, [&](size_t range, size_t first, size_t end) {
    Found& own = found[range];
    for (size_t i = first; i < end; ++i) {
      if (times.Begin(i) >= 0) {
        own.begins = true;
        own.lastBegin = i;
      }
      const double ends = times.End(i);
      if (ends >= 0 && ends > static_cast<double>(frame)) {
        own.stopped = true;
        break;
      }
    }
  });
  uint64_t start = 0;
  for (const Found& range : found) {
    if (range.begins) start = range.lastBegin;
    if (range.stopped) break;
  }
  return start;
}

}  // namespace

template <bool Exclusive>
BasicTimingManager<Exclusive>::BasicTimingManager(IRandomAccessParameter<unsigned long long>* source, uint64_t states,
                                                  const char* className)
    : source_(source), states_(states), boundaries_(states + 1, 0), boundaryView_(boundaries_.data(), states + 1),
      className_(className) {
  if (source == nullptr) throw std::invalid_argument(std::string(className) + "() State-boundary source is nullptr.");
  if (states == 0 || states > std::numeric_limits<uint8_t>::max()) {
    throw std::invalid_argument(std::string(className) + "() Number of states must be between 1 and 255.");
  }
}

template <bool Exclusive>
void BasicTimingManager<Exclusive>::CheckLabelSize(const ILabel* label) const {
  if (label != nullptr && label->GetSize() > kMaxPhonemes) {
    throw SynthesizerException(std::string(className_) +
                               "::Open() Label has more phonemes than the timing can index (65536).");
  }
}

template <bool Exclusive>
bool BasicTimingManager<Exclusive>::Open() {
  ReleaseCache();
  CheckLabelSize(source_->GetLabel());
  Lock generation(generationMutex_);
  return source_->Open();
}

template <bool Exclusive>
void BasicTimingManager<Exclusive>::Close() {
  {
    Lock generation(generationMutex_);
    source_->Close();
  }
  ReleaseCache();
}

template <bool Exclusive>
void BasicTimingManager<Exclusive>::ReleaseCache() {
  {
    Lock store(storeMutex_);
    store_.Resize(0);
    frontier_ = 0;
    released_ = 0;
    firstKeptPhoneme_ = 0;
  }
  Lock table(tableMutex_);
  table_.clear();
  tableFirst_ = 0;
}

template <bool Exclusive>
const typename BasicTimingManager<Exclusive>::StateRange* BasicTimingManager<Exclusive>::FindRange(uint64_t entry) const {
  if (entry < tableFirst_ || entry - tableFirst_ >= table_.size()) return nullptr;
  return &table_[entry - tableFirst_];
}

template <bool Exclusive>
typename BasicTimingManager<Exclusive>::StateRange& BasicTimingManager<Exclusive>::RangeAt(uint64_t entry) {
  const uint64_t first = entry / states_ * states_;
  if (table_.empty()) {
    tableFirst_ = first;
  } else if (first < tableFirst_) {
    table_.insert(table_.begin(), tableFirst_ - first, StateRange{});
    tableFirst_ = first;
  }
  if (entry - tableFirst_ >= table_.size()) table_.resize(first + states_ - tableFirst_);
  return table_[entry - tableFirst_];
}

template <bool Exclusive>
bool BasicTimingManager<Exclusive>::IsKnown(uint64_t phoneme) {
  Lock table(tableMutex_);
  const StateRange* range = FindRange(phoneme * states_);
  return range != nullptr && range->begin != StateRange::kUnknown;
}

template <bool Exclusive>
bool BasicTimingManager<Exclusive>::GeneratePhonemeTimingInfo(uint64_t phoneme) {
  if (IsKnown(phoneme)) return true;
  if (phoneme > static_cast<uint64_t>(INT32_MAX) ||
      source_->Seek(static_cast<int32_t>(phoneme), FROM_BEGIN) != phoneme) {
    throw SynthesizerException("TimingManager::GeneratePhonemeTimingInfo() Failed to seek.");
  }
  if (source_->Read(1, boundaryView_) != 1) return false;
  const unsigned long long b0 = boundaries_[0];
  const unsigned long long bN = boundaries_[states_];
  for (uint64_t k = 0; k < states_; ++k) {
    if (boundaries_[k + 1] < boundaries_[k]) {
      throw SynthesizerException("TimingManager::GeneratePhonemeTimingInfo() State boundaries run backwards.");
    }
  }
  if (bN - b0 > std::numeric_limits<uint32_t>::max()) {
    throw SynthesizerException("TimingManager::GeneratePhonemeTimingInfo() Phoneme is too long.");
  }
  Lock store(storeMutex_);
  if (bN >= store_.GetSize()) store_.Resize(std::max<uint64_t>(bN, 2 * store_.GetSize()));
  if (const TimingInfo* at = store_.Find(b0); at != nullptr && at->IsValid()) return true;
  Lock table(tableMutex_);
  for (uint64_t k = 0; k < states_; ++k) {
    RangeAt(phoneme * states_ + k) =
        StateRange{static_cast<uint32_t>(boundaries_[k]), static_cast<uint32_t>(boundaries_[k + 1])};
    for (unsigned long long f = boundaries_[k]; f < boundaries_[k + 1]; ++f) {
      TimingInfo& record = *store_[f];
      record.phoneme = static_cast<uint16_t>(phoneme);
      record.state = static_cast<uint8_t>(k);
      record.frameInPhoneme = static_cast<uint32_t>(f - b0);
      record.frameInState = static_cast<uint32_t>(f - boundaries_[k]);
      record.phonemeFrames = static_cast<uint32_t>(bN - b0);
      record.states = static_cast<uint8_t>(states_);
      // The state length goes last: a reader without the lock that sees it
      // set sees the whole record.
      std::atomic_ref<uint32_t>(record.stateFrames)
          .store(static_cast<uint32_t>(boundaries_[k + 1] - boundaries_[k]), std::memory_order_release);
    }
  }
  if (bN > frontier_) {
    frontier_ = bN;
    ReleaseRecordsFarBehind(b0);
  }
  return true;
}

template <bool Exclusive>
void BasicTimingManager<Exclusive>::ReleaseRecordsFarBehind(uint64_t filled) {
  if (frontier_ <= kKeptFrames) return;
  constexpr uint64_t kBlock = StaticAddressVector<TimingInfo>::kBlockElements;
  // The phoneme just filled keeps its records, however long it is.
  const uint64_t keep = std::min(frontier_ - kKeptFrames, filled) / kBlock * kBlock;
  if (keep <= released_) return;
  released_ = keep;
  store_.ReleaseBefore(keep);
  // A phoneme that begins in a released block is worked out again when it
  // is next asked for. Rows run forwards, so the phonemes leave the front of
  // the table up to the first known one that begins after the released
  // blocks.
  while (!table_.empty() && (table_.front().begin == StateRange::kUnknown || table_.front().begin < keep)) {
    table_.erase(table_.begin(), table_.begin() + static_cast<std::ptrdiff_t>(states_));
    tableFirst_ += states_;
  }
  firstKeptPhoneme_ = tableFirst_ / states_;
}

template <bool Exclusive>
const ITimingInfoGetter::TimingInfo* BasicTimingManager<Exclusive>::FindRecord(uint64_t frame) {
  Lock store(storeMutex_);
  const TimingInfo* record = store_.Find(frame);
  return record != nullptr && record->IsValid() ? record : nullptr;
}

template <bool Exclusive>
const ITimingInfoGetter::TimingInfo* BasicTimingManager<Exclusive>::FindPublishedRecord(uint64_t frame) const {
  const TimingInfo* record = store_.Find(frame);
  if (record == nullptr) return nullptr;
  // Pairs with the release store of the state length when the record was filled.
  const uint32_t stateFrames =
      std::atomic_ref<uint32_t>(const_cast<uint32_t&>(record->stateFrames)).load(std::memory_order_acquire);
  return stateFrames != 0 && record->phonemeFrames != 0 ? record : nullptr;
}

template <bool Exclusive>
const ITimingInfoGetter::TimingInfo* BasicTimingManager<Exclusive>::GetTimingInfo(uint64_t frame) {
  const ILabel* label = source_->GetLabel();
  if (label == nullptr) throw SynthesizerException("TimingManager::GetTimingInfo() Label is nullptr.");
  // A frame beyond the store is not given a record slot here: only decided
  // phonemes grow the store, so asking far past the end allocates nothing.
  // Filled records do not change until the cache is released, so the first
  // look takes no lock: readers on several threads do not queue for records
  // that are already there.
  if (const TimingInfo* found = FindPublishedRecord(frame)) return found;
  Lock generation(generationMutex_);
  if (const TimingInfo* found = FindRecord(frame)) return found;
  const uint64_t phonemes = label->GetSize();
  if (phonemes > kMaxPhonemes) {
    throw SynthesizerException("TimingManager::GetTimingInfo() Label has more phonemes than the timing can index (65536).");
  }
  uint64_t c = 0;
  bool fromPrevious = false;
  if (frame > 0) {
    if (const TimingInfo* previous = FindRecord(frame - 1)) {
      c = previous->phoneme + 1ULL;
      fromPrevious = true;
    }
  }
  if (!fromPrevious) {
    if (phonemes == 0) return &empty_;
    c = FindWalkStart(*label, phonemes, frame);
    // A frame after the released records is not looked for from the start
    // of the text, which would work out every released phoneme again.
    if (frame >= released_) c = std::max<uint64_t>(c, firstKeptPhoneme_);
  }
  // Walk one phoneme at a time; once the walk has stepped back it does not
  // step forward again, so boundary rows with gaps cannot make it cycle.
  bool steppedBack = false;
  while (c < phonemes) {
    if (!GeneratePhonemeTimingInfo(c)) break;
    StateRange first;
    StateRange last;
    {
      Lock table(tableMutex_);
      const StateRange* firstRange = FindRange(c * states_);
      const StateRange* lastRange = FindRange(c * states_ + states_ - 1);
      if (firstRange == nullptr || lastRange == nullptr) break;
      first = *firstRange;
      last = *lastRange;
    }
    if (first.begin == StateRange::kUnknown) break;
    if (frame < first.begin) {
      if (c == 0) break;
      --c;
      steppedBack = true;
    } else if (frame < last.end) {
      if (const TimingInfo* found = FindRecord(frame)) return found;
      break;
    } else {
      if (steppedBack) break;
      ++c;
    }
  }
  return &empty_;
}

template <bool Exclusive>
int64_t BasicTimingManager<Exclusive>::GetPdfDuration(uint64_t phoneme, uint64_t state) {
  if (state >= states_) throw SynthesizerException("TimingManager::GetPdfDuration() PDF index is invalid.");
  {
    Lock generation(generationMutex_);
    if (!GeneratePhonemeTimingInfo(phoneme)) throw SynthesizerException("TimingManager::GetPdfDuration() Unknown error.");
  }
  Lock table(tableMutex_);
  const StateRange* range = FindRange(phoneme * states_ + state);
  if (range == nullptr || range->begin == StateRange::kUnknown) return -1;
  return static_cast<int64_t>(range->end - range->begin);
}

template class BasicTimingManager<false>;
template class BasicTimingManager<true>;

}  // namespace plloquen2::detail
