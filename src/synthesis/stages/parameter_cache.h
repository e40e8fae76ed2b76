#pragma once

// The two windowed caches: one contiguous window [begin, end) of frames of
// the cached stage, one pool vector per frame. ParameterCache has no locks;
// ExclusiveParameterCache lets a pool thread fill it while the pipeline
// thread reads it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/cache_interfaces.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/parameter_vector_pool.h"

namespace plloquen2 {

// What the windowed caches share: the cached stage and the vector pool.
template <typename T>
class ParameterCacheBase {
 public:
  // Frames seen through a slot list: frame i is slot[offset + i].
  class Parameters : public IParameters<T> {
   public:
    Parameters(T** slots, uint64_t dimension, uint64_t offset) : slots_(slots), dimension_(dimension), offset_(offset) {}
    using IParameters<T>::GetVector;
    T* GetVector(uint64_t index) override { return slots_[offset_ + index]; }
    uint64_t GetDimension() const override { return dimension_; }

   private:
    T** slots_;
    uint64_t dimension_;
    uint64_t offset_;
  };

  ParameterCacheBase(IRandomAccessParameterReader<T>* upstream, uint64_t dimension)
      : upstream_(upstream), pool_(dimension) {
    if (upstream == nullptr) throw std::invalid_argument("ParameterCache::ParameterCache() Upstream is nullptr.");
  }

  // Reads the frames [start, end) into their slots, taking vectors from the
  // pool for empty slots; the slots of frames that did not come are emptied.
  uint64_t CacheTargetRange(std::vector<T*>& slots, uint64_t slotOffset, uint64_t start, uint64_t end) {
    if (start >= end) return 0;
    if (upstream_->Seek(ToSeekOffset(start), FROM_BEGIN) != start) {
      throw SynthesizerException("ParameterCache::CacheTargetRange() Failed to seek.");
    }
    for (uint64_t frame = start; frame < end; ++frame) {
      T*& slot = slots[frame - slotOffset];
      if (slot == nullptr) slot = pool_.Acquire();
    }
    Parameters view(slots.data(), pool_.GetDimension(), start - slotOffset);
    const uint64_t n = upstream_->Read(end - start, view);
    if (n < end - start) ReturnVectors(slots, slotOffset, start + n, end);
    return std::min(n, end - start);
  }

  void ReturnVectors(std::vector<T*>& slots, uint64_t slotOffset, uint64_t from, uint64_t to) {
    for (uint64_t frame = from; frame < to; ++frame) {
      if (frame < slotOffset || frame - slotOffset >= slots.size()) continue;
      T*& slot = slots[frame - slotOffset];
      if (slot != nullptr) {
        pool_.Return(slot);
        slot = nullptr;
      }
    }
  }

  // Seek offsets are signed 32-bit; a frame beyond them cannot be reached.
  static int32_t ToSeekOffset(uint64_t frame) {
    if (frame > static_cast<uint64_t>(INT32_MAX)) throw SynthesizerException("ParameterCache::Seek() Frame index is too large.");
    return static_cast<int32_t>(frame);
  }

