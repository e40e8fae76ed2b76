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

// A node whose type, property name or string value is the given text.
std::vector<std::uint8_t> nodeWith(const std::string& text, int where) {
  const std::string type = where == 0 ? text : "T";
  const std::string name = where == 1 ? text : "p";
  const std::string value = where == 2 ? text : "v";
  std::vector<std::uint8_t> out(type.begin(), type.end());
  out.insert(out.end(), {0, 1, 1});
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), {0, 1, static_cast<std::uint8_t>(value.size() + 2), 5});
  out.insert(out.end(), value.begin(), value.end());
  out.insert(out.end(), {0, 0});
  return out;
}

TEST(ProjectStreamSeeds, TextsThatAreNotStrictUtf8AreRefusedAndCleanOnesReadBack) {
  for (int where = 0; where < 3; ++where) {
    for (const char* bad : {"\xc0\x80", "a\xc1\xbf", "\xe0\x80\xaf", "\xf0\x80\x80\xaf", "\xed\xa0\x80",
                            "\xf4\x90\x80\x80", "\xe3\x81", "\x80", "\xf8\x88\x80\x80\x80"}) {
      const auto bytes = nodeWith(bad, where);
      EXPECT_FALSE(readTreeStream(bytes.data(), bytes.size())) << where << " " << bad;
      EXPECT_EQ(test::checkProjectStreamInput(bytes.data(), bytes.size()), nullptr);
    }
    for (const char* good : {"x", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x98\x80", "\xc2\x80\xef\xbf\xbf"}) {
      const auto bytes = nodeWith(good, where);
      EXPECT_TRUE(readTreeStream(bytes.data(), bytes.size())) << where << " " << good;
      EXPECT_EQ(test::checkProjectStreamInput(bytes.data(), bytes.size()), nullptr) << where << " " << good;
    }
  }
}

// Doubles read back bit for bit, a NaN and the infinities among them (the
// fuzzer found a NaN that juce::var's comparison calls changed).
TEST(ProjectStreamSeeds, DoublesReadBackBitForBit) {
  for (const std::uint64_t bits : {0x3fd3333333333333ull, 0xfffffff62c322e30ull, 0x7ff8000000000000ull,
                                   0x7ff0000000000000ull, 0xfff0000000000000ull, 0x8000000000000000ull}) {
    std::vector<std::uint8_t> bytes{'T', 0, 1, 1, 'p', 0, 1, 9, 4};
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    bytes.push_back(0);
    ASSERT_TRUE(readTreeStream(bytes.data(), bytes.size())) << std::hex << bits;
    EXPECT_EQ(test::checkProjectStreamInput(bytes.data(), bytes.size()), nullptr) << std::hex << bits;
  }
  // A double turned into an integer of the same value is a change.
  juce::ValueTree asDouble("T"), asInt("T");
  asDouble.setProperty("p", 1.0, nullptr);
  asInt.setProperty("p", 1, nullptr);
  EXPECT_FALSE(test::sameTree(asDouble, asInt));
  EXPECT_TRUE(test::sameTree(asDouble, asDouble.createCopy()));
}

}  // namespace
}  // namespace loquen
