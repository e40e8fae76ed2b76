#pragma once

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/background_cache_filler.h"
#include "synthesis/stages/cache_interfaces.h"
#include "synthesis/stages/parameter_vector_pool.h"

namespace plloquen2 {

// A cache with one pool vector per cached frame that only has to keep a
// window around the last request; with a task manager it fills missed frames
// in the background, 50 to 200 frames per task step.
template <typename T>
class ExclusivePartialParameterCache : public IParameterCache<T>, public IAsyncGenerator {
 public:
  // The work list seen as frames: frame i is list[i].
  class Parameters : public IParameters<T> {
   public:
    Parameters(T** list, uint64_t dimension) : list_(list), dimension_(dimension) {}
    using IParameters<T>::GetVector;
    T* GetVector(uint64_t index) override { return list_[index]; }
    uint64_t GetDimension() const override { return dimension_; }

   private:
    T** list_;
    uint64_t dimension_;
  };

  // fillAhead: the most frames one request lets the background run ahead; 0
  // is refused. keepBehind and keepAhead bound the kept window.
  ExclusivePartialParameterCache(IRandomAccessParameterReader<T>* upstream, uint64_t dimension, TaskManager* manager,
                                 uint64_t fillAhead = kUnlimitedFrames, uint64_t keepBehind = kUnlimitedFrames,
                                 uint64_t keepAhead = kUnlimitedFrames)
      : upstream_(upstream), dimension_(dimension), pool_(dimension), keepBehind_(keepBehind), keepAhead_(keepAhead),
        filler_(*this, manager, fillAhead) {
    if (upstream == nullptr) throw std::invalid_argument("ExclusivePartialParameterCache() Upstream is nullptr.");
    if (fillAhead == 0) throw std::invalid_argument("ExclusivePartialParameterCache() Fill-ahead limit must not be 0.");
  }
  ~ExclusivePartialParameterCache() override { Stop(); }

  uint64_t Cache(uint64_t a, uint64_t count) override {
    {
      std::lock_guard slot(slotMutex_);
      if (CountCachedLocked(a, count) == count) return count;
    }
    return FillRange(a, count, nullptr);
  }

  uint64_t FillRange(uint64_t a, uint64_t count, IParameters<T>* out) {
    std::lock_guard fill(fillMutex_);
    {
      std::lock_guard slot(slotMutex_);
      ReserveSlots(a, a + count);
    }
    uint64_t result = count;
    uint64_t frame = a;
    while (frame < a + count) {
      uint64_t runEnd;
      {
        std::lock_guard slot(slotMutex_);
        while (frame < a + count && SlotAt(frame) != nullptr) ++frame;
        runEnd = frame;
        while (runEnd < a + count && SlotAt(runEnd) == nullptr) ++runEnd;
      }
      if (frame >= runEnd) break;
      const uint64_t delivered = CacheParameters(frame, runEnd - frame);
      if (delivered < runEnd - frame) {
        result = frame + delivered - a;
        break;
      }
      frame = runEnd;
    }
    std::lock_guard slot(slotMutex_);
    if (out != nullptr) CopyCachedFrames(a, result, *out);
    const uint64_t oldBegin = keptBegin_;
    const uint64_t oldEnd = keptEnd_;
    keptBegin_ = a - std::min(a, keepBehind_);
    const uint64_t upper = a + result;
    keptEnd_ = keepAhead_ > kUnlimitedFrames - upper ? kUnlimitedFrames : upper + keepAhead_;
    if (oldBegin < keptBegin_) ReturnSlots(oldBegin, std::min(oldEnd, keptBegin_));
    if (oldEnd > keptEnd_) ReturnSlots(std::max(oldBegin, keptEnd_), oldEnd);
    DropEmptySlotsBefore(keptBegin_);
    return result;
  }

  uint64_t CacheParameters(uint64_t a, uint64_t count) {
    if (a > static_cast<uint64_t>(INT32_MAX) || upstream_->Seek(static_cast<int32_t>(a), FROM_BEGIN) != a) {
      throw SynthesizerException("ExclusivePartialParameterCache::CacheParameters() Failed to seek upper layer.");
    }
    SetWorkListSize(count);
    Parameters view(work_.data(), dimension_);
    uint64_t n = 0;
    try {
      n = std::min(upstream_->Read(count, view), count);
    } catch (...) {
      SetWorkListSize(0);
      throw;
    }
    SetWorkListSize(n);
    if (n > 0) {
      std::lock_guard slot(slotMutex_);
      for (uint64_t i = 0; i < n; ++i) {
        T*& target = SlotAt(a + i);
        if (target == nullptr) {
          target = work_[i];
          work_[i] = nullptr;
        }
      }
    }
    SetWorkListSize(0);
    work_.shrink_to_fit();
    return n;
  }

  // With the fill mutex held.
  void SetWorkListSize(uint64_t n) {
    while (work_.size() < n) work_.push_back(pool_.Acquire());
    for (uint64_t i = n; i < work_.size(); ++i) {
      if (work_[i] != nullptr) pool_.Return(work_[i]);
    }
    work_.resize(n);
  }

