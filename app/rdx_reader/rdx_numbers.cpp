/*
 * Parses numbers with std::from_chars, which ignores the process locale. The three number parsers
 * share one scheme: takeSign strips white space and a sign, from_chars reads the bare magnitude,
 * and the sign is applied at the end. ParseTime splits its text at the colons and leaves the parts
 * to ParseInteger and ParseNumber.
 */
#include "rdx_reader/rdx_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace plsynthesisdata {

namespace {

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips the white space and one sign; true for "-".
bool takeSign(std::string_view& text) {
  // Shortens the caller's view in place, so the caller goes on with the text after the sign.
  size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  text.remove_prefix(i);
  if (text.empty()) return false;
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  return negative;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only `text` to lower case, so `word` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  const bool negative = takeSign(text);
  // from_chars refuses a sign of its own; a second sign is no number.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  // A prefix test, so "INFINITY" passes as well. Infinity and NaN count as numbers here, and
  // callers must expect them.
  if (startsWithNoCase(text, "inf")) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (startsWithNoCase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::general);
  if (error != std::errc()) return std::nullopt;
  (void)end;
  return negative ? -value : value;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  const bool negative = takeSign(text);
  if (text.empty() || !isDigit(text.front())) return std::nullopt;
  // Read unsigned because the magnitude of the smallest int64_t, 2^63, does not fit in int64_t.
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
  if (error != std::errc()) return std::nullopt;
  (void)end;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (negative) {
    if (magnitude > kMax + 1) return std::nullopt;
    // The magnitude 2^63 is answered directly, since casting it and then negating would not work
    // within int64_t.
    return magnitude == kMax + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMax) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

std::optional<uint64_t> ParseUnsigned(std::string_view text) {
  const bool negative = takeSign(text);
  if (text.empty() || !isDigit(text.front())) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (error != std::errc()) return std::nullopt;
  (void)end;
  // Unsigned subtraction wraps, so "-1" gives 2^64 - 1.
  return negative ? uint64_t{0} - value : value;
}

std::optional<double> ParseTime(std::string_view text) {
  const size_t first = text.find(':');
  if (first == std::string_view::npos) return 0.0;
  const std::string_view hoursText = text.substr(0, first);
  std::optional<int64_t> hours = hoursText.empty() ? std::optional<int64_t>(0) : ParseInteger(hoursText);
  if (!hours) return std::nullopt;
  const std::string_view rest = text.substr(first + 1);
  const size_t second = rest.find(':');
  // "2:30" gives 7200: the text after the only colon is dropped without being parsed.
  if (second == std::string_view::npos) return static_cast<double>(*hours) * 3600.0;
  const std::string_view minutesText = rest.substr(0, second);
  const std::string_view secondsText = rest.substr(second + 1);
  const std::optional<int64_t> minutes =
      minutesText.empty() ? std::optional<int64_t>(0) : ParseInteger(minutesText);
  const std::optional<double> seconds =
      secondsText.empty() ? std::optional<double>(0.0) : ParseNumber(secondsText);
  if (!minutes || !seconds) return std::nullopt;
  // "1:02:03.5" gives 3600 + 120 + 3.5 = 3723.5. Minutes and seconds are not limited to 59, so
  // "0:90:0" gives 5400.
  return static_cast<double>(*hours) * 3600.0 + static_cast<double>(*minutes) * 60.0 + *seconds;
}

}  // namespace plsynthesisdata
