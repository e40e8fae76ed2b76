// The metadata decoder against the generator's table of Metadata texts and
// the tagged texts it computed for them, and the splitting and base64
// rules on their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rdx_reader/rdx_fixture.h"
#include "rdx_reader/metadata_decoder.h"

namespace {

using namespace plsynthesisdata;
using loquen::test::rdxExpectations;
using loquen::test::utf8;

TEST(MetadataDecoder, EveryGeneratedCaseDecodesAsTheGeneratorSays) {
  const juce::var& cases = rdxExpectations()["metadata"];
  ASSERT_GE(cases.size(), 20) << "expected.json was not written";
  for (int i = 0; i < cases.size(); ++i) {
    const juce::var& row = cases[i];
    SCOPED_TRACE(row["name"].toString().toStdString());
    std::string edited = "untouched";
    std::string base = "untouched";
    const int result = DecodeMetadata(utf8(row["text"]), edited, base);
    ASSERT_EQ(result, static_cast<int>(row["result"]));
    if (result != 0) continue;
    EXPECT_EQ(edited, utf8(row["edited"]));
    EXPECT_EQ(base, utf8(row["base"]));
  }
}

TEST(MetadataDecoder, SplitKeepsOrDropsEmptyPiecesAndAlwaysEndsAnOpenText) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(SplitText("a;;b", ';', true), (Pieces{"a", "b"}));
  EXPECT_EQ(SplitText("a;;b", ';', false), (Pieces{"a", "", "b"}));
  EXPECT_EQ(SplitText("a;b;", ';', true), (Pieces{"a", "b", ""}));
  EXPECT_EQ(SplitText("a;b;", ';', false), (Pieces{"a", "b", ""}));
  EXPECT_EQ(SplitText("", ';', true), (Pieces{""}));
  EXPECT_EQ(SplitText(";", ';', true), (Pieces{""}));
  EXPECT_EQ(SplitText(std::string("x\0y", 3), '\0', true), (Pieces{"x", "y"}));
}

TEST(MetadataDecoder, Base64StopsAtPaddingOrAForeignCharacter) {
  const struct {
    const char* text;
    std::string bytes;
  } rows[] = {
      {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TWE", "Ma"}, {"TQ==", "M"}, {"TQ", "M"}, {"T", ""},
      {"TWFuTWFu", "ManMan"}, {"TWFu TWFu", "Man"}, {"TWFu\nTWFu", "Man"}, {"TW=Fu", "M"},
      {"+/+/", "\xfb\xff\xbf"}, {"", ""}, {"-_", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(DecodeBase64(row.text), row.bytes) << row.text;
}

TEST(MetadataDecoder, BuildRefusesNoRecordsAndDropsEmptyEnds) {
  std::string text = "untouched";
  EXPECT_EQ(BuildTaggedText({}, text), 5);
  WordRecord empty;
  empty.phoneme = "pau";
  WordRecord word;
  word.surface = "a";
  ASSERT_EQ(BuildTaggedText({empty, word, empty}, text), 0);
  EXPECT_EQ(text, "<acoustic_phrase><word chain=\"0\" hl=\"\" phoneme=\"\" pronunciation=\"\">a</word></acoustic_phrase>");
  ASSERT_EQ(BuildTaggedText({empty}, text), 0);
  EXPECT_EQ(text, "");
}

}  // namespace