  uint64_t Get(uint64_t a, uint64_t count, IParameters<T>& out, bool fill) override {
    filler_.TakeError();
    if (count == 0) return 0;
    uint64_t cached;
    {
      std::lock_guard slot(slotMutex_);
      cached = CountCachedLocked(a, count);
      if (cached == count || !fill) CopyCachedFrames(a, cached, out);
    }
    if (cached == count) return count;
    if (fill) return FillRange(a, count, &out);
    filler_.Request(a + cached, count - cached);
    return cached;
  }

  // Queues the background filling of the frames of [a, a + count) from the
  // first one not cached on, as a read without fill that missed them would
  // (nothing without a task manager).
  void Request(uint64_t a, uint64_t count) {
    uint64_t cached;
    {
      std::lock_guard slot(slotMutex_);
      cached = CountCachedLocked(a, count);
    }
    if (cached < count) filler_.Request(a + cached, count - cached);
  }

  // One background step, as the filler's tasks run it.
  void RunCacheTask() { filler_.RunCacheTask(); }

  void Stop() override { filler_.Stop(); }
  void Cancel() override { filler_.Cancel(); }

  void ReleaseCache() override {
    Stop();
    std::lock_guard fill(fillMutex_);
    std::lock_guard slot(slotMutex_);
    for (T*& vector : slots_) {
      if (vector != nullptr) pool_.Return(vector);
      vector = nullptr;
    }
    std::vector<T*>().swap(slots_);
    slotBase_ = 0;
    keptBegin_ = keptEnd_ = 0;
    SetWorkListSize(0);
    std::vector<T*>().swap(work_);
    pool_.Clear();
  }

  // With the slot mutex held: the slots of [from, to) that exist back to
  // the pool.
  void ReturnSlots(uint64_t from, uint64_t to) {
    from = std::max(from, slotBase_);
    to = std::min<uint64_t>(to, slotBase_ + slots_.size());
    for (uint64_t frame = from; frame < to; ++frame) {
      T*& slot = SlotAt(frame);
      if (slot != nullptr) {
        pool_.Return(slot);
        slot = nullptr;
      }
    }
  }

  // With the slot mutex held.
  void CopyCachedFrames(uint64_t a, uint64_t count, IParameters<T>& out) {
    const uint64_t width = std::min(out.GetDimension(), dimension_);
    for (uint64_t i = 0; i < count; ++i) std::memcpy(out.GetVector(i), SlotAt(a + i), width * sizeof(T));
  }

  const T* GetCachedParameterVector(uint64_t) override {
    throw SynthesizerException("ExclusivePartialParameterCache::GetCachedParameterVector() This function is not thread safe. Dont call!");
  }
  uint64_t GetDimension() override { return dimension_; }
  // Test access: the length of the slot list.
  uint64_t GetSlotListSize() {
    std::lock_guard slot(slotMutex_);
    return slots_.size();
  }

 private:
  uint64_t CountCachedLocked(uint64_t a, uint64_t count) const {
    if (a < slotBase_) return 0;
    uint64_t frame = a;
    const uint64_t end = std::min<uint64_t>(a + count, slotBase_ + slots_.size());
    while (frame < end && slots_[frame - slotBase_] != nullptr) ++frame;
    return frame - a;
  }

  // The slot list covers the frames [slotBase_, slotBase_ + size): frames
  // before the kept window leave it, so it holds the window, not the text.
  T*& SlotAt(uint64_t frame) { return slots_[frame - slotBase_]; }

  // With both mutexes held: slots for every frame of [a, end).
  void ReserveSlots(uint64_t a, uint64_t end) {
    if (slots_.empty()) slotBase_ = a;
    if (a < slotBase_) {
      slots_.insert(slots_.begin(), slotBase_ - a, nullptr);
      slotBase_ = a;
    }
    if (slotBase_ + slots_.size() < end) {
      slots_.resize(std::max<uint64_t>(end - slotBase_, 2 * slots_.size()), nullptr);
    }
  }

  // With both mutexes held: the empty slots in front of frame leave the list
  // once they are half of it (so the move is paid once per list length).
  void DropEmptySlotsBefore(uint64_t frame) {
    if (frame <= slotBase_) return;
    uint64_t empty = 0;
    const uint64_t limit = std::min<uint64_t>(frame - slotBase_, slots_.size());
    if (2 * limit < slots_.size()) return;
    while (empty < limit && slots_[empty] == nullptr) ++empty;
    if (2 * empty < slots_.size()) return;
    slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(empty));
    slotBase_ += empty;
  }

  IRandomAccessParameterReader<T>* upstream_;
  uint64_t dimension_;
  std::vector<T*> slots_;
  uint64_t slotBase_ = 0;
  ParameterVectorPool<T> pool_;
  uint64_t keepBehind_;
  uint64_t keepAhead_;
  uint64_t keptBegin_ = 0;
  uint64_t keptEnd_ = 0;
  std::mutex slotMutex_;
  std::vector<T*> work_;
  std::mutex fillMutex_;
  BackgroundCacheFiller<T> filler_;
};

}  // namespace plloquen2
