#include "runtime/onnxruntime_shared_arena.h"

#include <array>
#include <atomic>
#include <cstdint>

#include "runtime/onnxruntime_probe_model.h"

namespace plloquen2::onnxruntime_shared_arena {

namespace {

std::atomic<int> sharedArenaState{kNotProbed};

// Arena configuration: no memory limit, extend by what is requested, default
// initial chunk and dead-bytes threshold.
constexpr size_t kArenaMaxMemory = 0;
constexpr int kArenaExtendSameAsRequested = 1;
constexpr int kArenaDefault = -1;

// Session options of the probe model: one intra-op thread, environment
// allocators on.
ort::SessionOptions ProbeSessionOptions() {
  ort::SessionOptions options;
  options.SetIntraOpNumThreads(1);
  options.AddConfigEntry("session.use_env_allocators", "1");
  return options;
}

void RegisterArena(ort::Environment& env) {
  ort::ArenaConfig config(kArenaMaxMemory, kArenaExtendSameAsRequested, kArenaDefault, kArenaDefault);
  ort::MemoryInfo info(OrtArenaAllocator, OrtMemTypeDefault);
  try {
    env.RegisterAllocator(info, config);
  } catch (const ort::OnnxRuntimeException& error) {
    // The environment already holds the arena from an earlier registration.
    const std::string message = error.what();
    if (error.GetCode() != ORT_INVALID_ARGUMENT || message.find("already") == std::string::npos) throw;
  }
}

bool ProbeArena(ort::Environment& env) {
  const std::string& model = OnnxRuntimeProbeModel();
  ort::Session session(env, model.data(), model.size(), ProbeSessionOptions());
  ort::MemoryInfo info(OrtArenaAllocator, OrtMemTypeDefault);
  ort::SessionAllocator allocator(session, info);
  return allocator.GetAllocatorType() == OrtArenaAllocator;
}

}  // namespace

State GetState() { return static_cast<State>(sharedArenaState.load()); }

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

bool EnsureSharedArenaAllocator(ort::Environment& env) {
  const int state = sharedArenaState.load();
  if (state == kUnavailable) return false;
  try {
    RegisterArena(env);
    if (state == kInUse) return true;
    const bool inUse = ProbeArena(env);
    sharedArenaState.store(inUse ? kInUse : kUnavailable);
    return inUse;
  } catch (const ort::OnnxRuntimeException&) {
    if (state == kNotProbed) sharedArenaState.store(kUnavailable);
    return false;
  }
}

void ShrinkSharedArena(ort::Environment& env) {
  try {
    std::lock_guard<std::mutex> lock(Mutex());
    if (!EnsureSharedArenaAllocator(env)) return;
    const std::string& model = OnnxRuntimeProbeModel();
    ort::Session session(env, model.data(), model.size(), ProbeSessionOptions());
    ort::MemoryInfo info(OrtDeviceAllocator, OrtMemTypeCPU);
    const std::array<int64_t, 1> shape{1};
    float input = 0.0f;
    float output = 0.0f;
    ort::Tensor inputTensor(info, &input, 1, shape);
    ort::Tensor outputTensor(info, &output, 1, shape);
    ort::RunOptions runOptions;
    runOptions.AddConfigEntry("memory.enable_memory_arena_shrinkage", "cpu:0");
    const std::array<const char*, 1> inputNames{"x"};
    const std::array<const char*, 1> outputNames{"y"};
    const std::array<const OrtValue*, 1> inputs{inputTensor.Get()};
    std::array<OrtValue*, 1> outputs{outputTensor.Get()};
    session.Run(&runOptions, inputNames, inputs, outputNames, outputs);
  } catch (const std::exception&) {
    // Shrinking is an optimisation; a failure leaves the arena as it was.
  }
}

}  // namespace plloquen2::onnxruntime_shared_arena
