#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>

#include "foundation/status/exceptions.h"
#include "foundation/task/task_manager.h"

namespace plloquen2 {

// The task bookkeeping of an object that fills itself on the task pool: the
// id of its queued or running task (0 = none), the condition variable that
// every task end signals, and the failure of a task, kept for the reading
// thread.
//
// Every task object counts itself as in flight from the moment it is queued
// until it is deleted, whether it ran, was removed from the queue or was
// dropped by a finalizing pool, so Stop never waits for a task that will
// never run. A task that throws ends quietly: the error is stored, the task
// id cleared and the waiters woken; TakeError raises it again on the reading
// thread. A task that ends with CancelledException (its work was given up)
// ends the same way but stores nothing: it is no failure.
class BackgroundTaskControl {
 public:
  explicit BackgroundTaskControl(TaskManager* manager) : manager_(manager) {}
  BackgroundTaskControl(const BackgroundTaskControl&) = delete;
  BackgroundTaskControl& operator=(const BackgroundTaskControl&) = delete;

  std::mutex& GetMutex() { return mutex_; }
  TaskManager* GetManager() const { return manager_; }

  // With the mutex held.
  uint64_t GetTaskId() const { return taskId_; }
  void ClearTaskId() { taskId_ = 0; }
  void NotifyAll() { condition_.notify_all(); }
  // With the mutex held: whether a task of this object is running on a pool
  // thread (it may be one whose id was already cleared and that is ending).
  bool IsRunning() const { return running_ > 0; }
  // With the mutex held through lock: waits for the next signal (a task step
  // or a task ended).
  void Wait(std::unique_lock<std::mutex>& lock) { condition_.wait(lock); }
  // With the mutex held through lock: waits for the next signal or for the
  // given time, whichever comes first.
  template <typename Duration>
  void WaitFor(std::unique_lock<std::mutex>& lock, Duration duration) {
    condition_.wait_for(lock, duration);
  }
  // Whether some task of the pool waits for a worker to become free.
  bool IsPoolShortOfWorkers() const { return manager_ != nullptr && manager_->IsShortOfWorkers(); }
  // With the mutex held: whether the held task is queued and a worker waits
  // for one, so that it starts at once.
  bool IsAboutToStart() const {
    return taskId_ != 0 && running_ == 0 && inFlight_ > 0 && manager_ != nullptr && manager_->HasIdleWorker();
  }

  // With the mutex held: queues object->function unless a task is held.
  // Returns the id held afterwards (0 when the pool does not run).
  template <typename T>
  uint64_t Schedule(T* object, void (T::*function)()) {
    if (taskId_ != 0 || manager_ == nullptr) return taskId_;
    return taskId_ = Queue(object, function);
  }
  // With the mutex held: queues a follow-up step of the running task and
  // makes it the held task (0 when the pool refused it).
  template <typename T>
  uint64_t Requeue(T* object, void (T::*function)()) {
    if (manager_ == nullptr) return taskId_ = 0;
    return taskId_ = Queue(object, function);
  }

  // With the mutex held through lock: cancels the held task and waits until
  // no task of this object is queued or running.
  void Stop(std::unique_lock<std::mutex>& lock) {
    while (taskId_ != 0 || inFlight_ > 0) {
      if (taskId_ != 0) {
        const uint64_t id = taskId_;
        taskId_ = 0;
        if (manager_ != nullptr) {
          lock.unlock();
          manager_->RemoveTask(id);  // a removed task is deleted, which counts it out
          lock.lock();
        }
        continue;
      }
      condition_.wait(lock);
    }
  }

  // With the mutex held through lock: cancels the held task without waiting
  // for a running one, which queues no follow-up step once its id is gone.
  void Cancel(std::unique_lock<std::mutex>& lock) {
    if (taskId_ == 0) return;
    const uint64_t id = taskId_;
    taskId_ = 0;
    if (manager_ == nullptr) return;
    lock.unlock();
    manager_->RemoveTask(id);
    lock.lock();
  }

  // Raises, once, the failure of a background task.
  void TakeError() {
    std::exception_ptr error;
    {
      std::lock_guard lock(mutex_);
      error.swap(error_);
    }
    if (error) std::rethrow_exception(error);
  }

 private:
  template <typename T>
  class Task : public TaskManager::ClassFunctionTaskWithoutArgument<T> {
   public:
    Task(BackgroundTaskControl* control, T* object, void (T::*function)())
        : TaskManager::ClassFunctionTaskWithoutArgument<T>(object, function), control_(control) {}
    ~Task() override {
      if (counted_) control_->TaskDeleted();
    }
    void Run() override {
      control_->TaskStarted();
      try {
        TaskManager::ClassFunctionTaskWithoutArgument<T>::Run();
      } catch (const CancelledException&) {
        control_->TaskFailed(nullptr);
      } catch (...) {
        control_->TaskFailed(std::current_exception());
      }
      control_->TaskFinished();
    }
    bool counted_ = true;

   private:
    BackgroundTaskControl* control_;
  };

  template <typename T>
  uint64_t Queue(T* object, void (T::*function)()) {
    auto* task = new Task<T>(this, object, function);
    ++inFlight_;  // counted before the pool can run and delete it
    const uint64_t id = manager_->AddTask(task);
    if (id == 0) {
      task->counted_ = false;
      --inFlight_;
      delete task;
    }
    return id;
  }

  void TaskStarted() {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  void TaskFinished() {
    std::lock_guard lock(mutex_);
    --running_;
    condition_.notify_all();
  }
  void TaskDeleted() {
    std::lock_guard lock(mutex_);
    --inFlight_;
    condition_.notify_all();
  }
  // A null error: the task was cancelled.
  void TaskFailed(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (!error_ && error) error_ = error;
    taskId_ = 0;
    condition_.notify_all();
  }

  TaskManager* manager_;
  std::mutex mutex_;
  std::condition_variable condition_;
  uint64_t taskId_ = 0;
  uint64_t inFlight_ = 0;
  uint64_t running_ = 0;
  std::exception_ptr error_;
};

}  // namespace plloquen2
