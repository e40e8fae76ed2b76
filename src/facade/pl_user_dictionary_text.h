#pragma once

// The text form of user dictionaries as the engine reads it, for programs
// that edit these files: one entry per line,
//   representation [pronunciation] KEY="value",KEY2='value',KEY3=value
// with ";;;" starting a comment. An editor that reads its files through
// these functions shows exactly the entries the analyzers load.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plloquen2 {

struct PLUserDictionaryLine {
  bool valid = false;
  std::string representation;
  std::string pronunciation;
  // Retained key and value pairs, in the order of the line; values keep
  // their backslashes as written.
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Reads one line (without its line end).
PLUserDictionaryLine PLParseUserDictionaryLine(std::string_view line);

// The file bytes as UTF-8 text: a leading UTF-8 byte-order mark is skipped,
// text with a UTF-16 byte-order mark (either byte order) is converted.
// Nothing for UTF-16 that cannot be converted (odd length, lone surrogate).
std::optional<std::string> PLDecodeUserDictionaryText(std::string_view bytes);

// Splits a text into lines at LF, CR LF and a lone CR; the views point into
// text.
std::vector<std::string_view> PLSplitUserDictionaryLines(std::string_view text);

// An entry that the Japanese analyzer would refuse (PLAnalyzer::CheckUserDictionary).
struct PLUserDictionaryRefusal {
  // 1 for the first line; 0 when the text as a whole cannot be decoded.
  size_t lineNumber = 0;
  // The line as it stands, without its line end.
  std::string line;
  // Why, naming the refused value's file key (POS, COST, READ, ...).
  std::string reason;
};

}  // namespace plloquen2
