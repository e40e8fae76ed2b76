// Version comparison, extension removal, file existence, number lists and
// HMAC-SHA-256 (against openssl).

#include "app/support/app_test_support.h"
#include "common/common_utilities.h"
#include "common/number_list.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using loquen::CommonUtilities;

// Pins the text, version and file helpers and the keyed hash against fixed expectations. Most
// tests walk a table of inputs with their expected results, so a new case is one more row. The
// hash has no table: random keys and messages go both to hmacSha256 and to the openssl command
// line, and the two digests must agree. Tests that need files put them in the folder given by
// testHome.
TEST(CommonUtilities, CompareVersions) {
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"1.3.10.0", "1.3.9.5", 1}, {"2", "10", -1},      {"1.2", "1.2.0", 0},  {"", "1.0", 1},
      {"1.0", "", -1},            {"1.a", "1.0", 0},    {"", "", 1},          {"1.10", "1.9", 1},
      {"1.2", "1.2.1", 0},        {" 3.x1", "3.0", 0},  {"1..2", "1.0.1", 1}, {"-1", "0", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommonUtilities::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(CommonUtilities, RemoveExtension) {
  // Only the text from the last dot on goes, so voice.part.dat keeps voice.part, a lone trailing
  // dot is dropped and .dat leaves nothing.
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {{"voice.part.dat", "voice.part"}, {".dat", ""}, {"voice", "voice"}, {"voice.", "voice"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CommonUtilities::removeExtension(c.name), juce::String(c.expected)) << c.name;
}

TEST(CommonUtilities, FileExistsForFilesAndFolders) {
  const auto home = loquen::test::testHome();
  ASSERT_TRUE(home.getChildFile("present.txt").replaceWithText("x"));
  // A folder has to count as existing too, not only a regular file.
  ASSERT_TRUE(home.getChildFile("folder").createDirectory());
  EXPECT_TRUE(CommonUtilities::fileExists(home, "present.txt"));
  EXPECT_TRUE(CommonUtilities::fileExists(home, "folder"));
  EXPECT_FALSE(CommonUtilities::fileExists(home, "absent.txt"));
}

TEST(ParseNumberList, ItemsEmptyItemsAndTrailingComma) {
  // An empty item becomes NaN while an unreadable one such as x becomes 0. A trailing comma adds
  // no item: "1,2," gives two numbers and "," just one NaN.
  const struct {
    const char* text;
    std::vector<double> expected;  // NaN stands for an empty item
  } cases[] = {
      {"0.5,,1", {0.5, NAN, 1.0}},
      {"1,2,", {1.0, 2.0}},
      {"", {}},
      {",3", {NAN, 3.0}},
      {" 2.5e1, x, -0.25", {25.0, 0.0, -0.25}},
      {",", {NAN}},
  };
  for (const auto& c : cases) {
    const auto numbers = loquen::parseNumberList(c.text);
    // Has to stop the test on a mismatch, because the loop below indexes the expected items by the
    // size of the parsed list.
    ASSERT_EQ(numbers.size(), static_cast<int>(c.expected.size())) << c.text;
    for (int i = 0; i < numbers.size(); ++i) {
      // NaN compares unequal to itself, so empty items need their own check.
      if (std::isnan(c.expected[static_cast<std::size_t>(i)]))
        EXPECT_TRUE(std::isnan(numbers[i])) << c.text << " item " << i;
      else
        EXPECT_DOUBLE_EQ(numbers[i], c.expected[static_cast<std::size_t>(i)]) << c.text << " item " << i;
    }
  }
}

TEST(CommonUtilities, HmacSha256AgreesWithOpenssl) {
  PLLOQUEN2_REQUIRE_TOOL("openssl");
  // The fixed seed gives the same keys and messages in every run, so a failure can be repeated.
  juce::Random random(20261228);
  // The lengths cover an empty message, one shorter than a 64-byte SHA-256 block, and one that
  // spans several blocks.
  for (const std::size_t messageLength : {std::size_t{0}, std::size_t{13}, std::size_t{200}}) {
    juce::MemoryBlock key(64);
    random.fillBitsRandomly(key.getData(), key.getSize());
    juce::MemoryBlock message(messageLength);
    random.fillBitsRandomly(message.getData(), message.getSize());
    const auto messageFile = loquen::test::testHome().getChildFile("message.bin");
    // The file must start out empty in each round, since appendData would otherwise add to the
    // message of the round before.
    ASSERT_TRUE(messageFile.deleteFile() && messageFile.create());  // replaceWithData deletes on 0 bytes
    ASSERT_TRUE(messageFile.appendData(message.getData(), message.getSize()));

    // The key goes over as 128 hex digits without spaces (group size 0). With -r openssl prints
    // the digest first, which is why the first 64 characters of its output are compared below.
    const auto result = plloquen2::test::RunCommand(
        "openssl dgst -sha256 -mac HMAC -macopt hexkey:" + juce::String::toHexString(key.getData(), 64, 0).toStdString() +
        " -r " + plloquen2::test::ShellQuote(messageFile.getFullPathName().toStdString()));
    ASSERT_EQ(result.exitCode, 0);
    const auto mac = CommonUtilities::hmacSha256(key.getData(), 64, message.getData(), message.getSize());
    ASSERT_EQ(mac.getSize(), 32u);
    EXPECT_EQ(juce::String::toHexString(mac.getData(), 32, 0).toStdString(), result.output.substr(0, 64))
        << "message of " << messageLength << " bytes";
  }
}

TEST(CommonUtilities, HmacSha256RefusesKeysOtherThan64Bytes) {
  // One byte longer than the accepted key, so that the longest length tried, 65, still stays
  // inside the array.
  const char key[65] = {};
  for (const std::size_t length : {std::size_t{0}, std::size_t{32}, std::size_t{63}, std::size_t{65}})
    EXPECT_EQ(CommonUtilities::hmacSha256(key, length, "m", 1).getSize(), 0u) << length;
}

}  // namespace
