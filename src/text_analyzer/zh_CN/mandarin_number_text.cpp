#include "text_analyzer/zh_CN/mandarin_number_text.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace plloquen2 {
namespace {

// The text after leading white space and, unless a sign is allowed to
// follow, one "+".
std::string_view SkipLead(std::string_view text, bool allowMinus) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-' || !allowMinus)) text.remove_prefix(1);
  return text;
}

template <typename Value, typename... Format>
Value Parse(std::string_view text, const char* operation, bool allowMinus, Format... format) {
  text = SkipLead(text, allowMinus);
  Value value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format...);
  if (error == std::errc::result_out_of_range) {
    throw std::out_of_range(std::string(operation) + " Number is out of range.");
  }
  if (error != std::errc() || end == text.data()) {
    throw std::invalid_argument(std::string(operation) + " Text does not begin with a number.");
  }
  return value;
}

}  // namespace

uint64_t ParseLeadingUnsigned(std::string_view text, const char* operation) {
  return Parse<uint64_t>(text, operation, false, 10);
}

int ParseLeadingInt(std::string_view text, const char* operation) { return Parse<int>(text, operation, true, 10); }

double ParseLeadingDouble(std::string_view text, const char* operation) {
  return Parse<double>(text, operation, true, std::chars_format::general);
}

}  // namespace plloquen2
