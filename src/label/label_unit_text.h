#pragma once

// Helpers that turn unit counts and attributes into label field texts.

#include <cstddef>
#include <string>

#include "foundation/structured_text/attribute_data.h"

namespace plloquen2::label_unit_text {

inline std::string Number(size_t value) { return std::to_string(value); }
inline std::string Signed(long long value) { return std::to_string(value); }

// The attribute's value, or "xx" when it is absent or empty.
inline std::string AttributeOrXx(const StructuredTextAttributeData& data, const std::string& name) {
  const std::string* value = data.FindAttribute(name);
  return value == nullptr || value->empty() ? std::string("xx") : *value;
}
inline std::string AttributeOrXx(const StructuredTextAttributeData& data, const char* name) {
  return AttributeOrXx(data, std::string(name));
}

// "1" when the attribute is exactly "1", else "0".
inline std::string Flag(const StructuredTextAttributeData& data, const char* name) {
  const std::string* value = data.FindAttribute(name);
  return value != nullptr && *value == "1" ? "1" : "0";
}

}  // namespace plloquen2::label_unit_text
