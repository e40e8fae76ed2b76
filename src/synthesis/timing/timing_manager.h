#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "synthesis/stages/cache_interfaces.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/timing/static_address_vector.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

namespace detail {

// Turns the rows of decided state boundaries (row p: the frame where phoneme
// p begins, then the end frame of each of its N states) into one timing
// record per frame, phoneme by phoneme on first demand.
template <bool Exclusive>
class BasicTimingManager : public ITimingGenerator, public IParameterCacheReleaser {
 public:
  BasicTimingManager(IRandomAccessParameter<unsigned long long>* source, uint64_t states, const char* className);

  // Records at least this many frames behind the furthest one filled are
  // let go (about three minutes at 5 ms frames): the stages read a window
  // around the synthesis, so a long text does not keep a record for every
  // frame it has spoken. A frame asked for again is worked out again.
  static constexpr uint64_t kKeptFrames = 4 * StaticAddressVector<TimingInfo>::kBlockElements;

  const ILabel* GetLabel() override { return source_->GetLabel(); }
  bool Open() override;
  void Close() override;
  const TimingInfo* GetTimingInfo(uint64_t frame) override;
  int64_t GetPdfDuration(uint64_t phoneme, uint64_t state) override;
  void ReleaseCache() override;

  // Test access: records the store holds, state ranges the table holds.
  uint64_t GetStoreSize() const { return store_.GetSize(); }
  uint64_t GetTableSize() const { return table_.size(); }

 protected:
  // With the generation mutex held (exclusive manager).
  bool GeneratePhonemeTimingInfo(uint64_t phoneme);

 private:
  // The frames of one state. Frame numbers take 32 bits: the record store
  // holds fewer frames than that, and a long text's table then takes 8
  // bytes a state.
  struct StateRange {
    static constexpr uint32_t kUnknown = ~uint32_t{0};
    uint32_t begin = kUnknown;
    uint32_t end = kUnknown;
  };
  static_assert(StaticAddressVector<TimingInfo>::kMaxElements < StateRange::kUnknown,
                "every frame of the record store has a 32-bit number");
  struct NoLock {
    explicit NoLock(std::mutex&) {}
  };
  using Lock = std::conditional_t<Exclusive, std::lock_guard<std::mutex>, NoLock>;

  bool IsKnown(uint64_t phoneme);
  const TimingInfo* FindRecord(uint64_t frame);
  // Without a lock: a record that was filled and published, else null.
  const TimingInfo* FindPublishedRecord(uint64_t frame) const;
  void CheckLabelSize(const ILabel* label) const;
  // With the store and table mutexes held, after the phoneme whose records
  // begin at filled: releases the records far behind the frontier and
  // forgets the phonemes that began there.
  void ReleaseRecordsFarBehind(uint64_t filled);
  // With the table mutex held: the range of a state entry, null when the
  // table holds none for it (the entry was never filled or was let go).
  const StateRange* FindRange(uint64_t entry) const;
  // With the table mutex held: the range of a state entry, the table grown
  // at either end to hold its phoneme.
  StateRange& RangeAt(uint64_t entry);

  IRandomAccessParameter<unsigned long long>* source_;
  std::mutex generationMutex_;
  uint64_t states_;
  std::vector<unsigned long long> boundaries_;
  VectorParameterWrapper<unsigned long long> boundaryView_;
  StaticAddressVector<TimingInfo> store_;
  std::mutex storeMutex_;
  // The state ranges from entry tableFirst_ (a phoneme's first) on: the
  // phonemes whose records were let go leave the front, so a long text's
  // table holds about the phonemes of the kept records.
  std::deque<StateRange> table_;
  uint64_t tableFirst_ = 0;
  std::mutex tableMutex_;
  // The end of the furthest phoneme filled, and where the kept records
  // begin (changed under the generation and store mutexes).
  uint64_t frontier_ = 0;
  uint64_t released_ = 0;
  // The first phoneme that begins at or after released_ (when one is known).
  uint64_t firstKeptPhoneme_ = 0;
  const char* className_;
  TimingInfo empty_;
  StopWatch stopWatch_;
};

extern template class BasicTimingManager<false>;
extern template class BasicTimingManager<true>;

}  // namespace detail

// The timing manager of pipelines pulled by one thread.
class TimingManager : public detail::BasicTimingManager<false> {
 public:
  TimingManager(IRandomAccessParameter<unsigned long long>* source, uint64_t states)
      : BasicTimingManager(source, states, "TimingManager") {}
};

// The timing manager of pipelines that prefetch on pool threads: reads of
// the boundary source are serialised by the generation mutex, records are
// filled under the store mutex and read through the returned pointers (a
// filled record does not change until ReleaseCache). A frame whose record is
// already filled is answered without any lock.
class ExclusiveTimingManager : public detail::BasicTimingManager<true> {
 public:
  ExclusiveTimingManager(IRandomAccessParameter<unsigned long long>* source, uint64_t states)
      : BasicTimingManager(source, states, "TimingManager") {}
};

}  // namespace plloquen2
