#pragma once

// Helpers that turn unit counts and attributes into label field texts.

#include <array>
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

// The value's text, or "xx" when it is absent or empty.
inline std::string TextOrXx(const StructuredTextAttributeValue& value) {
  return value == nullptr || value->empty() ? std::string("xx") : std::string(*value);
}

// The attribute's value, or "xx" when it is absent or empty.
inline std::string AttributeOrXx(const StructuredTextAttributeData& data, std::string_view name) {
  return TextOrXx(data.FindAttribute(name));
}

// Whether the value is exactly "1".
inline bool IsOne(const StructuredTextAttributeValue& value) { return value != nullptr && *value == "1"; }

// "1" when the attribute is exactly "1", else "0".
inline std::string Flag(const StructuredTextAttributeData& data, std::string_view name) {
  return IsOne(data.FindAttribute(name)) ? "1" : "0";
}

// The values of several attributes of an element (names in byte order),
// found in one pass over its attributes, which are kept in that order; null
// where a name is absent. The same values as FindAttribute of each name.
template <size_t N>
std::array<StructuredTextAttributeValue, N> FindAttributes(const StructuredTextAttributeData& data,
                                                           const std::array<std::string_view, N>& names) {
  std::array<StructuredTextAttributeValue, N> values{};
  size_t k = 0;
  data.ForEachAttribute([&](std::string_view name, std::string_view value) {
    while (k < N && names[k] < name) ++k;
    if (k < N && names[k] == name) values[k++] = StructuredTextAttributeValue(value);
  });
  return values;
}

}  // namespace plloquen2::label_unit_text
