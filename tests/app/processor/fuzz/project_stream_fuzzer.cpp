// libFuzzer target over the validated project-stream reader (project files
// and the processor's state block).

#include "app/processor/fuzz/project_stream_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loquen::test::runProjectStreamFuzzInput(data, size);
  return 0;
}
