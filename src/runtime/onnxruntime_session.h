#pragma once

// Owning C++ handles over the onnxruntime C API (onnxruntime_api.h): every
// object is released exactly once, and every failing call becomes an
// OnnxRuntimeException carrying onnxruntime's message and error code.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/onnxruntime_api.h"

namespace plloquen2::ort {

// A failed onnxruntime call: what() is onnxruntime's own message.
class OnnxRuntimeException : public std::runtime_error {
 public:
  OnnxRuntimeException(OrtErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  OrtErrorCode GetCode() const { return code_; }

 private:
  OrtErrorCode code_;
};

// Releases a status and throws it; does nothing for null (success).
void ThrowOnError(OrtStatus* status);

// Releases a status without throwing; true when it was null (success).
bool SucceededAndRelease(OrtStatus* status);

// A move-only owner of one onnxruntime object, released through the table
// slot R.
template <typename T, typename R>
class Handle {
 public:
  Handle() = default;
  explicit Handle(T* object) : object_(object) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  ~Handle() { Reset(); }

  T* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset(T* object = nullptr) {
    if (object_ != nullptr) onnxruntime_api::Function<R>()(object_);
    object_ = object;
  }

 private:
  T* object_ = nullptr;
};

class MemoryInfo {
 public:
  // A description of CPU memory for the given allocator and memory type.
  MemoryInfo(OrtAllocatorType allocatorType, OrtMemType memType);
  // The allocator type that a description reports.
  static OrtAllocatorType GetAllocatorType(const OrtMemoryInfo* info);
  const OrtMemoryInfo* Get() const { return info_.Get(); }

 private:
  Handle<OrtMemoryInfo, onnxruntime_api::slots::ReleaseMemoryInfo> info_;
};

class ArenaConfig {
 public:
  ArenaConfig(size_t maxMemory, int extendStrategy, int initialChunkSizeBytes, int maxDeadBytesPerChunk);
  const OrtArenaCfg* Get() const { return config_.Get(); }

 private:
  Handle<OrtArenaCfg, onnxruntime_api::slots::ReleaseArenaCfg> config_;
};

class Environment {
 public:
  Environment(OrtLoggingLevel level, const char* logId);
  OrtEnv* Get() const { return env_.Get(); }
  // Registers a shared allocator in the environment; sessions use it when
  // their options hold "session.use_env_allocators" = "1".
  void RegisterAllocator(const MemoryInfo& info, const ArenaConfig& config);

 private:
  Handle<OrtEnv, onnxruntime_api::slots::ReleaseEnv> env_;
};

class SessionOptions {
 public:
  SessionOptions();
  void SetIntraOpNumThreads(int threadCount);
  void SetGraphOptimizationLevel(GraphOptimizationLevel level);
  void AddConfigEntry(const char* key, const char* value);
  void DisableMemPattern();
  void DisableCpuMemArena();
  const OrtSessionOptions* Get() const { return options_.Get(); }
  OrtSessionOptions* Get() { return options_.Get(); }

 private:
  Handle<OrtSessionOptions, onnxruntime_api::slots::ReleaseSessionOptions> options_;
};

class RunOptions {
 public:
  RunOptions();
  void AddConfigEntry(const char* key, const char* value);
  // Runs under these options, those in progress (at their next kernel) and
  // those that start, fail with an onnxruntime error until the flag is unset.
  // Either may be called while runs use the options.
  void SetTerminate();
  void UnsetTerminate();
  const OrtRunOptions* Get() const { return options_.Get(); }

 private:
  Handle<OrtRunOptions, onnxruntime_api::slots::ReleaseRunOptions> options_;
};

// A zero-terminated text allocated by an onnxruntime allocator and freed
// through it.
class AllocatedString {
 public:
  AllocatedString() = default;
  AllocatedString(OrtAllocator* allocator, char* text) : allocator_(allocator), text_(text) {}
  AllocatedString(const AllocatedString&) = delete;
  AllocatedString& operator=(const AllocatedString&) = delete;
  AllocatedString(AllocatedString&& other) noexcept
      : allocator_(std::exchange(other.allocator_, nullptr)), text_(std::exchange(other.text_, nullptr)) {}
  AllocatedString& operator=(AllocatedString&& other) noexcept;
  ~AllocatedString() { Free(); }

  const char* Get() const { return text_; }
  OrtAllocator* GetAllocator() const { return allocator_; }
  void Free();

 private:
  OrtAllocator* allocator_ = nullptr;
  char* text_ = nullptr;
};

// The process-wide default allocator of onnxruntime (never freed).
OrtAllocator* DefaultAllocator();

// A float tensor over caller memory; the memory must outlive the tensor.
class Tensor {
 public:
  Tensor(const MemoryInfo& info, float* data, size_t elementCount, std::span<const int64_t> shape);
  OrtValue* Get() const { return value_.Get(); }
  float* GetData() const;
  std::vector<int64_t> GetShape() const;

 private:
  Handle<OrtValue, onnxruntime_api::slots::ReleaseValue> value_;
};

class Session;

// An allocator created for one session.
class SessionAllocator {
 public:
  SessionAllocator(const Session& session, const MemoryInfo& info);
  // The allocator type of the allocator's own memory description.
  OrtAllocatorType GetAllocatorType() const;

 private:
  Handle<OrtAllocator, onnxruntime_api::slots::ReleaseAllocator> allocator_;
};

class Session {
 public:
  // A session from model bytes (ONNX or ORT format) held in memory.
  Session(const Environment& env, const void* modelData, size_t modelSize, const SessionOptions& options);
  OrtSession* Get() const { return session_.Get(); }

  size_t GetInputCount() const;
  size_t GetOutputCount() const;
  AllocatedString GetInputName(size_t index, OrtAllocator* allocator) const;
  AllocatedString GetOutputName(size_t index, OrtAllocator* allocator) const;
  // Declared dimensions; a symbolic or dynamic dimension reads as -1.
  std::vector<int64_t> GetInputShape(size_t index) const;
  std::vector<int64_t> GetOutputShape(size_t index) const;

  // Runs with the given tensors; outputs are written into the tensors'
  // memory. runOptions may be null.
  void Run(const RunOptions* runOptions, std::span<const char* const> inputNames, std::span<const OrtValue* const> inputs,
           std::span<const char* const> outputNames, std::span<OrtValue*> outputs);

 private:
  Handle<OrtSession, onnxruntime_api::slots::ReleaseSession> session_;
};

}  // namespace plloquen2::ort