  IRandomAccessParameterReader<T>* upstream_;
  ParameterVectorPool<T> pool_;
};

namespace detail {

// Makes a slot list (slot i holds frame offset + i) cover [a, b) while the
// kept window [begin, end) must lie inside it. The list is re-based only when
// it must start earlier or when a lies more than 256 frames past its start;
// otherwise it only grows at the end.
template <typename T>
void AdjustSlotList(std::vector<T*>& slots, uint64_t& slotOffset, uint64_t begin, uint64_t end, uint64_t a, uint64_t b,
                    const char* className) {
  if (a >= b) return;
  if (begin == end) {
    slotOffset = a;
    slots.assign(b - a, nullptr);
    return;
  }
  if (begin < a || end > b) {
    throw std::logic_error(std::string(className) + "::AdjustParameterList() Cache exists in range.");
  }
  if (a < slotOffset) {
    slots.resize(std::max(b - a, end - slotOffset), nullptr);
    for (uint64_t frame = end; frame-- > begin;) {
      T*& from = slots[frame - slotOffset];
      T* vector = from;
      from = nullptr;
      slots[frame - a] = vector;
    }
    slotOffset = a;
  } else if (a > slotOffset + 256) {
    slots.resize(std::max(b - a, end - slotOffset), nullptr);
    for (uint64_t frame = begin; frame < end; ++frame) {
      T*& from = slots[frame - slotOffset];
      T* vector = from;
      from = nullptr;
      slots[frame - a] = vector;
    }
    slotOffset = a;
  } else if (slots.size() < b - slotOffset) {
    slots.resize(b - slotOffset, nullptr);
  }
}

// The window algorithm of both windowed caches; Exclusive adds the fill and
// window mutexes (fill first, window second).
template <typename T, bool Exclusive>
class WindowedParameterCache : public IRangedParameterCache<T> {
 public:
  WindowedParameterCache(IRandomAccessParameterReader<T>* upstream, uint64_t dimension, const char* className)
      : base_(upstream, dimension), className_(className) {}
  WindowedParameterCache(const WindowedParameterCache&) = delete;
  WindowedParameterCache& operator=(const WindowedParameterCache&) = delete;

  uint64_t Cache(uint64_t a, uint64_t count) override {
    const uint64_t d = a + count;
    if constexpr (Exclusive) {
      std::lock_guard window(windowMutex_);
      if (a >= begin_ && d <= end_) return count;
    }
    FillLock fill(fillMutex_);
    const uint64_t oldBegin = begin_;
    const uint64_t oldEnd = end_;
    if (begin_ < end_ && oldBegin < d && a < oldEnd) {
      const uint64_t keepBegin = std::max(oldBegin, a);
      const uint64_t keepEnd = std::min(oldEnd, d);
      SetWindow(keepBegin, keepEnd);
      base_.ReturnVectors(slots_, slotOffset_, oldBegin, keepBegin);
      base_.ReturnVectors(slots_, slotOffset_, keepEnd, oldEnd);
    } else {
      SetWindow(0, 0);
      base_.ReturnVectors(slots_, slotOffset_, oldBegin, oldEnd);
    }
    {
      WindowLock window(windowMutex_);
      AdjustParameterList(a, d);
    }
    const uint64_t headStart = std::min(a, oldEnd);
    const uint64_t headEnd = std::min(d, oldBegin);
    if (headStart < headEnd) {
      const uint64_t n = base_.CacheTargetRange(slots_, slotOffset_, headStart, headEnd);
      if (n < headEnd - headStart) {
        const uint64_t currentEnd = end_;
        SetWindow(a, a + n);
        base_.ReturnVectors(slots_, slotOffset_, headEnd, currentEnd);
        return n;
      }
    }
    const uint64_t tailStart = std::max(oldEnd, a);
    const uint64_t tailEnd = std::max(oldBegin, d);
    if (tailStart < tailEnd) {
      const uint64_t n = base_.CacheTargetRange(slots_, slotOffset_, tailStart, tailEnd);
      if (n < tailEnd - tailStart) {
        SetWindow(a, tailStart + n);
        return tailStart + n - a;
      }
    }
    SetWindow(a, d);
    return count;
  }

  uint64_t Get(uint64_t a, uint64_t count, IParameters<T>& out, bool fill) override {
    if (count == 0) return 0;
    const uint64_t d = a + count;
    uint64_t b;
    uint64_t e;
    {
      WindowLock window(windowMutex_);
      b = begin_;
      e = end_;
      if (!fill && (a < b || a >= e)) return 0;
      const uint64_t copyBegin = std::max(a, b);
      const uint64_t copyEnd = std::min(d, e);
      const uint64_t width = std::min(out.GetDimension(), base_.pool_.GetDimension());
      for (uint64_t frame = copyBegin; frame < copyEnd; ++frame) {
        std::memcpy(out.GetVector(frame - a), slots_[frame - slotOffset_], width * sizeof(T));
      }
      if (!fill) return copyEnd - a;
      if (a >= b && d <= e) return count;
    }
    FillLock fillLock(fillMutex_);
    if (a < b) {
      const uint64_t headEnd = std::min(d, b);
      SeekUpstream(a);
      const uint64_t n = base_.upstream_->Read(headEnd - a, out);
      if (n < headEnd - a) return n;
    }
    if (e < d) {
      const uint64_t start = std::max(e, a);
      SeekUpstream(start);
      ParameterAccessor<T> tail(out, start - a, 0, out.GetDimension());
      const uint64_t n = base_.upstream_->Read(d - start, tail);
      if (n < d - start) return start - a + n;
    }
    return count;
  }

