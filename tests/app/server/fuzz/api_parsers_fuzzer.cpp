// libFuzzer target over the API's target parsers and Basic header decoder.

#include "app/server/support/api_parsers_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loquen::test::runApiParsersFuzzInput(data, size);
  return 0;
}
