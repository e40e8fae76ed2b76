// The phoneme sequence of analysed markup and the text forms of the edit
// lists.

#include <gtest/gtest.h>

#include <cmath>

#include "data/ticks.h"
#include "data/value_lists.h"

namespace loquen::test {
namespace {

// The expected strings show the framing: "sil" opens and closes the sequence, "pau" stands between
// two phrases, and both the comma and the bar in "k,o|N" separate phonemes. When no phoneme is
// found the result is empty, without even the two "sil".
TEST(ValueListsTest, PhonemeSequenceOfAnalysedMarkup) {
  struct {
    const char* markup;
    const char* phonemes;  // joined with " "; empty for none
  } cases[] = {
      {"<plml><acoustic_phrase><word phoneme=\"k,o|N\">a</word></acoustic_phrase>"
       "<acoustic_phrase><word phoneme=\"a\">b</word></acoustic_phrase></plml>",
       "sil k o N pau a sil"},
      // Empty tokens are kept, an empty attribute adds nothing, words
      // outside phrases and other children are not read.
      {"<plml><acoustic_phrase><word phoneme=\"a,,i\">x</word><word phoneme=\"\">y</word><other phoneme=\"z\"/>"
       "</acoustic_phrase><word phoneme=\"u\"/></plml>",
       "sil a  i sil"},
      {"", ""},
      {"not markup", ""},
      {"<plml><acoustic_phrase><word>no phonemes</word></acoustic_phrase></plml>", ""},
  };
  for (const auto& c : cases) {
    // Joining with a space makes a kept empty token visible: "a,,i" comes out with two spaces
    // between "a" and "i".
    EXPECT_EQ(phonemesFromAnalysedMarkup(c.markup).joinIntoString(" "), c.phonemes) << c.markup;
  }
}

// Keys are read in seconds and held in whole milliseconds, so "0.5" gives 500 and "0.0005" rounds
// up to 1. A key that is no number becomes 0, but an item whose key is negative or beyond
// 2147483647 ms is dropped. A missing value is NAN. An empty item between commas is kept as {0,
// NAN}, while a trailing comma adds none.
TEST(ValueListsTest, ParsesPositionValueLists) {
  struct {
    const char* text;
    std::vector<PositionValue> items;
  } cases[] = {
      {"0.5:1,abc:2", {{500, 1.0}, {0, 2.0}}},
      {"3", {{3000, NAN}}},
      {"2.150:", {{2150, NAN}}},
      {"-0.5:1,1:2", {{1000, 2.0}}},
      {"0.0005:1,2147483.647:2,2147483.648:3", {{1, 1.0}, {2147483647, 2.0}}},
      {"1:2,,3:4", {{1000, 2.0}, {0, NAN}, {3000, 4.0}}},
      {"1:2,", {{1000, 2.0}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::vector<PositionValue> items = parseTimeValueList(c.text);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(items.size(), c.items.size()) << c.text;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].first, c.items[i].first) << c.text << " item " << i;
      // NAN is unequal to itself, so EXPECT_EQ would fail even on the right result.
      if (std::isnan(c.items[i].second)) {
        EXPECT_TRUE(std::isnan(items[i].second)) << c.text << " item " << i;
      } else {
        EXPECT_EQ(items[i].second, c.items[i].second) << c.text << " item " << i;
      }
    }
  }
}

// NAN and infinity both leave nothing after the colon. Zero key decimals do not cut the key to
// whole seconds: 12000 gives "12", but 1234567 gives "1234.57".
TEST(ValueListsTest, FormatsPositionValueLists) {
  struct {
    std::vector<PositionValue> items;
    int keyDecimals;
    int valueDecimals;
    const char* text;
  } cases[] = {
      {{{12000, 0.085}}, 0, 3, "12:0.085"},
      {{{12400, -0.15338}}, 3, 4, "12.400:-0.1534"},
      {{{3000, NAN}}, 3, 4, "3.000:"},
      {{{1500, INFINITY}, {2000, 1.0}}, 3, 0, "1.500:,2.000:1"},
      {{{1234567, 0.5}}, 0, 1, "1234.57:0.5"},
      {{}, 3, 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(formatTimeValueList(c.items, c.keyDecimals, c.valueDecimals), c.text);
  // Written and read again, keys and rounded values come back.
  const auto back = parseTimeValueList(formatTimeValueList({{12400, -0.15338}, {13000, NAN}}, 3, 4));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].first, 12400);
  // Four value decimals were written, so -0.15338 returns as -0.1534.
  EXPECT_DOUBLE_EQ(back[0].second, -0.1534);
  EXPECT_TRUE(std::isnan(back[1].second));
}

TEST(ValueListsTest, ParsesSecondsLists) {
  // 0.1 s is 2'700'000 ticks, which makes 27'000'000 ticks a second. An empty item is marked
  // kUnsetTicks and keeps its place.
  EXPECT_EQ(parseSecondsListToTicks("0.1,,0.2"), (std::vector<int64_t>{2'700'000, kUnsetTicks, 5'400'000}));
  // Ticks are finer than milliseconds, so 0.0005 s stays exact at 13'500. Text that is no number
  // gives 0, not the unset mark.
  EXPECT_EQ(parseSecondsListToTicks("0.0005,x"), (std::vector<int64_t>{13'500, 0}));
  EXPECT_TRUE(parseSecondsListToTicks("").empty());
}

}  // namespace
}  // namespace loquen::test
