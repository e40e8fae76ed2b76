#pragma once

// Our own declarations of the onnxruntime 1.20.1 C API: the entry point, the
// opaque object types, the enumerations we pass, and the function table of
// API version 20 as an array of slots in ABI order. The table's order never
// changes between releases (new functions are appended), so a slot index and
// a signature identify a function. Only the slots the engine calls are named.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

struct OrtApi;
struct OrtApiBase {
  const OrtApi* (*GetApi)(uint32_t version);
  const char* (*GetVersionString)();
};
const OrtApiBase* OrtGetApiBase();

// Opaque objects owned by onnxruntime.
struct OrtEnv;
struct OrtStatus;
struct OrtMemoryInfo;
struct OrtSession;
struct OrtValue;
struct OrtRunOptions;
struct OrtTypeInfo;
struct OrtTensorTypeAndShapeInfo;
struct OrtSessionOptions;
struct OrtArenaCfg;
struct OrtAllocator;
struct OrtCustomOpDomain;
struct OrtKernelInfo;
struct OrtKernelContext;
struct OrtShapeInferContext;

// Enumerations are int-sized in the library's ABI.
enum OrtErrorCode : int {
  ORT_OK = 0,
  ORT_FAIL = 1,
  ORT_INVALID_ARGUMENT = 2,
  ORT_NO_SUCHFILE = 3,
  ORT_NO_MODEL = 4,
  ORT_ENGINE_ERROR = 5,
  ORT_RUNTIME_EXCEPTION = 6,
  ORT_INVALID_PROTOBUF = 7,
  ORT_MODEL_LOADED = 8,
  ORT_NOT_IMPLEMENTED = 9,
  ORT_INVALID_GRAPH = 10,
  ORT_EP_FAIL = 11,
};

enum OrtLoggingLevel : int {
  ORT_LOGGING_LEVEL_VERBOSE = 0,
  ORT_LOGGING_LEVEL_INFO = 1,
  ORT_LOGGING_LEVEL_WARNING = 2,
  ORT_LOGGING_LEVEL_ERROR = 3,
  ORT_LOGGING_LEVEL_FATAL = 4,
};

enum OrtAllocatorType : int {
  OrtInvalidAllocator = -1,
  OrtDeviceAllocator = 0,
  OrtArenaAllocator = 1,
};

enum OrtMemType : int {
  OrtMemTypeCPUInput = -2,
  OrtMemTypeCPUOutput = -1,
  OrtMemTypeCPU = OrtMemTypeCPUOutput,
  OrtMemTypeDefault = 0,
};

enum GraphOptimizationLevel : int {
  ORT_DISABLE_ALL = 0,
  ORT_ENABLE_BASIC = 1,
  ORT_ENABLE_EXTENDED = 2,
  ORT_ENABLE_ALL = 99,
};

enum ONNXTensorElementDataType : int {
  ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED = 0,
  ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT = 1,
  ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE = 11,
};

enum OrtCustomOpInputOutputCharacteristic : int {
  INPUT_OUTPUT_REQUIRED = 0,
  INPUT_OUTPUT_OPTIONAL = 1,
  INPUT_OUTPUT_VARIADIC = 2,
};

// An operator of our own: its schema and kernel callbacks, in the library's
// field order. The library reads the fields a version has (version 16 up
// to KernelComputeV2); the later ones are declared so the layout is whole
// and left null.
struct OrtCustomOp {
  uint32_t version;
  void* (*CreateKernel)(const OrtCustomOp* op, const OrtApi* api, const OrtKernelInfo* info);
  const char* (*GetName)(const OrtCustomOp* op);
  const char* (*GetExecutionProviderType)(const OrtCustomOp* op);
  ONNXTensorElementDataType (*GetInputType)(const OrtCustomOp* op, size_t index);
  size_t (*GetInputTypeCount)(const OrtCustomOp* op);
  ONNXTensorElementDataType (*GetOutputType)(const OrtCustomOp* op, size_t index);
  size_t (*GetOutputTypeCount)(const OrtCustomOp* op);
  void (*KernelCompute)(void* kernel, OrtKernelContext* context);
  void (*KernelDestroy)(void* kernel);
  OrtCustomOpInputOutputCharacteristic (*GetInputCharacteristic)(const OrtCustomOp* op, size_t index);
  OrtCustomOpInputOutputCharacteristic (*GetOutputCharacteristic)(const OrtCustomOp* op, size_t index);
  OrtMemType (*GetInputMemoryType)(const OrtCustomOp* op, size_t index);
  int (*GetVariadicInputMinArity)(const OrtCustomOp* op);
  int (*GetVariadicInputHomogeneity)(const OrtCustomOp* op);
  int (*GetVariadicOutputMinArity)(const OrtCustomOp* op);
  int (*GetVariadicOutputHomogeneity)(const OrtCustomOp* op);
  OrtStatus* (*CreateKernelV2)(const OrtCustomOp* op, const OrtApi* api, const OrtKernelInfo* info, void** kernel);
  OrtStatus* (*KernelComputeV2)(void* kernel, OrtKernelContext* context);
  OrtStatus* (*InferOutputShapeFn)(const OrtCustomOp* op, OrtShapeInferContext* context);
  int (*GetStartVersion)(const OrtCustomOp* op);
  int (*GetEndVersion)(const OrtCustomOp* op);
  size_t (*GetMayInplace)(int** inputIndex, int** outputIndex);
  void (*ReleaseMayInplace)(int* inputIndex, int* outputIndex);
  size_t (*GetAliasMap)(int** inputIndex, int** outputIndex);
  void (*ReleaseAliasMap)(int* inputIndex, int* outputIndex);
};

}  // extern "C"

