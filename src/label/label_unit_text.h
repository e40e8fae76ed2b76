#pragma once

// Helpers that turn unit counts and attributes into label field texts.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/structured_text/attribute_data.h"

namespace plloquen2::label_unit_text {

// A decimal number as a field text, in a buffer of its own (no allocation);
// the same digits as std::to_string.
class NumberText {
 public:
  template <class Integer>
  explicit NumberText(Integer value) : size_(static_cast<uint8_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_)) {}
  operator std::string_view() const { return std::string_view(digits_, size_); }
  std::string ToString() const { return std::string(digits_, size_); }

 private:
  char digits_[24];
  uint8_t size_;
};

inline NumberText Number(size_t value) { return NumberText(value); }
inline NumberText Signed(long long value) { return NumberText(value); }

// The attribute's value, or "xx" when it is absent or empty.
inline std::string AttributeOrXx(const StructuredTextAttributeData& data, std::string_view name) {
  const auto value = data.FindAttribute(name);
  return value == nullptr || value->empty() ? std::string("xx") : std::string(*value);
}

// "1" when the attribute is exactly "1", else "0".
inline std::string Flag(const StructuredTextAttributeData& data, std::string_view name) {
  const auto value = data.FindAttribute(name);
  return value != nullptr && *value == "1" ? "1" : "0";
}

}  // namespace plloquen2::label_unit_text
