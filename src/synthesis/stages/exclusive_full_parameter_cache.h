#pragma once

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"
#include "synthesis/stages/background_cache_filler.h"
#include "synthesis/stages/cache_interfaces.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

// A cache in which every frame read stays until the cache is released, or,
// with a kept window, until a request lies more than keepBehind frames past
// it (whole blocks go back, with the marks of which of their frames are
// cached; a frame asked for again is read again from the upstream); with a
// task manager it fills the frames a reader missed in the background, 50 to
// 200 frames per task step.
template <typename T>
class ExclusiveFullParameterCache : public IParameterCache<T>, public IAsyncGenerator {
 public:
  // fillAhead: the most frames one request lets the background run ahead;
  // 0 would queue tasks that can never make progress and is refused.
  // keepBehind: the frames kept behind the newest request (all by default).
  ExclusiveFullParameterCache(IRandomAccessParameterReader<T>* upstream, uint64_t dimension, TaskManager* manager,
                              uint64_t fillAhead = kUnlimitedFrames, uint64_t keepBehind = kUnlimitedFrames)
      : upstream_(upstream), dimension_(dimension), keepBehind_(keepBehind), filler_(*this, manager, fillAhead) {
    if (upstream == nullptr) throw std::invalid_argument("ExclusiveFullParameterCache() Upstream is nullptr.");
    if (fillAhead == 0) throw std::invalid_argument("ExclusiveFullParameterCache() Fill-ahead limit must not be 0.");
  }
  ~ExclusiveFullParameterCache() override { Stop(); }

  uint64_t CountCachedFrames(uint64_t a, uint64_t count) {
    std::lock_guard data(dataMutex_);
    return CountCachedLocked(a, count);
  }

  uint64_t Cache(uint64_t a, uint64_t count) override {
    if (CountCachedFrames(a, count) == count) return count;
    std::lock_guard fill(fillMutex_);
    {
      std::lock_guard data(dataMutex_);
      DropBlocksBehind(a);
      if (blocks_.size() * kBlockFrames < a + count) blocks_.resize((a + count + kBlockFrames - 1) / kBlockFrames);
      for (uint64_t block = a / kBlockFrames; block * kBlockFrames < a + count; ++block) {
        if (blocks_[block]) continue;
        blocks_[block] = std::make_unique<Block>(kBlockFrames * dimension_);
        heldBegin_ = std::min(heldBegin_, block);
      }
    }
    // Only holders of the fill mutex change marks, so they can be read here.
    uint64_t frame = a;
    while (frame < a + count) {
      if (IsCached(frame)) {
        ++frame;
        continue;
      }
      uint64_t runEnd = frame;
      while (runEnd < a + count && !IsCached(runEnd)) ++runEnd;
      BlockView storage(*this);
      const uint64_t delivered = CacheParameters(frame, runEnd - frame, storage);
      if (delivered < runEnd - frame) return frame + delivered - a;
      frame = runEnd;
    }
    return count;
  }

  uint64_t CacheParameters(uint64_t start, uint64_t length, IParameters<T>& storage) {
    if (start > static_cast<uint64_t>(INT32_MAX) || upstream_->Seek(static_cast<int32_t>(start), FROM_BEGIN) != start) {
      throw SynthesizerException("FullParameterCache::CacheParameters() Failed to seek upper layer.");
    }
    ParameterAccessor<T> window(storage, start, 0, dimension_);
    const uint64_t n = std::min(upstream_->Read(length, window), length);
    std::lock_guard data(dataMutex_);
    for (uint64_t i = 0; i < n; ++i) MarkCached(start + i);
    return n;
  }

  uint64_t Get(uint64_t a, uint64_t count, IParameters<T>& out, bool fill) override {
    filler_.TakeError();
    if (count == 0) return 0;
    uint64_t n = 0;
    for (bool copied = false; !copied;) {
      if (fill) {
        n = Cache(a, count);
        if (n == 0) return 0;
      }
      std::lock_guard data(dataMutex_);
      // A request far ahead on another thread may have dropped the frames
      // since they were cached; a filling read caches them again.
      const uint64_t held = CountCachedLocked(a, fill ? n : count);
      if (fill && held < n) continue;
      n = held;
      const uint64_t width = std::min(out.GetDimension(), dimension_);
      // A long request (a whole text's durations) is copied in ranges side
      // by side: its output is mostly fresh memory, first touched here.
      RunParallelRanges(n, CountParallelRanges(n, kFramesCopiedPerThread), [&](size_t, size_t first, size_t end) {
        for (uint64_t i = first; i < end; ++i) std::memcpy(out.GetVector(i), FrameAt(a + i), width * sizeof(T));
      });
      copied = true;
    }
    if (n < count) filler_.Request(a + n, count - n);
    return n;
  }

