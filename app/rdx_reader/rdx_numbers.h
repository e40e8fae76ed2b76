#pragma once

// The number forms of the foreign project files, read the same whatever
// the process locale: a decimal number as C strtod reads it in the "C"
// locale, a base-10 unsigned number as strtoull reads it, and the
// "StartTime" form "hours:minutes:seconds".
//
// Leading white space (space, tab, line feed, vertical tab, form feed,
// carriage return) is skipped, one sign is allowed and characters after the
// number are ignored. A text that holds no number at its start, or a number
// out of the range of its type, gives no value (std::nullopt); callers
// decide what an empty text means before they ask.

#include <cstdint>
#include <optional>
#include <string_view>

namespace plsynthesisdata {

// strtod's reading: digits with "." as decimal point and an optional
// exponent, also "inf" and "nan".
std::optional<double> ParseNumber(std::string_view text);
// strtol's base-10 reading into 64 bits.
std::optional<int64_t> ParseInteger(std::string_view text);
// strtoull's base-10 reading: a "-" negates modulo 2^64 as strtoull does.
std::optional<uint64_t> ParseUnsigned(std::string_view text);

// Seconds of a "StartTime": without ":" 0; "h:rest" with no second ":" is
// h hours; "h:m:s" is h × 3600 + m × 60 + s. An empty part counts 0; a part
// that is not empty but holds no number gives std::nullopt.
std::optional<double> ParseTime(std::string_view text);

}  // namespace plsynthesisdata
