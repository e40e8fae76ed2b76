// The project-stream fuzz target's checks run as an ordinary test over a
// small project's stream, every truncation of it and every byte of it set
// to a few values; the intact stream is written out as the fuzzer's seed.

#include <gtest/gtest.h>

#include "app/processor/fuzz/project_stream_fuzz_input.h"
#include "app/processor/processor_fixture.h"

namespace loquen {
namespace {

using LoquenProcessorImpl::readTreeStream;

TEST(ProjectStreamSeeds, MutatedStreamsAreRefusedOrReadConsistently) {
  juce::ValueTree root = LoquenProcessorServices::makeProjectRoot();
  root.appendChild(test::makeTracks(), nullptr);
  const juce::MemoryBlock stream = test::streamOf(root);
  const auto* bytes = static_cast<const std::uint8_t*>(stream.getData());
  ASSERT_TRUE(readTreeStream(bytes, stream.getSize()));

  const juce::File seeds = juce::File(PLLOQUEN2_BINARY_DIR_FOR_TESTS).getChildFile("fuzz-seeds/project_stream");
  seeds.createDirectory();
  seeds.getChildFile("project.bin").replaceWithData(stream.getData(), stream.getSize());

  for (std::size_t size = 0; size < stream.getSize(); ++size) {
    const char* failure = test::checkProjectStreamInput(bytes, size);
    EXPECT_EQ(failure, nullptr) << "truncated to " << size << ": " << failure;
  }
  std::vector<std::uint8_t> copy(bytes, bytes + stream.getSize());
  int refused = 0;
  for (std::size_t at = 0; at < copy.size(); ++at) {
    const auto kept = copy[at];
    for (const int value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      copy[at] = static_cast<std::uint8_t>(value);
      const char* failure = test::checkProjectStreamInput(copy.data(), copy.size());
      EXPECT_EQ(failure, nullptr) << "byte " << at << " = " << value << ": " << failure;
      refused += readTreeStream(copy.data(), copy.size()) ? 0 : 1;
    }
    copy[at] = kept;
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace loquen
