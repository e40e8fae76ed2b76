#include "text_analyzer/en_US/english_text_normalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "english_stream_checks.h"
#include "foundation/stream/converter_from_string_to_input_stream.h"

namespace plloquen2 {
namespace {

// Reads 1, 2, 3, 5, 12, 3.5, "," and "." (and nothing else: 11 and 7 are
// refused, 1 and 12 share their first arc's input).
EnglishTextNormalizer MakeFixture() {
  const std::string text =
      "0 1 1 one\n0 1 2 two\n0 2 3 three\n0 1 5 five\n0 4 1 <eps>\n4 1 2 twelve\n"
      "2 3 . point\n3 1 5 five\n0 1 . point\n0 1 , comma\n1\n2\n";
  EnglishTextNormalizer normalizer;
  ConverterFromStringToInputStream stream(text);
  EXPECT_TRUE(normalizer.GetNetwork().LoadFromText(stream, normalizer.GetInputSymbols(), normalizer.GetOutputSymbols()));
  return normalizer;
}

std::string Normalize(const EnglishTextNormalizer& normalizer, const std::vector<std::string>& words) {
  StructuredText text;
  for (const std::string& word : words) text.InsertWord(text.GetWordCount(), word);
  EXPECT_TRUE(normalizer.Normalize(text));
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) out += (i ? "|" : "") + text.GetWord(i).GetText();
  return out;
}

TEST(EnglishTextNormalizerTest, ConvertReadsOnlyWholeTokens) {
  const EnglishTextNormalizer normalizer = MakeFixture();
  std::string out = "kept";
  EXPECT_TRUE(normalizer.Convert("12", out));
  EXPECT_EQ(out, "twelve");
  EXPECT_TRUE(normalizer.Convert("3.5", out));
  EXPECT_EQ(out, "three point five");
  out = "kept";
  for (const char* refused : {"11", "3.", "12b", "7", "", "x"}) {
    EXPECT_FALSE(normalizer.Convert(refused, out)) << refused;
    EXPECT_EQ(out, "kept");
  }
}

TEST(EnglishTextNormalizerTest, WhiteSpaceAndNumberReadings) {
  const EnglishTextNormalizer normalizer = MakeFixture();
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{"plain"}, "plain"},
      {{"a  b\tc\nd"}, "a b c d"},
      {{"  a \r\n"}, " a "},
      {{"12 apples"}, " twelve apples"},           // a leading digit gets a space
      {{"a12b"}, "a twelveb"},                     // A refused, B read, the letter joins the last word
      {{"3.5"}, " three point five"},              // the decimal is read whole
      {{"3. x"}, " three. x"},                     // A is "3.", refused; the full stop is copied after
      {{"11.3"}, " one one point three"},          // no reading of B or C: byte by byte
      {{"1,2"}, " one, two"},                      // C read, the comma copied, then the next number
      {{"x 777 y"}, "x 777 y"},                    // refused every way: kept as written, with its space
      {{"x777"}, "x 777"},
      {{"(12)", "5"}, "( twelve)| five"},          // every word, mark words included
  };
  for (const Case& c : cases) EXPECT_EQ(Normalize(normalizer, c.words), c.expected) << c.words[0];
  EXPECT_EQ(Normalize(normalizer, {}), "");
}

TEST(EnglishTextNormalizerTest, StreamFormRoundTripsAndRefusesTruncation) {
  const EnglishTextNormalizer normalizer = MakeFixture();
  test::ExpectRoundTripAndTruncationErrors(normalizer);
  EnglishTextNormalizer loaded;
  MemoryStream stream;
  normalizer.ToStream(stream);
  stream.Rewind();
  loaded.FromStream(stream);
  std::string out;
  EXPECT_TRUE(loaded.Convert("12", out));
  EXPECT_EQ(out, "twelve");
  loaded.Clear();
  EXPECT_FALSE(loaded.Convert("12", out));
}

}  // namespace
}  // namespace plloquen2
