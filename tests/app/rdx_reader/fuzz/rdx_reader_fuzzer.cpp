// libFuzzer target over the foreign project reader (Load) and the metadata
// decoder (DecodeMetadata).

#include "app/rdx_reader/rdx_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loquen::test::runRdxFuzzInput(data, size);
  return 0;
}
