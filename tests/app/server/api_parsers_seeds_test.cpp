// The seeds of the API parsers' fuzz target, run as an ordinary test, plus
// bytes of every value at every place of a short input.

#include "app/server/support/api_parsers_fuzz_input.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace loquen::test {
namespace {

TEST(ApiParsersFuzzSeeds, RunWithoutFault) {
  const juce::File seeds{juce::String(PLLOQUEN2_SERVER_FUZZ_SEEDS_DIR)};
  const auto files = seeds.findChildFiles(juce::File::findFiles, false);
  ASSERT_GE(files.size(), 5);
  for (const auto& file : files) {
    juce::MemoryBlock data;
    ASSERT_TRUE(file.loadFileAsData(data));
    runApiParsersFuzzInput(static_cast<const std::uint8_t*>(data.getData()), data.getSize());
  }
  std::uint8_t input[] = "{01234567-89ab-4def-8123-456789abcdef}/x";
  for (std::size_t at = 0; at + 1 < sizeof input; ++at) {
    const auto kept = input[at];
    for (int value = 0; value < 256; ++value) {
      input[at] = static_cast<std::uint8_t>(value);
      runApiParsersFuzzInput(input, sizeof input - 1);
    }
    input[at] = kept;
  }
}

}  // namespace
}  // namespace loquen::test
