// The fuzz target's seeds (every generated fixture and every Metadata text
// of the decoder table) run through the fuzz input once.

#include <gtest/gtest.h>

#include "app/rdx_reader/rdx_fixture.h"
#include "app/rdx_reader/rdx_fuzz_input.h"

namespace {

void run(const juce::MemoryBlock& bytes) {
  loquen::test::runRdxFuzzInput(static_cast<const std::uint8_t*>(bytes.getData()), bytes.getSize());
}

TEST(RdxFuzzSeeds, EverySeedRunsThroughReaderAndDecoder) {
  const auto files = loquen::test::rdxFixtureDir().findChildFiles(juce::File::findFiles, false, "*.rdx*");
  ASSERT_GE(files.size(), 15) << loquen::test::rdxFixtureDir().getFullPathName();
  for (const juce::File& file : files) {
    SCOPED_TRACE(file.getFileName().toStdString());
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    run(bytes);
  }
  const juce::var& cases = loquen::test::rdxExpectations()["metadata"];
  for (int i = 0; i < cases.size(); ++i) {
    const std::string text = cases[i]["text"].toString().toStdString();
    run(juce::MemoryBlock(text.data(), text.size()));
  }
}

}  // namespace