  const T* GetCachedParameterVector(uint64_t index) override {
    if constexpr (Exclusive) {
      (void)index;
      throw SynthesizerException("ExclusiveParameterCache::GetCachedParameterVector() This function is not thread safe. Dont call!");
    } else {
      if (index >= slotOffset_ && index - slotOffset_ < slots_.size()) return slots_[index - slotOffset_];
      return nullptr;
    }
  }

  uint64_t GetDimension() override { return base_.pool_.GetDimension(); }

  uint64_t GetBegin() override {
    WindowLock window(windowMutex_);
    return begin_;
  }
  uint64_t GetEnd() override {
    WindowLock window(windowMutex_);
    return end_;
  }

  void ReleaseCache() override {
    FillLock fill(fillMutex_);
    uint64_t oldBegin;
    uint64_t oldEnd;
    {
      WindowLock window(windowMutex_);
      oldBegin = begin_;
      oldEnd = end_;
      begin_ = end_ = 0;
    }
    base_.ReturnVectors(slots_, slotOffset_, oldBegin, oldEnd);
    {
      WindowLock window(windowMutex_);
      slots_.clear();
      slotOffset_ = 0;
    }
    base_.pool_.Clear();
  }

  // Makes the slot list cover [a, b); the cached window must lie inside it
  // (AdjustSlotList). Callers of the exclusive cache hold both mutexes.
  void AdjustParameterList(uint64_t a, uint64_t b) { AdjustSlotList(slots_, slotOffset_, begin_, end_, a, b, className_); }

  // Test access to the slot list.
  uint64_t GetSlotOffset() const { return slotOffset_; }
  size_t GetSlotCount() const { return slots_.size(); }

 protected:
  struct NoLock {
    explicit NoLock(std::mutex&) {}
  };
  using FillLock = std::conditional_t<Exclusive, std::lock_guard<std::mutex>, NoLock>;
  using WindowLock = std::conditional_t<Exclusive, std::lock_guard<std::mutex>, NoLock>;

  void SetWindow(uint64_t begin, uint64_t end) {
    WindowLock window(windowMutex_);
    begin_ = begin;
    end_ = end;
  }

  void SeekUpstream(uint64_t frame) {
    if (base_.upstream_->Seek(ParameterCacheBase<T>::ToSeekOffset(frame), FROM_BEGIN) != frame) {
      throw SynthesizerException(std::string(className_) + "::Get() Failed to seek.");
    }
  }

  ParameterCacheBase<T> base_;
  uint64_t begin_ = 0;
  uint64_t end_ = 0;
  std::vector<T*> slots_;
  uint64_t slotOffset_ = 0;
  const char* className_;
  std::mutex fillMutex_;
  std::mutex windowMutex_;
};

}  // namespace detail

// The lock-free windowed cache, for one thread.
template <typename T>
class ParameterCache : public detail::WindowedParameterCache<T, false> {
 public:
  ParameterCache(IRandomAccessParameterReader<T>* upstream, uint64_t dimension)
      : detail::WindowedParameterCache<T, false>(upstream, dimension, "ParameterCache") {}
};

// The windowed cache that a pool thread may fill while the pipeline thread
// reads it: fills and uncached reads are serialised by the fill mutex, window
// changes and cached copies by the short-held window mutex.
template <typename T>
class ExclusiveParameterCache : public detail::WindowedParameterCache<T, true> {
 public:
  ExclusiveParameterCache(IRandomAccessParameterReader<T>* upstream, uint64_t dimension)
      : detail::WindowedParameterCache<T, true>(upstream, dimension, "ExclusiveParameterCache") {}
};

}  // namespace plloquen2