namespace plloquen2 {

// The version text of the loaded onnxruntime library ("1.20.1").
std::string OrtVersionString();

namespace onnxruntime_api {

// The API version whose table the engine uses.
inline constexpr uint32_t kApiVersion = 20;

// One entry of the function table: its 0-based index and its signature.
template <size_t Index, typename Function>
struct Slot {
  static constexpr size_t kIndex = Index;
  using Type = Function;
};

// Every function returning OrtStatus* returns null on success; a non-null
// status belongs to the caller and is released with ReleaseStatus.
namespace slots {
using CreateStatus = Slot<0, OrtStatus*(OrtErrorCode code, const char* message)>;
using GetErrorCode = Slot<1, OrtErrorCode(const OrtStatus* status)>;
using GetErrorMessage = Slot<2, const char*(const OrtStatus* status)>;
using CreateEnv = Slot<3, OrtStatus*(OrtLoggingLevel level, const char* logId, OrtEnv** out)>;
using CreateSessionFromArray = Slot<8, OrtStatus*(const OrtEnv* env, const void* modelData, size_t modelDataLength,
                                                  const OrtSessionOptions* options, OrtSession** out)>;
using Run = Slot<9, OrtStatus*(OrtSession* session, const OrtRunOptions* runOptions, const char* const* inputNames,
                               const OrtValue* const* inputs, size_t inputCount, const char* const* outputNames,
                               size_t outputCount, OrtValue** outputs)>;
using CreateSessionOptions = Slot<10, OrtStatus*(OrtSessionOptions** out)>;
using DisableMemPattern = Slot<17, OrtStatus*(OrtSessionOptions* options)>;
using DisableCpuMemArena = Slot<19, OrtStatus*(OrtSessionOptions* options)>;
using SetSessionGraphOptimizationLevel =
    Slot<23, OrtStatus*(OrtSessionOptions* options, GraphOptimizationLevel level)>;
using SetIntraOpNumThreads = Slot<24, OrtStatus*(OrtSessionOptions* options, int threadCount)>;
using CreateCustomOpDomain = Slot<26, OrtStatus*(const char* domain, OrtCustomOpDomain** out)>;
using CustomOpDomainAdd = Slot<27, OrtStatus*(OrtCustomOpDomain* domain, const OrtCustomOp* op)>;
using AddCustomOpDomain = Slot<28, OrtStatus*(OrtSessionOptions* options, OrtCustomOpDomain* domain)>;
using SessionGetInputCount = Slot<30, OrtStatus*(const OrtSession* session, size_t* out)>;
using SessionGetOutputCount = Slot<31, OrtStatus*(const OrtSession* session, size_t* out)>;
using SessionGetInputTypeInfo = Slot<33, OrtStatus*(const OrtSession* session, size_t index, OrtTypeInfo** out)>;
using SessionGetOutputTypeInfo = Slot<34, OrtStatus*(const OrtSession* session, size_t index, OrtTypeInfo** out)>;
using SessionGetInputName =
    Slot<36, OrtStatus*(const OrtSession* session, size_t index, OrtAllocator* allocator, char** out)>;
using SessionGetOutputName =
    Slot<37, OrtStatus*(const OrtSession* session, size_t index, OrtAllocator* allocator, char** out)>;
using CreateRunOptions = Slot<39, OrtStatus*(OrtRunOptions** out)>;
using RunOptionsSetTerminate = Slot<46, OrtStatus*(OrtRunOptions* options)>;
using RunOptionsUnsetTerminate = Slot<47, OrtStatus*(OrtRunOptions* options)>;
using CreateTensorWithDataAsOrtValue =
    Slot<49, OrtStatus*(const OrtMemoryInfo* info, void* data, size_t dataBytes, const int64_t* shape,
                        size_t shapeLength, ONNXTensorElementDataType type, OrtValue** out)>;
using GetTensorMutableData = Slot<51, OrtStatus*(OrtValue* value, void** out)>;
using CastTypeInfoToTensorInfo =
    Slot<55, OrtStatus*(const OrtTypeInfo* typeInfo, const OrtTensorTypeAndShapeInfo** out)>;
using GetDimensionsCount = Slot<61, OrtStatus*(const OrtTensorTypeAndShapeInfo* info, size_t* out)>;
using GetDimensions = Slot<62, OrtStatus*(const OrtTensorTypeAndShapeInfo* info, int64_t* dims, size_t dimsLength)>;
using GetTensorTypeAndShape = Slot<65, OrtStatus*(const OrtValue* value, OrtTensorTypeAndShapeInfo** out)>;
using CreateCpuMemoryInfo = Slot<69, OrtStatus*(OrtAllocatorType type, OrtMemType memType, OrtMemoryInfo** out)>;
using MemoryInfoGetType = Slot<74, OrtStatus*(const OrtMemoryInfo* info, OrtAllocatorType* out)>;
using AllocatorFree = Slot<76, OrtStatus*(OrtAllocator* allocator, void* pointer)>;
using AllocatorGetInfo = Slot<77, OrtStatus*(const OrtAllocator* allocator, const OrtMemoryInfo** out)>;
using GetAllocatorWithDefaultOptions = Slot<78, OrtStatus*(OrtAllocator** out)>;
using KernelContextGetInput = Slot<90, OrtStatus*(const OrtKernelContext* context, size_t index, const OrtValue** out)>;
using KernelContextGetOutput = Slot<91, OrtStatus*(OrtKernelContext* context, size_t index, const int64_t* dims,
                                                   size_t dimsLength, OrtValue** out)>;
using ReleaseEnv = Slot<92, void(OrtEnv*)>;
using ReleaseStatus = Slot<93, void(OrtStatus*)>;
using ReleaseMemoryInfo = Slot<94, void(OrtMemoryInfo*)>;
using ReleaseSession = Slot<95, void(OrtSession*)>;
using ReleaseValue = Slot<96, void(OrtValue*)>;
using ReleaseRunOptions = Slot<97, void(OrtRunOptions*)>;
using ReleaseTypeInfo = Slot<98, void(OrtTypeInfo*)>;
using ReleaseTensorTypeAndShapeInfo = Slot<99, void(OrtTensorTypeAndShapeInfo*)>;
using ReleaseSessionOptions = Slot<100, void(OrtSessionOptions*)>;
using ReleaseCustomOpDomain = Slot<101, void(OrtCustomOpDomain*)>;
using AddSessionConfigEntry = Slot<130, OrtStatus*(OrtSessionOptions* options, const char* key, const char* value)>;
using CreateAllocator =
    Slot<131, OrtStatus*(const OrtSession* session, const OrtMemoryInfo* info, OrtAllocator** out)>;
using ReleaseAllocator = Slot<132, void(OrtAllocator*)>;
using CreateAndRegisterAllocator =
    Slot<144, OrtStatus*(OrtEnv* env, const OrtMemoryInfo* info, const OrtArenaCfg* arenaConfig)>;
using CreateArenaCfg = Slot<156, OrtStatus*(size_t maxMemory, int extendStrategy, int initialChunkSizeBytes,
                                            int maxDeadBytesPerChunk, OrtArenaCfg** out)>;
using ReleaseArenaCfg = Slot<157, void(OrtArenaCfg*)>;
using AddRunConfigEntry = Slot<165, OrtStatus*(OrtRunOptions* options, const char* key, const char* value)>;
}  // namespace slots

// The function table of API version 20, obtained once. Throws
// std::runtime_error when the loaded library does not offer that version.
const OrtApi& Table();

// The function in a slot of the table.
template <typename S>
typename S::Type* Function(const OrtApi& table) {
  using Entry = void (*)();
  const Entry* entries = reinterpret_cast<const Entry*>(&table);
  return reinterpret_cast<typename S::Type*>(entries[S::kIndex]);
}

// The function in a slot of the process's table.
template <typename S>
typename S::Type* Function() {
  return Function<S>(Table());
}

}  // namespace onnxruntime_api
}  // namespace plloquen2
