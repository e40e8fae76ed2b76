#include "runtime/onnxruntime_shared_arena.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "runtime/onnxruntime_probe_model.h"

namespace plloquen2::onnxruntime_shared_arena {

namespace {

std::atomic<int> sharedArenaState{kNotProbed};
// The environment that holds the arena. A handle of it is kept (and never
// released) once the arena is registered, so the environment outlives every
// session and its address names it for good.
std::atomic<OrtEnv*> registeredEnvironment{nullptr};
// Set by the one caller that probes.
std::atomic<bool> probeClaimed{false};

void KeepRegisteredEnvironment(ort::Environment& env) {
  if (registeredEnvironment.load() == env.Get()) return;
  // onnxruntime hands every creator the one live environment.
  static ort::Environment* const keeper = new ort::Environment(ORT_LOGGING_LEVEL_FATAL, "Default");
  if (keeper->Get() == env.Get()) registeredEnvironment.store(env.Get());
}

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

bool IsRegisteredIn(const ort::Environment& env) {
  return sharedArenaState.load() != kUnavailable && registeredEnvironment.load() == env.Get();
}

std::shared_mutex& Mutex() {
  static std::shared_mutex mutex;
  return mutex;
}

bool UseSharedArena(ort::Environment& env) {
  if (IsRegisteredIn(env)) return true;
  if (GetState() == kUnavailable) return false;
  // Callers that came while another registered wait here, not for the
  // exclusive hold: that one would also wait for every session the first
  // registration let through.
  {
    static std::mutex registration;
    std::lock_guard one(registration);
    if (!IsRegisteredIn(env)) {
      std::unique_lock exclusive(Mutex());
      try {
        RegisterArena(env);
        KeepRegisteredEnvironment(env);
      } catch (const ort::OnnxRuntimeException&) {
        if (GetState() == kNotProbed) sharedArenaState.store(kUnavailable);
        return false;
      }
    }
  }
  // The probe is one more session: sessions made meanwhile share the
  // arena already, and had onnxruntime not honoured it they simply kept
  // allocators of their own.
  if (GetState() == kNotProbed && !probeClaimed.exchange(true)) {
    std::shared_lock creation(Mutex());
    try {
      sharedArenaState.store(ProbeArena(env) ? kInUse : kUnavailable);
    } catch (const ort::OnnxRuntimeException&) {
      sharedArenaState.store(kUnavailable);
    }
  }
  return IsRegisteredIn(env);
}

bool EnsureSharedArenaAllocator(ort::Environment& env) {
  const int state = sharedArenaState.load();
  if (state == kUnavailable) return false;
  if (state == kInUse && IsRegisteredIn(env)) return true;
  try {
    if (!IsRegisteredIn(env)) RegisterArena(env);
    // With the exclusive hold no probe of UseSharedArena is under way: one
    // still to come finds the state settled.
    probeClaimed.store(true);
    const bool inUse = state == kInUse || ProbeArena(env);
    if (inUse) KeepRegisteredEnvironment(env);
    sharedArenaState.store(inUse ? kInUse : kUnavailable);
    return inUse;
  } catch (const ort::OnnxRuntimeException&) {
    if (state == kNotProbed) sharedArenaState.store(kUnavailable);
    return false;
  }
}

void ShrinkSharedArena(ort::Environment& env) {
  try {
    std::unique_lock lock(Mutex());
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
