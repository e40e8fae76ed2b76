#pragma once

// The voice networks' trajectory solve as an onnxruntime operator of our
// own ("BandedSolve" in the domain "ai.plloquen2"): the normal equations of
// maximum-likelihood parameter generation over one segment, band width 3,
// factorised (LDL^T) and solved frame by frame. A loop of graph nodes costs
// the runtime a few microseconds a node and frame; the operator makes the
// same float64 operations in the same order, so every value comes out the
// same, bit for bit.

#include <cstddef>

namespace plloquen2::ort {
class Environment;
class SessionOptions;
}  // namespace plloquen2::ort

namespace plloquen2::banded_solve {

inline constexpr const char* kDomain = "ai.plloquen2";
inline constexpr const char* kName = "BandedSolve";

// The trajectories out [frames, dims] of the systems whose diagonal a0,
// first and second off-diagonals a1, a2 and right-hand side rhs are given
// [frames, dims] (row-major, one column a system). Frame t of the forward
// pass, on rows [a0, a1, rhs, a2, 1, 0] less the products z0 of frame t - 1
// and z1 of frame t - 2:
//   D = (R - z0) - z1,  O = D / [D4, D0, D4, D0, D4, D4] = [d, l1, g, l2, 1, 0]
//   z = (X * Y) * W with X, Y rows of O and W rows of D, z0' = z[0..5], z1' = z[6..11]
// and then, from the last frame to the first, c = (g / d - l1 c1) - l2 c2.
void Solve(const double* a0, const double* a1, const double* a2, const double* rhs, size_t frames, size_t dims,
           double* out);

// Makes the operator known to sessions created with these options in the
// environment. onnxruntime enters an operator domain into a process-wide
// table as a session of it is created, without a lock, so two first
// sessions created at once could both try to enter it and one would fail:
// the first call enters it once, with a session of its own, before any
// other call returns.
void AddTo(const ort::Environment& environment, ort::SessionOptions& options);

}  // namespace plloquen2::banded_solve
