#pragma once

// A model-set block of a voice stream and its onnxruntime sessions: the
// block's settings, then one session per model. Model i of the block is
// session i of the set.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/status/status_code.h"
#include "foundation/stream/streamable.h"
#include "runtime/onnxruntime_wrapper.h"

namespace plloquen2 {

class OnnxRuntimeModelSet : public IStreamReadable {
 public:
  OnnxRuntimeModelSet() = default;
  ~OnnxRuntimeModelSet() override;
  OnnxRuntimeModelSet(const OnnxRuntimeModelSet&) = delete;
  OnnxRuntimeModelSet& operator=(const OnnxRuntimeModelSet&) = delete;

  // Replaces the set by the block read from the stream. A truncated model
  // throws StreamException "Failed to load ONNX model. Model payload is
  // truncated."; a model onnxruntime cannot use as a fixed-shape float
  // network throws StreamException "Failed to load ONNX model. ONNX model is
  // broken or ONNXRuntime support is disabled."; other onnxruntime failures
  // throw ort::OnnxRuntimeException. Models read before the failure stay in
  // the set until the next read or Clear.
  void FromStream(IInputStream& stream) override;

  // With background creation on, FromStream reads every model and leaves
  // its session to be created on a thread of its own, so the caller reads on
  // while onnxruntime works (several sets then create their sessions side by
  // side). WaitForSessions() ends those creations and throws the first
  // model's failure as FromStream would have; the accessors and Run wait
  // for them first.
  void CreateSessionsInBackground(bool on) { background_ = on; }
  void WaitForSessions();

  void Clear();
  size_t GetSize() const { return sessions_.size(); }
  const Configuration& GetSettings() const { return settings_; }

  // Sessions created by later reads let their intra-op threads spin.
  void EnableIntraOpSpinning() { spinning_ = true; }
  // Sessions created by later reads allocate from the heap
  // (OnnxRuntimeWrapper::UseHeapAllocator), for sets whose networks run side
  // by side.
  void UseHeapAllocators() { heapAllocators_ = true; }
  // Models read by later reads get a second session each, for runs made
  // beside a run of the first (see Run). Two runs of one session at once
  // slow each other down (by about a tenth of a run each on the voice's
  // networks); runs of two sessions do not. The second session is created
  // after the first, on the same creating thread, and nothing waits for it:
  // until it is there, runs beside take the first session.
  void CreateSecondSessions() { secondSessions_ = true; }

  bool GetNumInputDimensions(size_t modelIndex, size_t inputIndex, std::vector<int64_t>* dimensions) const;
  bool GetNumOutputDimensions(size_t modelIndex, size_t outputIndex, std::vector<int64_t>* dimensions) const;

  // Runs model modelIndex (under the given run options, when there are
  // some): status 0 on success, 6 when the model has no session. A run
  // beside another run of the model takes its second session when that is
  // ready (the outputs are the same whichever session runs).
  StatusCode Run(StatusCode& status, size_t modelIndex, const std::vector<const float*>& inputs,
                 const std::vector<float*>& outputs, const ort::RunOptions* options = nullptr, bool beside = false);

 private:
  // A session created in the background: its wrapper (null only when even
  // the environment failed) and what the creation threw.
  struct Created {
    std::unique_ptr<OnnxRuntimeWrapper> wrapper;
    std::exception_ptr error;
  };

  // Joins the creations still running and puts their wrappers in place;
  // the first failure goes to firstError when given. The const accessors
  // join too, hence the mutable members below.
  void ReadModels(IInputStream& stream, int threadCount);
  void JoinPending(std::exception_ptr* firstError) const;
  void Settle() const;
  // The second session of a model once it is created, else null.
  OnnxRuntimeWrapper* FindSecondSession(size_t modelIndex);
  // Waits for the creating threads (and so for the second sessions) and
  // drops the second sessions.
  void JoinCreations();

  Configuration settings_;
  bool spinning_ = false;
  bool heapAllocators_ = false;
  bool background_ = false;
  bool secondSessions_ = false;
  mutable std::vector<std::unique_ptr<OnnxRuntimeWrapper>> sessions_;
  // Creations still running, in model order: pending_[i] fills sessions_[i].
  mutable std::vector<std::future<Created>> pending_;
  // The creating threads, each ending once its model's sessions are made.
  std::vector<std::future<void>> creations_;
  // Second sessions, in model order: a valid pendingSeconds_[i] is still to
  // fill seconds_[i] (under secondMutex_).
  std::vector<std::unique_ptr<OnnxRuntimeWrapper>> seconds_;
  std::vector<std::future<std::unique_ptr<OnnxRuntimeWrapper>>> pendingSeconds_;
  std::mutex secondMutex_;
  mutable std::atomic<bool> hasPending_{false};
  mutable std::mutex pendingMutex_;
};

}  // namespace plloquen2
