#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plloquen2 {

// Writes the fields of a label's later entries on threads of their own while
// the label is already read: the entries first..end-1 are split into
// consecutive ranges, and a reader of an entry waits until every entry of
// its range up to it is written. The ranges are those of an even split of
// all count entries (cut to first..end-1), the split a reader of every entry
// on as many threads makes, so that such a reader's ranges start where the
// fill's do and follow them. Each range is written in chunks of a few
// entries, which the threads take from every range in turn: all ranges go
// on at the same pace, and a thread that starts late or is held up leaves
// no range behind (the others take its range's chunks). The threads are
// kept worker threads (see StartOnKeptWorkers), so that a new label does not
// wait for threads to start. What the writing reads is held by the fill and
// let go on its threads once they are done.
class DeferredLabelFields {
 public:
  // Writes the fields of one entry; worker is the thread that writes it (0
  // up to the ranges' count; each is one thread, so it may use a writer of
  // its own). A worker writes the entries of a chunk in order, one chunk
  // after the other.
  using WriteEntry = std::function<void(size_t worker, size_t index)>;

  // The ranges a long label's fields are written in at most. A reader of
  // every entry right behind the writing (the duration lookups of a whole
  // text) splits its reads into as many, so that each of its ranges follows
  // one of the fill's.
  static constexpr size_t kMaxRanges = 12;
  // Entries of a chunk: waiters are woken as chunks end, not after each
  // entry, so a reader right behind the writing is held back by fewer than
  // this many entries, and neither it nor the writer makes a system call
  // per entry.
  static constexpr uint32_t kEntriesPerChunk = 32;

  // Starts as many threads as ranges. Throws std::system_error when not
  // every one can be started (none is started then, and nothing is held).
  DeferredLabelFields(size_t count, size_t first, size_t end, size_t ranges, WriteEntry write,
                      std::shared_ptr<const void> held);
  DeferredLabelFields(const DeferredLabelFields&) = delete;
  DeferredLabelFields& operator=(const DeferredLabelFields&) = delete;
  // Stops the writing at the next entry and waits for every thread to end.
  ~DeferredLabelFields();

  // Returns once the fields of entry index and of the entries of its range
  // before it are written (at once for an entry outside first..end-1).
  // Rethrows the exception that stopped the writing of the entry's range at
  // or before it.
  void WaitFor(size_t index) const;
  void WaitForAll() const;
  // Ends the writing at the next entry of every thread, without waiting;
  // the entries not written keep empty fields, and waiting for them no
  // longer blocks.
  void Cancel();

 private:
  static constexpr uint32_t kNotStopped = UINT32_MAX;

  struct Range {
    size_t first = 0;
    size_t end = 0;
    size_t chunks = 0;
    // Per chunk: whether it has ended (written, or given up after a failure
    // or a cancel).
    std::unique_ptr<std::atomic<uint8_t>[]> ended;
    // Entries from first on whose chunks have all ended.
    std::atomic<uint32_t> written{0};
    // The first entry (from first) a failure left unwritten, kNotStopped
    // while none has; the exception of that entry under failureMutex. A
    // chunk's failure is recorded before the chunk ends.
    std::atomic<uint32_t> stoppedAt{kNotStopped};
    mutable std::mutex failureMutex;
    std::exception_ptr failure;
  };

  // The running threads, and whether the last one has ended and let go of
  // the data; shared with the threads, so that the last may say so after
  // the fill has gone.
  struct Running {
    std::mutex mutex;
    std::condition_variable endedChanged;
    size_t threads = 0;
    bool ended = false;
  };

  void Run(size_t worker);
  void WriteChunk(size_t worker, Range& range, size_t chunk);
  // Marks a chunk ended and moves its range's written entries on over every
  // chunk that has ended in a row.
  static void EndChunk(Range& range, size_t chunk);
  void Wait(const Range& range, size_t index) const;

  size_t count_;
  size_t first_;
  size_t end_;
  WriteEntry write_;
  std::vector<Range> ranges_;
  // Chunks are taken in turn from every range: take k is chunk k / ranges
  // of range k % ranges.
  std::atomic<size_t> nextTake_{0};
  size_t takes_ = 0;
  std::atomic<bool> cancelled_{false};
  std::shared_ptr<Running> running_;
};

}  // namespace plloquen2
