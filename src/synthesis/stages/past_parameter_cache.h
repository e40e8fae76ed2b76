#pragma once

// A reader in front of a stage that keeps the frames it delivered last: up to
// `lookBack` frames before the end of the last read stay in pool vectors, so
// a reader that steps back a little is served without asking the upstream
// again. Reads past what is kept seek the upstream to the cache's own
// position and read from there. With a look-back of 0 nothing is kept and
// every read goes to the upstream.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_cache.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/parameter_vector_pool.h"
#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

template <typename T>
class PastParameterCache : public IRandomAccessParameter<T>, public IParameters<T>, public IParameterCacheReleaser {
 public:
  static constexpr uint64_t kVectorsPerBlock = 41;

  PastParameterCache(IRandomAccessParameter<T>& upstream, uint64_t dimension, uint64_t lookBack = 0)
      : upstream_(upstream), pool_(dimension, kVectorsPerBlock), lookBack_(lookBack) {}
  PastParameterCache(const PastParameterCache&) = delete;
  PastParameterCache& operator=(const PastParameterCache&) = delete;

  const ILabel* GetLabel() override { return upstream_.GetLabel(); }

  bool Open() override {
    ReleaseCache();
    slots_.clear();
    slotOffset_ = 0;
    position_ = 0;
    return upstream_.Open();
  }

  void Close() override {
    upstream_.Close();
    ReleaseCache();
    slots_.clear();
    position_ = 0;
    slotOffset_ = 0;
  }

  uint64_t Seek(int32_t offset, SeekBase base) override {
    position_ = ComputeSeekPosition(position_, offset, base);
    return position_;
  }
  uint64_t GetPosition() override { return position_; }

  uint64_t Read(uint64_t count, IParameters<T>& out) override {
    if (count == 0) return 0;
    const uint64_t dimension = pool_.GetDimension();
    if (out.GetDimension() != dimension) {
      throw SynthesizerException("PastParameterCache() Parameter vector length is not expected.");
    }
    const uint64_t a = position_;
    uint64_t served = 0;
    if (a >= begin_ && a + 1 < end_) {
      served = std::min(end_ - a, count);
      for (uint64_t f = 0; f < served; ++f)
        std::memcpy(out.GetVector(f), slots_[a + f - slotOffset_], dimension * sizeof(T));
      position_ += served;
    }
    if (served < count) {
      const uint64_t from = position_;
      if (upstream_.Seek(ParameterCacheBase<T>::ToSeekOffset(from), FROM_BEGIN) != from) {
        throw SynthesizerException("PastParameterCache::Read() Failed to seek. Seeked offset is not expected.");
      }
      ParameterAccessor<T> rest(out, served, 0, dimension);
      const uint64_t c = upstream_.Read(count - served, rest);
      position_ += c;
      served += c;
      if (c == 0) return served;
    }
    Keep(a, out);
    return served;
  }

  // ---- The kept frames, by absolute frame index ----
  using IParameters<T>::GetVector;
  T* GetVector(uint64_t index) override {
    if (index < slotOffset_ || index - slotOffset_ >= slots_.size()) return nullptr;
    return slots_[index - slotOffset_];
  }
  uint64_t GetDimension() const override { return pool_.GetDimension(); }

  void ReleaseCache() override {
    ReturnSlots(begin_, end_);
    begin_ = end_ = 0;
  }

  void AdjustParameterList(uint64_t a, uint64_t b) {
    detail::AdjustSlotList(slots_, slotOffset_, begin_, end_, a, b, "ParameterCache");
  }

  // Test access.
  uint64_t GetWindowBegin() const { return begin_; }
  uint64_t GetWindowEnd() const { return end_; }
  size_t GetBlockCount() const { return pool_.GetBlockCount(); }

 private:
  // Moves the kept window to the last lookBack frames before the position,
  // copying the frames of `out` (read from frame a on) into new slots.
  void Keep(uint64_t a, IParameters<T>& out) {
    const uint64_t b = position_;
    const uint64_t d = (a < begin_ || a > end_) ? a : begin_;
    const uint64_t i = d + lookBack_ < b ? b - lookBack_ : d;
    if (begin_ == i && end_ == b) return;
    if (!(begin_ < end_ && begin_ < b && i < end_)) {
      ReturnSlots(begin_, end_);
      begin_ = end_ = 0;
    } else {
      ReturnSlots(begin_, i);
      ReturnSlots(b, end_);
      begin_ = std::max(begin_, i);
      end_ = std::min(end_, b);
    }
    AdjustParameterList(i, b);
    const uint64_t dimension = pool_.GetDimension();
    for (uint64_t frame = i; frame < b; ++frame) {
      T*& slot = slots_[frame - slotOffset_];
      if (slot != nullptr) continue;
      slot = pool_.Acquire();
      std::memcpy(slot, out.GetVector(frame - a), dimension * sizeof(T));
    }
    begin_ = i;
    end_ = b;
  }

  // Gives the vectors of frames [from, to) back to the pool's free list.
  void ReturnSlots(uint64_t from, uint64_t to) {
    for (uint64_t frame = from; frame < to; ++frame) {
      if (frame < slotOffset_ || frame - slotOffset_ >= slots_.size()) continue;
      T*& slot = slots_[frame - slotOffset_];
      if (slot != nullptr) {
        pool_.Return(slot);
        slot = nullptr;
      }
    }
  }

  IRandomAccessParameter<T>& upstream_;
  ParameterVectorPool<T> pool_;
  std::vector<T*> slots_;
  uint64_t slotOffset_ = 0;
  uint64_t lookBack_;
  uint64_t position_ = 0;
  uint64_t begin_ = 0;
  uint64_t end_ = 0;
  StopWatch stopWatch_;
};

}  // namespace plloquen2
