/*
 * Wraps onnxruntime's C API in owning C++ objects: calls go through the function table by slot,
 * and a failing status turns into an exception in ThrowOnError. Constructors let the C call fill a
 * raw pointer and hand it to a handle only after success, so a failed creation leaves nothing
 * owned. Environment and options go into a Session, whose Run then takes names and tensor values.
 * Shapes are copied into vectors before the information they came from is released, while names
 * stay in onnxruntime's memory until AllocatedString frees them.
 */
#include "runtime/onnxruntime_session.h"

namespace plloquen2::ort {

namespace api = onnxruntime_api;
namespace slots = onnxruntime_api::slots;

// Takes over the status: null means success, anything else is released here and must not be used
// by the caller again.
void ThrowOnError(OrtStatus* status) {
  if (status == nullptr) return;
  const OrtApi& table = api::Table();
  const OrtErrorCode code = api::Function<slots::GetErrorCode>(table)(status);
  const char* text = api::Function<slots::GetErrorMessage>(table)(status);
  // The text belongs to the status, so it is copied before the release below.
  std::string message = text != nullptr ? text : "";
  api::Function<slots::ReleaseStatus>(table)(status);
  throw OnnxRuntimeException(code, message);
}

// For calls whose failure may be dropped: code and message are lost, but the status is still
// released rather than leaked.
bool SucceededAndRelease(OrtStatus* status) {
  if (status == nullptr) return true;
  api::Function<slots::ReleaseStatus>()(status);
  return false;
}

MemoryInfo::MemoryInfo(OrtAllocatorType allocatorType, OrtMemType memType) {
  OrtMemoryInfo* info = nullptr;
  ThrowOnError(api::Function<slots::CreateCpuMemoryInfo>()(allocatorType, memType, &info));
  info_.Reset(info);
}

OrtAllocatorType MemoryInfo::GetAllocatorType(const OrtMemoryInfo* info) {
  OrtAllocatorType type = OrtInvalidAllocator;
  ThrowOnError(api::Function<slots::MemoryInfoGetType>()(info, &type));
  return type;
}

ArenaConfig::ArenaConfig(size_t maxMemory, int extendStrategy, int initialChunkSizeBytes, int maxDeadBytesPerChunk) {
  OrtArenaCfg* config = nullptr;
  ThrowOnError(api::Function<slots::CreateArenaCfg>()(maxMemory, extendStrategy, initialChunkSizeBytes,
                                                      maxDeadBytesPerChunk, &config));
  config_.Reset(config);
}

Environment::Environment(OrtLoggingLevel level, const char* logId) {
  OrtEnv* env = nullptr;
  ThrowOnError(api::Function<slots::CreateEnv>()(level, logId, &env));
  env_.Reset(env);
}

// Sessions use an allocator registered here only when their options carry the config entry
// session.use_env_allocators set to 1.
void Environment::RegisterAllocator(const MemoryInfo& info, const ArenaConfig& config) {
  ThrowOnError(api::Function<slots::CreateAndRegisterAllocator>()(env_.Get(), info.Get(), config.Get()));
}

SessionOptions::SessionOptions() {
  OrtSessionOptions* options = nullptr;
  ThrowOnError(api::Function<slots::CreateSessionOptions>()(&options));
  options_.Reset(options);
}

void SessionOptions::SetIntraOpNumThreads(int threadCount) {
  ThrowOnError(api::Function<slots::SetIntraOpNumThreads>()(options_.Get(), threadCount));
}

void SessionOptions::SetGraphOptimizationLevel(GraphOptimizationLevel level) {
  ThrowOnError(api::Function<slots::SetSessionGraphOptimizationLevel>()(options_.Get(), level));
}

void SessionOptions::AddConfigEntry(const char* key, const char* value) {
  ThrowOnError(api::Function<slots::AddSessionConfigEntry>()(options_.Get(), key, value));
}

void SessionOptions::DisableMemPattern() {
  ThrowOnError(api::Function<slots::DisableMemPattern>()(options_.Get()));
}

void SessionOptions::DisableCpuMemArena() {
  ThrowOnError(api::Function<slots::DisableCpuMemArena>()(options_.Get()));
}

RunOptions::RunOptions() {
  OrtRunOptions* options = nullptr;
  ThrowOnError(api::Function<slots::CreateRunOptions>()(&options));
  options_.Reset(options);
}

void RunOptions::AddConfigEntry(const char* key, const char* value) {
  ThrowOnError(api::Function<slots::AddRunConfigEntry>()(options_.Get(), key, value));
}

// The flag outlasts the run it stops: later runs with the same options fail too until
// UnsetTerminate clears it.
void RunOptions::SetTerminate() { ThrowOnError(api::Function<slots::RunOptionsSetTerminate>()(options_.Get())); }

void RunOptions::UnsetTerminate() { ThrowOnError(api::Function<slots::RunOptionsUnsetTerminate>()(options_.Get())); }

AllocatedString& AllocatedString::operator=(AllocatedString&& other) noexcept {
  // Without this test a self-assignment would free the text it is about to keep.
  if (this != &other) {
    Free();
    allocator_ = std::exchange(other.allocator_, nullptr);
    text_ = std::exchange(other.text_, nullptr);
  }
  return *this;
}

// The text goes back to the allocator that made it. A failure is swallowed because the noexcept
// move assignment calls this, and the nulls make a second call do nothing.
void AllocatedString::Free() {
  if (text_ != nullptr && allocator_ != nullptr) {
    SucceededAndRelease(api::Function<slots::AllocatorFree>()(allocator_, text_));
  }
  allocator_ = nullptr;
  text_ = nullptr;
}

// The allocator belongs to onnxruntime: callers must not release it.
OrtAllocator* DefaultAllocator() {
  OrtAllocator* allocator = nullptr;
  ThrowOnError(api::Function<slots::GetAllocatorWithDefaultOptions>()(&allocator));
  return allocator;
}

// Wraps the caller's buffer without copying, so data must outlive the tensor. onnxruntime takes
// the length in bytes: shape {2, 3} needs elementCount 6, passed on as 24.
Tensor::Tensor(const MemoryInfo& info, float* data, size_t elementCount, std::span<const int64_t> shape) {
  OrtValue* value = nullptr;
  ThrowOnError(api::Function<slots::CreateTensorWithDataAsOrtValue>()(
      info.Get(), data, elementCount * sizeof(float), shape.data(), shape.size(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT,
      &value));
  value_.Reset(value);
}

float* Tensor::GetData() const {
  void* data = nullptr;
  ThrowOnError(api::Function<slots::GetTensorMutableData>()(value_.Get(), &data));
  return static_cast<float*>(data);
}

namespace {

// Leaves info to the caller, who must keep it alive during the call. A dimension without a fixed
// size comes out as -1.
std::vector<int64_t> DimensionsOf(const OrtTensorTypeAndShapeInfo* info) {
  const OrtApi& table = api::Table();
  size_t count = 0;
  ThrowOnError(api::Function<slots::GetDimensionsCount>(table)(info, &count));
  std::vector<int64_t> dims(count);
  // A scalar has no dimensions: the result stays empty and the second call is skipped.
  if (count > 0) ThrowOnError(api::Function<slots::GetDimensions>(table)(info, dims.data(), dims.size()));
  return dims;
}

using TypeInfoHandle = Handle<OrtTypeInfo, slots::ReleaseTypeInfo>;

std::vector<int64_t> ShapeOfTypeInfo(const TypeInfoHandle& typeInfo) {
  // The tensor information belongs to the type information.
  const OrtTensorTypeAndShapeInfo* tensorInfo = nullptr;
  ThrowOnError(api::Function<slots::CastTypeInfoToTensorInfo>()(typeInfo.Get(), &tensorInfo));
  // A sequence or map gives null here with a success status, so ThrowOnError alone would not catch
  // it.
  if (tensorInfo == nullptr) {
    throw OnnxRuntimeException(ORT_INVALID_ARGUMENT, "Session::GetShape() The value is not a tensor.");
  }
  return DimensionsOf(tensorInfo);
}

}  // namespace

std::vector<int64_t> Tensor::GetShape() const {
  OrtTensorTypeAndShapeInfo* info = nullptr;
  ThrowOnError(api::Function<slots::GetTensorTypeAndShape>()(value_.Get(), &info));
  // Unlike the information inside a type information, this one is the caller's to release; the
  // handle does so even when DimensionsOf throws.
  Handle<OrtTensorTypeAndShapeInfo, slots::ReleaseTensorTypeAndShapeInfo> owned(info);
  return DimensionsOf(owned.Get());
}

SessionAllocator::SessionAllocator(const Session& session, const MemoryInfo& info) {
  OrtAllocator* allocator = nullptr;
  ThrowOnError(api::Function<slots::CreateAllocator>()(session.Get(), info.Get(), &allocator));
  allocator_.Reset(allocator);
}

OrtAllocatorType SessionAllocator::GetAllocatorType() const {
  // Borrowed from the allocator, hence no handle.
  const OrtMemoryInfo* info = nullptr;
  ThrowOnError(api::Function<slots::AllocatorGetInfo>()(allocator_.Get(), &info));
  return MemoryInfo::GetAllocatorType(info);
}

// With the config entry session.use_ort_model_bytes_directly, an ORT-format model is read in
// place, and modelData must then outlive the session.
Session::Session(const Environment& env, const void* modelData, size_t modelSize, const SessionOptions& options) {
  OrtSession* session = nullptr;
  ThrowOnError(api::Function<slots::CreateSessionFromArray>()(env.Get(), modelData, modelSize, options.Get(), &session));
  session_.Reset(session);
}

size_t Session::GetInputCount() const {
  size_t count = 0;
  ThrowOnError(api::Function<slots::SessionGetInputCount>()(session_.Get(), &count));
  return count;
}

size_t Session::GetOutputCount() const {
  size_t count = 0;
  ThrowOnError(api::Function<slots::SessionGetOutputCount>()(session_.Get(), &count));
  return count;
}

AllocatedString Session::GetInputName(size_t index, OrtAllocator* allocator) const {
  char* name = nullptr;
  ThrowOnError(api::Function<slots::SessionGetInputName>()(session_.Get(), index, allocator, &name));
  // The string keeps the allocator's pointer to free the name later, so the allocator must outlive
  // it.
  return AllocatedString(allocator, name);
}

AllocatedString Session::GetOutputName(size_t index, OrtAllocator* allocator) const {
  char* name = nullptr;
  ThrowOnError(api::Function<slots::SessionGetOutputName>()(session_.Get(), index, allocator, &name));
  return AllocatedString(allocator, name);
}

std::vector<int64_t> Session::GetInputShape(size_t index) const {
  OrtTypeInfo* info = nullptr;
  ThrowOnError(api::Function<slots::SessionGetInputTypeInfo>()(session_.Get(), index, &info));
  // The temporary handle lives until the return expression is done, so the dimensions are copied
  // out before the type information goes.
  return ShapeOfTypeInfo(TypeInfoHandle(info));
}

std::vector<int64_t> Session::GetOutputShape(size_t index) const {
  OrtTypeInfo* info = nullptr;
  ThrowOnError(api::Function<slots::SessionGetOutputTypeInfo>()(session_.Get(), index, &info));
  return ShapeOfTypeInfo(TypeInfoHandle(info));
}

void Session::Run(const RunOptions* runOptions, std::span<const char* const> inputNames,
                  std::span<const OrtValue* const> inputs, std::span<const char* const> outputNames,
                  std::span<OrtValue*> outputs) {
  // The C call takes one count for each pair of arrays: with two inputs and one name it would read
  // past the end of the names.
  if (inputNames.size() != inputs.size() || outputNames.size() != outputs.size()) {
    throw std::invalid_argument("Session::Run() Names and values differ in number");
  }
  // Null run options mean the defaults. An outputs entry that is null on entry receives a value
  // onnxruntime allocates, which the caller must release; a tensor already there is written in
  // place.
  ThrowOnError(api::Function<slots::Run>()(session_.Get(), runOptions != nullptr ? runOptions->Get() : nullptr,
                                           inputNames.data(), inputs.data(), inputs.size(), outputNames.data(),
                                           outputs.size(), outputs.data()));
}

}  // namespace plloquen2::ort
