#include "label/deferred_label_fields.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/task/parallel_ranges.h"

namespace plloquen2 {

DeferredLabelFields::DeferredLabelFields(size_t count, size_t first, size_t end, size_t ranges, WriteEntry write,
                                         std::shared_ptr<const void> held)
    : count_(std::max(count, end)),
      first_(first),
      end_(std::max(first, end)),
      write_(std::move(write)),
      ranges_(std::max<size_t>(1, ranges)) {
  const size_t n = ranges_.size();
  size_t mostChunks = 0;
  for (size_t r = 0; r < n; ++r) {
    Range& range = ranges_[r];
    range.first = std::clamp(count_ * r / n, first_, end_);
    range.end = std::clamp(count_ * (r + 1) / n, first_, end_);
    range.chunks = (range.end - range.first + kEntriesPerChunk - 1) / kEntriesPerChunk;
    range.ended = std::make_unique<std::atomic<uint8_t>[]>(range.chunks);
    mostChunks = std::max(mostChunks, range.chunks);
  }
  takes_ = mostChunks * n;
  running_ = std::make_shared<Running>();
  running_->threads = n;
  // The threads hold the data until the last of them ends, which lets go of
  // it before it says the fill has ended; the constructor keeps none.
  StartOnKeptWorkers(n, [this, running = running_, held = std::move(held)](size_t worker) mutable {
    Run(worker);
    std::shared_ptr<Running> keep = running;
    {
      std::lock_guard lock(keep->mutex);
      if (--keep->threads != 0) return;
    }
    held.reset();
    {
      std::lock_guard lock(keep->mutex);
      keep->ended = true;
    }
    keep->endedChanged.notify_all();
  });
}

DeferredLabelFields::~DeferredLabelFields() {
  Cancel();
  std::unique_lock lock(running_->mutex);
  running_->endedChanged.wait(lock, [&] { return running_->ended; });
}

void DeferredLabelFields::Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

void DeferredLabelFields::Run(size_t worker) {
  const size_t n = ranges_.size();
  // Once cancelled, the chunks left are only marked ended, so that their
  // waiters go.
  for (size_t take = nextTake_.fetch_add(1, std::memory_order_relaxed); take < takes_;
       take = nextTake_.fetch_add(1, std::memory_order_relaxed)) {
    Range& range = ranges_[take % n];
    const size_t chunk = take / n;
    if (chunk >= range.chunks) continue;
    WriteChunk(worker, range, chunk);
    EndChunk(range, chunk);
  }
}

void DeferredLabelFields::WriteChunk(size_t worker, Range& range, size_t chunk) {
  const size_t size = range.end - range.first;
  const size_t from = chunk * kEntriesPerChunk;
  const size_t to = std::min(size, from + kEntriesPerChunk);
  for (size_t offset = from; offset < to; ++offset) {
    // An entry past a failure of its range is never read.
    if (cancelled_.load(std::memory_order_relaxed) || offset >= range.stoppedAt.load()) return;
    try {
      write_(worker, range.first + offset);
    } catch (...) {
      std::lock_guard lock(range.failureMutex);
      if (offset < range.stoppedAt.load()) {
        range.failure = std::current_exception();
        range.stoppedAt.store(static_cast<uint32_t>(offset));
      }
      return;
    }
  }
}

void DeferredLabelFields::EndChunk(Range& range, size_t chunk) {
  // Sequentially consistent throughout: a thread that ends a chunk and one
  // that finds the chunk before it not ended yet must not both miss the
  // other's change, or the written entries would stop short of both.
  range.ended[chunk].store(1);
  const uint32_t size = static_cast<uint32_t>(range.end - range.first);
  bool moved = false;
  uint32_t written = range.written.load();
  while (written < size && range.ended[written / kEntriesPerChunk].load() != 0) {
    const uint32_t next = std::min(size, (written / kEntriesPerChunk + 1) * kEntriesPerChunk);
    if (range.written.compare_exchange_weak(written, next)) {
      written = next;
      moved = true;
    }
  }
  if (moved) range.written.notify_all();
}

void DeferredLabelFields::Wait(const Range& range, size_t index) const {
  const uint32_t offset = static_cast<uint32_t>(index - range.first);
  for (uint32_t written = range.written.load(); written <= offset; written = range.written.load()) {
    range.written.wait(written);
  }
  // Every chunk up to the entry has ended, so a failure at or before it is
  // recorded.
  if (offset < range.stoppedAt.load()) return;
  std::exception_ptr failure;
  {
    std::lock_guard lock(range.failureMutex);
    failure = range.failure;
  }
  std::rethrow_exception(failure);
}

void DeferredLabelFields::WaitFor(size_t index) const {
  if (index < first_ || index >= end_) return;
  // The ranges split the entries as the constructor did: find the one that
  // holds index.
  const size_t n = ranges_.size();
  size_t r = std::min(n - 1, index * n / count_);
  while (r > 0 && index < ranges_[r].first) --r;
  while (r + 1 < n && index >= ranges_[r].end) ++r;
  Wait(ranges_[r], index);
}

void DeferredLabelFields::WaitForAll() const {
  for (const Range& range : ranges_) {
    if (range.end > range.first) Wait(range, range.end - 1);
  }
}

}  // namespace plloquen2
