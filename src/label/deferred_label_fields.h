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
// consecutive ranges, each written in order on a thread of its own, and a
// reader of an entry waits until its range has passed it. The ranges are
// those of an even split of all count entries (cut to first..end-1), the
// split a reader of every entry on as many threads makes, so that such a
// reader's ranges start where the fill's do and follow them. The ranges run
// on kept worker threads (see StartOnKeptWorkers), so that a new label does
// not wait for threads to start. What the writing reads is held by the fill
// and let go on its threads once they are done.
class DeferredLabelFields {
 public:
  // Writes the fields of one entry; range is the range that writes it (each
  // range is written by one thread, so it may use a writer of its own).
  using WriteEntry = std::function<void(size_t range, size_t index)>;

  // The ranges a long label's fields are written in at most. A reader of
  // every entry right behind the writing (the duration lookups of a whole
  // text) splits its reads into as many, so that each of its ranges follows
  // one of the fill's.
  static constexpr size_t kMaxRanges = 12;

  // Starts the ranges. Throws std::system_error when not every range can get
  // a thread (none is started then, and nothing is held).
  DeferredLabelFields(size_t count, size_t first, size_t end, size_t ranges, WriteEntry write,
                      std::shared_ptr<const void> held);
  DeferredLabelFields(const DeferredLabelFields&) = delete;
  DeferredLabelFields& operator=(const DeferredLabelFields&) = delete;
  // Stops the writing at the next entry and waits for every range to end.
  ~DeferredLabelFields();

  // Returns once the fields of entry index are written (at once for an entry
  // outside first..end-1). Rethrows the exception that stopped the writing
  // of the entry's range before it.
  void WaitFor(size_t index) const;
  void WaitForAll() const;
  // Ends the writing at the next entry of every range, without waiting; the
  // entries not written keep empty fields, and waiting for them no longer
  // blocks.
  void Cancel();

 private:
  struct Range {
    size_t first = 0;
    size_t end = 0;
    // Entries of the range written so far, counted from first.
    std::atomic<uint32_t> written{0};
    // An exception that stopped the range at entry first + stoppedAt: both
    // are set before stopped, and read only once it is.
    std::exception_ptr failure;
    uint32_t stoppedAt = 0;
    std::atomic<bool> stopped{false};
  };

  // The ranges that have not ended yet, and whether the last one has ended
  // and let go of the data; shared with the ranges, so that the last may
  // say so after the fill has gone.
  struct Running {
    std::mutex mutex;
    std::condition_variable endedChanged;
    size_t ranges = 0;
    bool ended = false;
  };

  void Run(size_t range);
  void Wait(const Range& range, size_t index) const;

  size_t count_;
  size_t first_;
  size_t end_;
  WriteEntry write_;
  std::vector<Range> ranges_;
  std::atomic<bool> cancelled_{false};
  std::shared_ptr<Running> running_;
};

}  // namespace plloquen2
