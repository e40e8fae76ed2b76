#pragma once

// One fuzz input through the reader and the metadata decoder: the bytes as
// a whole document for Load (every group and record then read back) and as
// a Metadata text for DecodeMetadata. Shared by the libFuzzer target and
// the ordinary test that runs its seeds.

#include <cstddef>
#include <cstdint>

namespace loquen::test {

void runRdxFuzzInput(const std::uint8_t* data, std::size_t size);

}  // namespace loquen::test
