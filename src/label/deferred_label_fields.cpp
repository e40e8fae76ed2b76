#include "label/deferred_label_fields.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/task/parallel_ranges.h"

namespace plloquen2 {

namespace {

// Waiters are woken after every so many entries of a range and at its end,
// not after each entry: a reader that runs just behind the writing (the
// duration lookups of a whole text) would otherwise be woken, and the writer
// make a system call, for every entry. A waiter is held back by fewer than
// this many entries.
constexpr uint32_t kEntriesPerWake = 32;

}  // namespace

DeferredLabelFields::DeferredLabelFields(size_t count, size_t first, size_t end, size_t ranges, WriteEntry write,
                                         std::shared_ptr<const void> held)
    : count_(std::max(count, end)),
      first_(first),
      end_(std::max(first, end)),
      write_(std::move(write)),
      ranges_(std::max<size_t>(1, ranges)) {
  const size_t n = ranges_.size();
  for (size_t r = 0; r < n; ++r) {
    ranges_[r].first = std::clamp(count_ * r / n, first_, end_);
    ranges_[r].end = std::clamp(count_ * (r + 1) / n, first_, end_);
  }
  running_ = std::make_shared<Running>();
  running_->ranges = n;
  // The ranges hold the data until the last of them ends, which lets go of
  // it before it says the fill has ended; the constructor keeps none.
  StartOnKeptWorkers(n, [this, running = running_, held = std::move(held)](size_t r) mutable {
    Run(r);
    std::shared_ptr<Running> keep = running;
    {
      std::lock_guard lock(keep->mutex);
      if (--keep->ranges != 0) return;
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

void DeferredLabelFields::Run(size_t index) {
  Range& range = ranges_[index];
  const uint32_t size = static_cast<uint32_t>(range.end - range.first);
  uint32_t done = 0;
  try {
    for (; done < size && !cancelled_.load(std::memory_order_relaxed); ++done) {
      write_(index, range.first + done);
      range.written.store(done + 1, std::memory_order_release);
      if ((done + 1) % kEntriesPerWake == 0) range.written.notify_all();
    }
  } catch (...) {
    range.failure = std::current_exception();
  }
  if (done == size) range.written.notify_all();
  // A range that stopped early lets its waiters go: they find the failure,
  // or (cancelled) nothing more will be written.
  if (done < size) {
    range.stoppedAt = done;
    range.stopped.store(true, std::memory_order_release);
    range.written.store(size, std::memory_order_release);
    range.written.notify_all();
  }
}

void DeferredLabelFields::Wait(const Range& range, size_t index) const {
  const uint32_t offset = static_cast<uint32_t>(index - range.first);
  for (uint32_t written = range.written.load(std::memory_order_acquire); written <= offset;
       written = range.written.load(std::memory_order_acquire)) {
    range.written.wait(written, std::memory_order_acquire);
  }
  // An entry written before the range stopped (or of a range that has not)
  // is good whatever came after it.
  if (!range.stopped.load(std::memory_order_acquire)) return;
  if (range.failure && offset >= range.stoppedAt) std::rethrow_exception(range.failure);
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
