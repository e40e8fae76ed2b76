#pragma once

// One input of the fuzz target over the API's text parsers: the request
// target parsers and the Basic header decoder. Shared by the libFuzzer
// target and the ordinary test that runs its seeds.

#include <cstddef>
#include <cstdint>

namespace loquen::test {

// Runs every parser over the input; must never crash, hang or leak.
void runApiParsersFuzzInput(const std::uint8_t* data, std::size_t size);

}  // namespace loquen::test
