#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "foundation/task/thread.h"

namespace plloquen2 {

// A pool of worker threads over one stack of queued tasks: a worker always
// takes the most recently added task, runs it without the pool's lock and
// deletes it afterwards.
//
// A task that throws does not end the worker or the process: the worker
// hands the exception to the task's OnFailure and deletes the task as usual,
// so an owner waiting for its task can be told (see
// ClassFunctionTaskWithoutArgument).
//
// Initialize and Finalize belong to the owner and are not called
// concurrently with each other; AddTask and RemoveTask may be called from
// any thread, also from inside a running task.
class TaskManager {
 public:
  class ITask {
   public:
    virtual ~ITask() = default;
    virtual void SetId(uint64_t id) = 0;
    virtual uint64_t GetId() const = 0;
    virtual void Run() = 0;
    // Called on the worker thread in place of a normal end when Run threw;
    // the task is deleted afterwards. Does nothing unless overridden.
    virtual void OnFailure(std::exception_ptr /*error*/) noexcept {}
  };

  // Runs a member function of an object. The optional failure function is
  // called with the exception when the member function threw.
  template <typename T>
  class ClassFunctionTaskWithoutArgument : public ITask {
   public:
    using Function = void (T::*)();
    using FailureFunction = void (T::*)(std::exception_ptr);

    ClassFunctionTaskWithoutArgument(T* object, Function function, FailureFunction onFailure = nullptr)
        : object_(object), function_(function), onFailure_(onFailure) {}

    void SetId(uint64_t id) override { id_ = id; }
    uint64_t GetId() const override { return id_; }
    void Run() override { (object_->*function_)(); }
    void OnFailure(std::exception_ptr error) noexcept override {
      if (onFailure_) {
        try {
          (object_->*onFailure_)(error);
        } catch (...) {
          // A failing failure handler has no one left to tell.
        }
      }
    }

   private:
    T* object_;
    Function function_;
    FailureFunction onFailure_;
    uint64_t id_ = 0;
  };

  TaskManager() = default;
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;
  ~TaskManager() { Finalize(); }

  // Finalizes, then starts count workers. True when every worker started;
  // when one fails to start the pool is finalized again and the result is
  // false. With count 0 the pool does not run (AddTask returns 0), so callers
  // do their work themselves instead of queueing it where nothing runs it.
  bool Initialize(size_t count);

  // Clears the running flag, wakes every worker and joins them (a running
  // task is finished first), then deletes the tasks still queued without
  // running them.
  void Finalize();

  // Takes ownership of the task, gives it the next id (counting up from 1,
  // wrapping back to 1, never 0) through SetId, wakes one worker and returns
  // the id. When the pool is not running it returns 0 and does not take the
  // task (the caller deletes it). A null task throws std::invalid_argument.
  uint64_t AddTask(ITask* task);

  // Queues a ClassFunctionTaskWithoutArgument for object and function; 0 (the
  // task deleted again) when the pool is not running.
  template <typename T>
  uint64_t AddTask(T* object, void (T::*function)(), void (T::*onFailure)(std::exception_ptr) = nullptr) {
    if (function == nullptr) throw std::invalid_argument("TaskManager::AddTask() Function pointer is nullptr.");
    if (object == nullptr) throw std::invalid_argument("TaskManager::AddTask() Object pointer is nullptr.");
    auto task = std::make_unique<ClassFunctionTaskWithoutArgument<T>>(object, function, onFailure);
    const uint64_t id = AddTask(task.get());
    if (id != 0) task.release();
    return id;
  }

  // Deletes a task that is still queued and returns true; false for id 0 or
  // when no queued task has the id (it runs, has run or never existed).
  bool RemoveTask(uint64_t id);

  bool IsRunning() const;
  size_t GetThreadCount() const;
  size_t GetQueuedTaskCount() const;
  // Whether more tasks are queued than workers are free (not running a
  // task), so that some task waits for a worker.
  bool IsShortOfWorkers() const;
  // Whether some worker is free: a task queued now starts at once.
  bool HasIdleWorker() const;
  // Workers that are free and not about to take a task already queued.
  size_t GetIdleWorkerCount() const;

 private:
  static void WorkerEntry(void* manager);
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable condition_;
  std::vector<ITask*> tasks_;  // a stack: the back is the newest
  std::vector<std::unique_ptr<Thread>> threads_;
  bool running_ = false;
  uint64_t lastId_ = 0;
  size_t startedWorkers_ = 0;
  size_t busyWorkers_ = 0;  // workers running (or deleting) a task
};

}  // namespace plloquen2
