// The strict content scanner: the tokens of accepted content and every
// refusal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plml/plml_scanner.h"

namespace loquen {
namespace {

// The tokens as "kind:span[=value]" until the end or the first error.
std::vector<std::string> scan(const std::string& input) {
  // The scanner gets a pointer into input, which outlives it here. Offsets count bytes from its
  // start, so spans can be cut out of the same string.
  PlmlScanner scanner(input.c_str());
  std::vector<std::string> tokens;
  for (;;) {
    const PlmlToken token = scanner.next();
    // Kinds are written as numbers: 160 text, 161 start tag, 162 attribute, 163 end tag, 0 the end
    // and 255 an error. A character that is a token by itself has its own code, such as 62 for >
    // and 10 for a line feed.
    std::string text = std::to_string(token.kind);
    if (token.kind == PlmlToken::kText || token.kind == PlmlToken::kStartTag || token.kind == PlmlToken::kEndTag ||
        token.kind == PlmlToken::kAttribute) {
      text += ":" + input.substr(static_cast<size_t>(token.offset), static_cast<size_t>(token.length));
    }
    // An attribute's own span covers the name alone; the value has a second span without the
    // quotes.
    if (token.kind == PlmlToken::kAttribute) {
      text += "=" + input.substr(static_cast<size_t>(token.valueOffset), static_cast<size_t>(token.valueLength));
    } else {
      // Checked for each token that is not an attribute, so an offset of -1 can be relied on to
      // mean that there is no value.
      EXPECT_EQ(token.valueOffset, -1);
      EXPECT_EQ(token.valueLength, -1);
    }
    tokens.push_back(text);
    if (token.kind == PlmlToken::kEnd || token.kind == PlmlToken::kError) return tokens;
  }
}

TEST(PlmlScannerTest, TokensOfAcceptedContent) {
  // Markup characters are plain inside a value, and in text so are a quote and >. The entity &amp;
  // stays as written; the scanner decodes nothing.
  EXPECT_EQ(scan("a<word phoneme=\"k,o|N\" hl=\"<&>!\">x&amp;\"></word>\nb"),
            (std::vector<std::string>{"160:a", "161:word", "162:phoneme=k,o|N", "162:hl=<&>!", "62", "160:x&amp;\">",
                                      "163:word", "10", "160:b", "0"}));
  // Multi-byte sequences and a tab stay in one text token, whereas the carriage return ends it and
  // becomes token 13.
  EXPECT_EQ(scan("\xE3\x80\x80\t\xF0\x9F\x98\x80\r"),
            (std::vector<std::string>{"160:\xE3\x80\x80\t\xF0\x9F\x98\x80", "13", "0"}));
  // Siblings may repeat attribute names; the set empties at each end tag.
  EXPECT_EQ(scan("<a x=\"1\"></a><b x=\"2\"></b>"),
            (std::vector<std::string>{"161:a", "162:x=1", "62", "163:a", "161:b", "162:x=2", "62", "163:b", "0"}));
  EXPECT_EQ(scan("<_a.b-1></_a.b-1>"), (std::vector<std::string>{"161:_a.b-1", "62", "163:_a.b-1", "0"}));
  EXPECT_EQ(scan(""), (std::vector<std::string>{"0"}));
}

TEST(PlmlScannerTest, RefusesWhatItDoesNotAccept) {
  // The nested repeat is refused because attribute names are forgotten at an end tag, not at the
  // next start tag: the a of p still counts when w brings its own. A line feed is refused inside
  // an element but is a token of its own outside.
  const struct {
    const char* what;
    std::string input;
  } refusals[] = {
      {"element left open", "<word>a"},
      {"end tag of another case", "<word>a</Word>"},
      {"end tag with a space", "<word>a</word >"},
      {"end tag without open element", "a</word>"},
      {"self-closing tag", "<word/>"},
      {"single quotes", "<word a='1'></word>"},
      {"two spaces before a name", "<word  a=\"1\"></word>"},
      {"space around the equals sign", "<word a =\"1\"></word>"},
      {"tab inside a value", "<word a=\"1\t2\"></word>"},
      {"line feed inside a value", "<word a=\"1\n2\"></word>"},
      {"value not closed", "<word a=\"12></word>"},
      {"repeated attribute", "<word a=\"1\" a=\"2\"></word>"},
      {"nested repeat before an end tag", "<p a=\"1\"><w a=\"2\"></w></p>"},
      {"line feed inside an element", "<word>a\nb</word>"},
      {"byte 0x01", "a\x01"},
      {"byte 0x01 first", "\x01"},
      {"less-than and a space", "a< b"},
      {"less-than then a letter is a tag never closed", "a<b"},
      {"comment", "<!-- x -->"},
      {"processing instruction", "<?xml version=\"1.0\"?>"},
      {"less-than at the end", "a<"},
      {"tag name with a digit first", "<1a></1a>"},
      {"overlong encoding", "\xC0\xAF"},
      {"surrogate", "\xED\xA0\x80"},
      {"U+FFFE", "\xEF\xBF\xBE"},
      {"cut-off sequence", "a\xE3\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const auto& refusal : refusals) {
    const std::vector<std::string> tokens = scan(refusal.input);
    // Only the last token is compared, since valid tokens may come first: "a</word>" gives the
    // text a and then the error.
    EXPECT_EQ(tokens.back(), "255") << refusal.what;
  }
  // After an error the scanner keeps answering errors.
  PlmlScanner scanner("\x01 more");
  EXPECT_EQ(scanner.next().kind, PlmlToken::kError);
  // The rest of the input would be valid text, so a second error shows that the scanner does not
  // resume after the bad byte.
  EXPECT_EQ(scanner.next().kind, PlmlToken::kError);
}

}  // namespace
}  // namespace loquen