  // One background step, as the filler's tasks run it.
  void RunCacheTask() { filler_.RunCacheTask(); }

  void Stop() override { filler_.Stop(); }
  void Cancel() override { filler_.Cancel(); }

  void ReleaseCache() override {
    Stop();
    std::lock_guard fill(fillMutex_);
    std::lock_guard data(dataMutex_);
    std::vector<std::unique_ptr<Block>>().swap(blocks_);
    heldBegin_ = 0;
  }

  const T* GetCachedParameterVector(uint64_t) override {
    throw SynthesizerException("ExclusiveFullParameterCache::GetCachedParameterVector() This function is not thread safe. Dont call!");
  }
  uint64_t GetDimension() override { return dimension_; }
  // Bytes held for frames (storage and marks), for memory checks.
  uint64_t GetStorageBytes() {
    std::lock_guard data(dataMutex_);
    uint64_t held = 0;
    for (const std::unique_ptr<Block>& block : blocks_) held += block ? 1 : 0;
    return held * (kBlockFrames * dimension_ * sizeof(T) + sizeof(Block));
  }

 private:
  // Frames are stored in blocks of a fixed size that never move: the store
  // grows by a block at a time, so it holds at most one block more than the
  // frames asked for, and growing copies nothing.
  static constexpr uint64_t kBlockFrames = 4096;
  // Frames one thread of a long copy copies at least.
  static constexpr size_t kFramesCopiedPerThread = 4096;

  // A block's frames and which of them are cached: a block that goes takes
  // its marks with it, so a long text's kept window holds no mark for the
  // frames behind it. A frame is read only once it is cached, after the
  // upstream has written it, so the frames are not zero-filled first.
  struct Block {
    explicit Block(uint64_t values) : frames(std::make_unique_for_overwrite<T[]>(values)) {}
    std::unique_ptr<T[]> frames;
    std::bitset<kBlockFrames> cached;
  };

  // The blocks seen as one run of frames, for the upstream to write into.
  class BlockView : public IParameters<T> {
   public:
    explicit BlockView(ExclusiveFullParameterCache& cache) : cache_(cache) {}
    using IParameters<T>::GetVector;
    T* GetVector(uint64_t index) override { return cache_.FrameAt(index); }
    uint64_t GetDimension() const override { return cache_.dimension_; }

   private:
    ExclusiveFullParameterCache& cache_;
  };

  T* FrameAt(uint64_t frame) {
    return blocks_[frame / kBlockFrames]->frames.get() + (frame % kBlockFrames) * dimension_;
  }
  bool IsCached(uint64_t frame) const {
    const uint64_t block = frame / kBlockFrames;
    return block < blocks_.size() && blocks_[block] && blocks_[block]->cached[frame % kBlockFrames];
  }
  // The frame's block is held.
  void MarkCached(uint64_t frame) { blocks_[frame / kBlockFrames]->cached[frame % kBlockFrames] = true; }

  // With both mutexes held: the blocks that end keepBehind frames or more
  // before frame go back, and their frames count as not cached.
  void DropBlocksBehind(uint64_t frame) {
    if (keepBehind_ == kUnlimitedFrames || frame <= keepBehind_) return;
    const uint64_t end = std::min<uint64_t>((frame - keepBehind_) / kBlockFrames, blocks_.size());
    for (uint64_t block = heldBegin_; block < end; ++block) blocks_[block].reset();
    heldBegin_ = std::max(heldBegin_, end);
  }

  uint64_t CountCachedLocked(uint64_t a, uint64_t count) const {
    uint64_t frame = a;
    while (frame < a + count && IsCached(frame)) ++frame;
    return frame - a;
  }

  IRandomAccessParameterReader<T>* upstream_;
  uint64_t dimension_;
  uint64_t keepBehind_;
  // No block before this one is held.
  uint64_t heldBegin_ = 0;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::mutex fillMutex_;
  std::mutex dataMutex_;
  BackgroundCacheFiller<T> filler_;
};

}  // namespace plloquen2
