// libFuzzer over the markup scanner: any bytes end in the end or the error
// token within one token per byte, and every span lies inside the input.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "plml/plml_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const int length = static_cast<int>(input.find('\0') == std::string::npos ? size : input.find('\0'));
  loquen::PlmlScanner scanner(input.c_str());
  for (size_t steps = 0;; ++steps) {
    if (steps > size + 1) std::abort();
    const loquen::PlmlToken token = scanner.next();
    if (token.offset < 0 || token.offset + token.length > length) std::abort();
    if (token.valueOffset >= 0 && token.valueOffset + token.valueLength > length) std::abort();
    if (token.kind == loquen::PlmlToken::kEnd || token.kind == loquen::PlmlToken::kError) break;
  }
  return 0;
}
