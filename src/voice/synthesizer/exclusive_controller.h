#pragma once

// One engine worker thread that runs at most one process at a time. Requests
// lock the controller's mutex and first stop a running process and wait
// until the worker has finished and destroyed it (WaitIdle), so no request
// ever touches the synthesizer while a synthesis runs on the worker.
//
// Lock order: the controller's mutex, then a process's stop-flag mutex.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "foundation/notifier/synthesis_notifier.h"
#include "foundation/status/status_code.h"
#include "foundation/task/thread.h"
#include "voice/synthesizer/synthesizer_entity.h"

namespace plloquen2 {

class ExclusiveController {
 public:
  // A unit of work for the worker.
  class IPLProcess {
   public:
    virtual ~IPLProcess() = default;
    virtual void Run() = 0;
    // Asks a running (or not yet started) Run to end at its next block.
    virtual void Stop() = 0;
  };

  // Keeps the status of the last NotifyEnd (initially 0).
  class SimpleNotifier : public ISynthesisBeginEndNotifier {
   public:
    void NotifyBegin(int /*samplingFrequency*/) override {}
    void NotifyEnd(const StatusCode& status) override;
    StatusCode GetStatus() const;

   private:
    mutable std::mutex mutex_;
    StatusCode status_;
  };

  // Passes each block to its target and ends the run when the target wants
  // no more or Stop was called.
  class StopNotifier : public SynthesizerEntity::INotifier {
   public:
    explicit StopNotifier(ISynthesisNotifier* target) : target_(target) {}
    size_t Notify(std::vector<double>& samples) override;
    void Stop();
    // True once Notify has answered 0 (the run was ended by a sink or by Stop).
    bool HasEndedRun() const;

   private:
    ISynthesisNotifier* target_;
    mutable std::mutex mutex_;
    bool stopped_ = false;
    bool ended_ = false;
  };

  // Starts the worker and returns once it runs.
  ExclusiveController();
  virtual ~ExclusiveController();
  ExclusiveController(const ExclusiveController&) = delete;
  ExclusiveController& operator=(const ExclusiveController&) = delete;

  // True while a process is pending or running.
  virtual bool IsBusy();
  // Stops a running process and waits for it; 0.
  virtual StatusCode Stop();

 protected:
  // Caller holds the lock: stops a pending process and waits until it is gone.
  void WaitIdle(std::unique_lock<std::mutex>& lock);
  // Caller holds the lock: true while a process is pending or running.
  bool HasPending() const { return pending_ != nullptr; }
  // Caller holds the lock and nothing is pending; null is ignored.
  void Post(std::unique_ptr<IPLProcess> process);
  // Stops the pending process, ends the worker and joins it. Every
  // destructor of the chain calls it first.
  void Terminate();

  std::mutex mutex_;

 private:
  static void Entry(void* self);
  void Loop();

  std::condition_variable condition_;
  Thread thread_;
  std::unique_ptr<IPLProcess> pending_;
  bool running_ = false;
  bool started_ = false;
  bool quit_ = false;
};

}  // namespace plloquen2
