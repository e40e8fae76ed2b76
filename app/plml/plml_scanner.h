#pragma once

// A strict scanner of PLML content: text, start tags with attributes in
// double quotes after exactly one space, and end tags that close the
// innermost open element. Anything else ("<!", "<?", "/>", single quotes,
// control characters other than tab and line breaks, malformed UTF-8)
// yields the error token, after which the caller stops. Line breaks are
// tokens of their own between top-level pieces and errors inside elements.
//
//   PlmlScanner scanner(bytes);
//   for (PlmlToken token = scanner.next(); token.kind != PlmlToken::kEnd; token = scanner.next()) { ... }

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace loquen {

struct PlmlToken {
  static constexpr int kEnd = 0;
  static constexpr int kLineFeed = 10;
  static constexpr int kCarriageReturn = 13;
  static constexpr int kStartTagClosed = 62;  // ">"
  static constexpr int kText = 160;
  static constexpr int kStartTag = 161;
  static constexpr int kAttribute = 162;
  static constexpr int kEndTag = 163;
  static constexpr int kError = 255;

  int kind = kEnd;
  // The text, tag name or attribute name: byte offset and length.
  int offset = 0;
  int length = 0;
  // The attribute value; -1 for the other kinds.
  int valueOffset = -1;
  int valueLength = -1;
};

class PlmlScanner {
 public:
  // `input` is a NUL-terminated UTF-8 byte string that outlives the scanner.
  explicit PlmlScanner(const char* input);

  PlmlToken next();

 private:
  PlmlToken nextInContent();
  PlmlToken nextInStartTag();
  PlmlToken error();
  // The length of a name (a letter or "_", then letters, digits, "-", "."
  // and "_") at `at`; 0 when none starts there.
  int nameLength(int at) const;
  // The length of one well-formed UTF-8 sequence of an XML character at
  // `at` (U+0080 upwards, no surrogates, no U+FFFE or U+FFFF); 0 otherwise.
  int xmlSequenceLength(int at) const;
  unsigned char byteAt(int at) const { return static_cast<unsigned char>(input[at]); }

  const char* input;
  int cursor = 0;
  bool insideStartTag = false;
  bool failed = false;
  std::vector<std::string_view> openTags;
  std::set<std::string_view> attributeNames;
};

}  // namespace loquen
