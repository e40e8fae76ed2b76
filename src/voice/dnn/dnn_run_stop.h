#pragma once

// Ends the network runs of one pipeline early. While the stop is set, every
// run given it ends as soon as its back end can: an onnxruntime run at its
// next kernel, any run before it starts. A run ended so throws
// CancelledException, which background tasks take as cancelled work rather
// than as a failure. The owner sets the stop only while nothing waits for
// the runs' results (their frames are about to be dropped), waits for the
// runs to end and then resumes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "runtime/onnxruntime_session.h"

namespace plloquen2 {

class DnnRunStop {
 public:
  DnnRunStop() = default;
  DnnRunStop(const DnnRunStop&) = delete;
  DnnRunStop& operator=(const DnnRunStop&) = delete;

  // Runs in progress end at their next step; runs that start end at once.
  void Stop();
  // Runs from now on run to their end.
  void Resume();
  bool IsStopped() const { return stopped_.load(std::memory_order_acquire); }
  // Throws CancelledException "<operation> Stopped." while the stop is set,
  // counting the run as stopped.
  void ThrowIfStopped(const char* operation);
  // Runs ended by the stop so far.
  uint64_t GetStoppedRunCount() const { return stoppedRuns_.load(std::memory_order_relaxed); }
  // The onnxruntime options the runs given this stop run under (created on
  // first use, so that a pipeline whose networks run elsewhere never touches
  // onnxruntime).
  const ort::RunOptions& GetOnnxRuntimeOptions();

  // Sets the stop for as long as it lives.
  class Scope {
   public:
    explicit Scope(DnnRunStop& stop) : stop_(stop) { stop_.Stop(); }
    ~Scope() { stop_.Resume(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    DnnRunStop& stop_;
  };

 private:
  std::mutex mutex_;
  std::unique_ptr<ort::RunOptions> options_;
  std::atomic<bool> stopped_{false};
  std::atomic<uint64_t> stoppedRuns_{0};
};

}  // namespace plloquen2
