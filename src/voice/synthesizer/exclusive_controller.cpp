#include "voice/synthesizer/exclusive_controller.h"

#include "voice/synthesizer/exception_status.h"

namespace plloquen2 {

void ExclusiveController::SimpleNotifier::NotifyEnd(const StatusCode& status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

StatusCode ExclusiveController::SimpleNotifier::GetStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

size_t ExclusiveController::StopNotifier::Notify(std::vector<double>& samples) {
  // Once stopped, no further block reaches the caller's notifier: only a
  // block already being delivered when Stop came may still arrive.
  {
    std::lock_guard lock(mutex_);
    if (stopped_) {
      ended_ = true;
      return 0;
    }
  }
  const size_t wanted = target_ ? target_->NotifyWaveform(samples) : samples.size();
  std::lock_guard lock(mutex_);
  if (wanted == 0 || stopped_) {
    ended_ = true;
    return 0;
  }
  return wanted;
}

void ExclusiveController::StopNotifier::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
}

bool ExclusiveController::StopNotifier::HasEndedRun() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

ExclusiveController::ExclusiveController() {
  std::unique_lock lock(mutex_);
  thread_.Start(&ExclusiveController::Entry, this);
  condition_.wait(lock, [this] { return started_; });
}

ExclusiveController::~ExclusiveController() { Terminate(); }

void ExclusiveController::Entry(void* self) { static_cast<ExclusiveController*>(self)->Loop(); }

void ExclusiveController::Loop() {
  std::unique_lock lock(mutex_);
  started_ = true;
  condition_.notify_all();
  while (true) {
    condition_.wait(lock, [this] { return quit_ || (pending_ && !running_); });
    if (quit_ && !pending_) return;
    if (pending_ && !running_) {
      running_ = true;
      IPLProcess* process = pending_.get();
      lock.unlock();
      try {
        process->Run();
      } catch (...) {
        // A process reports its own failures; nothing may end the worker.
      }
      lock.lock();
      pending_.reset();
      running_ = false;
      condition_.notify_all();
    }
  }
}

bool ExclusiveController::IsBusy() {
  std::lock_guard lock(mutex_);
  return pending_ != nullptr;
}

StatusCode ExclusiveController::Stop() {
  try {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    return StatusCode::SUCCESS;
  } catch (...) {
    return StatusOfCurrentException();
  }
}

void ExclusiveController::WaitIdle(std::unique_lock<std::mutex>& lock) {
  while (pending_) {
    pending_->Stop();
    condition_.wait(lock);
  }
}

void ExclusiveController::Post(std::unique_ptr<IPLProcess> process) {
  if (!process) return;
  pending_ = std::move(process);
  condition_.notify_all();
}

void ExclusiveController::Terminate() {
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    quit_ = true;
    condition_.notify_all();
  }
  thread_.Join();
}

}  // namespace plloquen2
