#pragma once

#include <cstddef>
#include <functional>

namespace plloquen2 {

// Long runs of independent per-item work (the label of every phoneme of a
// text, a model lookup per phoneme) split into consecutive ranges worked on
// side by side. Each item is worked on by the same code whichever thread
// takes it, so the results are those of one thread.

// The ranges to split count items into: one per minPerRange items, at most
// one per core and at most maxRanges, at least 1.
size_t CountParallelRanges(size_t count, size_t minPerRange, size_t maxRanges = 8);

// Runs work(range, first, end) for the ranges 0..ranges-1 of [0, count)
// (range r covers count*r/ranges .. count*(r+1)/ranges), each range on one
// thread, and returns when all are done. Range 0 runs on the calling
// thread; each other range on a worker thread of its own, or on the calling
// thread if it is done with range 0 before a worker has taken the range, so
// that a busy machine that runs the workers late leaves their ranges to the
// calling thread rather than keeping it waiting for them. The workers are
// kept for later calls (one more is started only when no kept one is free).
// An exception of a range is rethrown after every range has ended (that of
// the lowest range when several throw).
void RunParallelRanges(size_t count, size_t ranges, const std::function<void(size_t, size_t, size_t)>& work);

// Runs task(0) .. task(count-1), each on a worker thread of its own among
// those RunParallelRanges keeps (missing ones are started), and returns
// without waiting for them: long work that goes on beside the caller starts
// without the cost of starting threads. The task must not throw. Throws
// std::system_error, with nothing queued, when a missing worker cannot be
// started.
void StartOnKeptWorkers(size_t count, std::function<void(size_t)> task);

// Runs task(0) .. task(count-1), each on a kept worker thread of its own,
// while the calling thread waits, and rethrows the exception of the lowest
// one that threw once all have ended: for work that is better kept off the
// calling thread. Where not every worker can be started, the tasks run as
// the ranges of RunParallelRanges instead.
void RunOnKeptWorkers(size_t count, const std::function<void(size_t)>& task);

}  // namespace plloquen2
