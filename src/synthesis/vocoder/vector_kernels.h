#pragma once

// Four-double vectors for the vocoders' sample loops, and the choice between
// a kernel built for AVX2 with FMA and its generic build. A kernel body is
// written once as an inline function over `Double4` and instantiated in both
// builds; the generic build lowers each vector operation to SSE2 pairs.

#include <cstring>

namespace plloquen2::vector_kernels {

typedef double Double4 __attribute__((vector_size(32), aligned(8)));

inline __attribute__((always_inline)) Double4 Load(const double* p) {
  Double4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline __attribute__((always_inline)) void Store(double* p, Double4 v) { std::memcpy(p, &v, sizeof v); }

inline __attribute__((always_inline)) Double4 Broadcast(double x) { return Double4{x, x, x, x}; }

// True when the AVX2 + FMA builds run: the processor has both (asked once)
// and they have not been switched off.
bool HasAvx2AndFma();

// Switches the AVX2 + FMA builds off or back on, so that tests can run the
// generic builds on any processor.
void SetVectorExtensionsEnabled(bool enabled);

}  // namespace plloquen2::vector_kernels
