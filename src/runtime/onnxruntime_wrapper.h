#pragma once

// One onnxruntime session created from model bytes, run on caller-owned
// float buffers. Every input and output is a 32-bit float tensor with a fully
// fixed shape; models with symbolic or dynamic dimensions are refused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/onnxruntime_session.h"

namespace plloquen2 {

class OnnxRuntimeWrapper {
 public:
  // Models of this size or more are used in place: their bytes stay with
  // the wrapper for the session's lifetime.
  static constexpr size_t kInPlaceModelSize = 134217728;

  OnnxRuntimeWrapper();
  virtual ~OnnxRuntimeWrapper();
  OnnxRuntimeWrapper(const OnnxRuntimeWrapper&) = delete;
  OnnxRuntimeWrapper& operator=(const OnnxRuntimeWrapper&) = delete;

  // Sets onnxruntime up for the sessions to come, as the first session would:
  // its one-time environment (some tens of milliseconds) and the shared
  // arena. For a caller that starts it beside other work; the handle keeps
  // the environment. onnxruntime's failures throw; the sessions then meet
  // them again.
  static std::unique_ptr<ort::Environment> PrepareEnvironment();

  // Creates the session from the bytes (ONNX or ORT format), which the
  // wrapper takes. threadCount is the intra-op thread count (-1 lets
  // onnxruntime choose). False for missing or empty bytes, a thread count
  // below -1 (the wrapper stays as it was), or a model whose shapes are not
  // fully fixed; onnxruntime's own failures throw ort::OnnxRuntimeException.
  // Once the bytes are accepted, every failure leaves the wrapper empty.
  bool CreateSession(std::unique_ptr<unsigned char[]> bytes, size_t size, int threadCount, bool allowSpinning);
  // Sessions created afterwards allocate from the heap instead of an arena
  // (the process's shared one or one of their own): runs side by side on
  // several threads, of several sessions or of one, would otherwise wait for
  // each other on the arena's lock at every allocation, and the Scan loops
  // of a voice's networks allocate at every step.
  void UseHeapAllocator() { heapAllocator_ = true; }

  // Runs the session, under the given run options when there are some (the
  // caller keeps them). Each buffer must hold at least its tensor's element
  // count. False without a session; wrong buffer counts or a null buffer
  // throw std::invalid_argument.
  bool Run(const std::vector<const float*>& inputs, const std::vector<float*>& outputs,
           const ort::RunOptions* options = nullptr);

  // The shape of an input or output. False without a session; an index at
  // or beyond the count throws std::out_of_range, a null list
  // std::invalid_argument.
  bool GetInputDimensions(size_t index, std::vector<int64_t>* dimensions) const;
  bool GetOutputDimensions(size_t index, std::vector<int64_t>* dimensions) const;

  // Releases the session, its names and the model bytes.
  void Reset();

  bool HasSession() const { return session_ != nullptr; }
  size_t GetInputCount() const { return inputCount_; }
  size_t GetOutputCount() const { return outputCount_; }
  // Element counts of each input and output.
  const std::vector<int64_t>& GetInputSizes() const { return inputSizes_; }
  const std::vector<int64_t>& GetOutputSizes() const { return outputSizes_; }
  // True while the wrapper keeps the model bytes for onnxruntime.
  bool HoldsModelBytes() const { return modelBytes_ != nullptr; }

 private:
  bool ReadModelInfo();
  void CreateSessionFromBytes(size_t size, const ort::SessionOptions& options);

  ort::Environment environment_;
  ort::MemoryInfo memoryInfo_;
  std::unique_ptr<unsigned char[]> modelBytes_;
  std::unique_ptr<ort::Session> session_;
  size_t inputCount_ = 0;
  size_t outputCount_ = 0;
  std::vector<ort::AllocatedString> inputNames_;
  std::vector<ort::AllocatedString> outputNames_;
  std::vector<const char*> inputNameList_;
  std::vector<const char*> outputNameList_;
  std::vector<std::vector<int64_t>> inputShapes_;
  std::vector<std::vector<int64_t>> outputShapes_;
  std::vector<int64_t> inputSizes_;
  std::vector<int64_t> outputSizes_;
  bool heapAllocator_ = false;
};

}  // namespace plloquen2
