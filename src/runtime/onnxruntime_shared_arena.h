#pragma once

// The CPU arena that every onnxruntime session of the process shares when
// onnxruntime honours it. Its state is probed once per process: -1 not yet
// probed, 0 no shared arena, 1 shared arena in use. Probing, registration,
// session creation with the shared arena and shrinking run under one mutex.

#include <mutex>

#include "runtime/onnxruntime_session.h"

namespace plloquen2::onnxruntime_shared_arena {

enum State : int { kNotProbed = -1, kUnavailable = 0, kInUse = 1 };

State GetState();
std::mutex& Mutex();

// Registers the shared arena allocator in the environment (a registration
// made before is fine) and probes once whether sessions really allocate
// from it. Call with Mutex() held. False when no shared arena is in use;
// onnxruntime errors drop a first probe's state to kUnavailable and never
// reach the caller.
bool EnsureSharedArenaAllocator(ort::Environment& env);

// Runs the probe model with the run option that shrinks the CPU arena.
// Takes Mutex() itself; onnxruntime errors are ignored.
void ShrinkSharedArena(ort::Environment& env);

}  // namespace plloquen2::onnxruntime_shared_arena
