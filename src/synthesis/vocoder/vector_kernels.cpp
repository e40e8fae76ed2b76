#include "synthesis/vocoder/vector_kernels.h"

namespace plloquen2::vector_kernels {

bool HasAvx2AndFma() {
  static const bool supported = [] {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
  }();
  return supported;
}

}  // namespace plloquen2::vector_kernels
