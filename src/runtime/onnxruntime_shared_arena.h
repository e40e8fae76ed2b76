#pragma once

// The CPU arena that every onnxruntime session of the process shares when
// onnxruntime honours it. Its state is probed once per process: -1 not yet
// probed, 0 no shared arena, 1 shared arena in use.
//
// onnxruntime keeps the allocators registered in an environment in a plain
// list: registering writes it and every session created with
// "session.use_env_allocators" reads it, unguarded. So probing, registration
// and shrinking hold Mutex() exclusively, and a session created with the
// shared arena holds it shared: sessions are created side by side, never
// beside a registration. The environment the arena went into is kept for
// the rest of the process, so once it holds the arena no session needs the
// exclusive hold again. (The arena itself locks every allocation, as the
// runs of several sessions already need.)

#include <shared_mutex>

#include "runtime/onnxruntime_session.h"

namespace plloquen2::onnxruntime_shared_arena {

enum State : int { kNotProbed = -1, kUnavailable = 0, kInUse = 1 };

State GetState();
std::shared_mutex& Mutex();

// True when the arena is registered in this environment and not found
// unusable; needs no lock.
bool IsRegisteredIn(const ort::Environment& env);

// True when sessions of this environment can take the shared arena: it is
// registered there already, or this call registers it, one caller at a time,
// under the exclusive hold. The first caller after the registration then
// probes it (holding Mutex() shared, as any session creation). Create such a
// session holding Mutex() shared.
bool UseSharedArena(ort::Environment& env);

// Registers the shared arena allocator in the environment (a registration
// made before is fine) and probes once whether sessions really allocate
// from it. Call with Mutex() held exclusively. False when no shared arena
// is in use; onnxruntime errors drop a first probe's state to kUnavailable
// and never reach the caller.
bool EnsureSharedArenaAllocator(ort::Environment& env);

// Runs the probe model with the run option that shrinks the CPU arena.
// Takes Mutex() exclusively itself; onnxruntime errors are ignored.
void ShrinkSharedArena(ort::Environment& env);

}  // namespace plloquen2::onnxruntime_shared_arena
