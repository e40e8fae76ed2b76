// Times typed into the Start and End cells, and blank texts.

#include "panels/sentence_list/cell_text_rules.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

using UtteranceListPanelImpl::isBlank;
using UtteranceListPanelImpl::parseSeconds;

// The tests pass plain strings to parseSeconds and isBlank. parseSeconds strips surrounding white
// space, the ideographic space included, then wants an optional sign and decimal digits with at
// most one point; other text gives an empty optional, not a partly read number.
TEST(ParseSeconds, ReadsSignedDecimalSecondsBetweenBlanks) {
  const juce::String ideographic = juce::String::charToString(0x3000);
  const std::vector<std::pair<juce::String, double>> accepted = {
      {"1.5", 1.5}, {" 2 ", 2.0}, {"-0.25", -0.25}, {".5", 0.5}, {"5.", 5.0}, {"+3", 3.0},
      {ideographic + "7.25" + ideographic, 7.25}, {"\t12.5\n", 12.5}, {"0", 0.0},
  };
  for (const auto& [text, value] : accepted) {
    const auto parsed = parseSeconds(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_DOUBLE_EQ(*parsed, value) << text;
  }
}

TEST(ParseSeconds, RefusesEverythingElse) {
  // Forms that strtod would accept, such as 1e3, 0x10, inf and nan, are refused too.
  for (const char* text : {"1e3", "1,5", "1.2.3", "+", "-", ".", "abc", "1s", "", "   ", "1 2", "0x10", "inf", "nan"})
    EXPECT_FALSE(parseSeconds(text).has_value()) << text;
}

TEST(ParseSeconds, RefusesTimesWhoseTicksDoNotFitSixtyFourBits) {
  // 2^63 ticks of 1/27,000,000 s are about 341,606,371,735 s.
  EXPECT_TRUE(parseSeconds("341606371735").has_value());
  // 341,606,371,735 s make 9,223,372,036,845,000,000 ticks; one more second adds 27,000,000 and
  // passes 2^63.
  EXPECT_FALSE(parseSeconds("341606371736").has_value());
  EXPECT_FALSE(parseSeconds("-341606371736").has_value());
  // 400 nines exceed even the range of a double, so the limit must also hold for infinity.
  EXPECT_FALSE(parseSeconds(juce::String::repeatedString("9", 400)).has_value());
}

TEST(IsBlank, OnlyEmptyAndWhiteSpaceTexts) {
  EXPECT_TRUE(isBlank(""));
  EXPECT_TRUE(isBlank(" \t\r\n"));
  EXPECT_TRUE(isBlank(juce::String::charToString(0x3000) + " "));
  EXPECT_FALSE(isBlank(" a "));
  EXPECT_FALSE(isBlank(juce::String::fromUTF8("\xe3\x81\x82")));
}

}  // namespace
}  // namespace loquen::test
