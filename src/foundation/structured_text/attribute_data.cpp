#include "foundation/structured_text/attribute_data.h"

#include <algorithm>

namespace plloquen2 {

StructuredTextAttributeData::AttributeList::const_iterator StructuredTextAttributeData::LowerBound(
    const std::string& name) const {
  return std::lower_bound(attributes_.begin(), attributes_.end(), name,
                          [](const Attribute& attribute, const std::string& key) { return attribute.first < key; });
}

const std::string* StructuredTextAttributeData::FindAttribute(const std::string& name) const {
  const auto found = LowerBound(name);
  return found == attributes_.end() || found->first != name ? nullptr : &found->second;
}

std::string* StructuredTextAttributeData::FindAttribute(const std::string& name) {
  return const_cast<std::string*>(std::as_const(*this).FindAttribute(name));
}

std::string StructuredTextAttributeData::GetAttribute(const std::string& name) const {
  const std::string* value = FindAttribute(name);
  return value ? *value : std::string();
}

void StructuredTextAttributeData::SetAttribute(const std::string& name, const std::string& value) {
  const auto found = LowerBound(name);
  if (found != attributes_.end() && found->first == name) {
    attributes_[static_cast<size_t>(found - attributes_.begin())].second = value;
    return;
  }
  // The new attribute is made before the array may move: name and value
  // may be texts of this very element.
  Attribute attribute(name, value);
  const size_t position = static_cast<size_t>(found - attributes_.begin());
  // Grown by a quarter (at least four), not doubled: most elements stop at
  // a few attributes, and a doubled array would leave them half empty.
  if (attributes_.size() == attributes_.capacity()) {
    attributes_.reserve(attributes_.size() + std::max<size_t>(4, attributes_.size() / 4));
  }
  attributes_.insert(attributes_.begin() + static_cast<std::ptrdiff_t>(position), std::move(attribute));
}

void StructuredTextAttributeData::ClearAttributes() { attributes_.clear(); }

void StructuredTextAttributeData::MergeAttributes(const StructuredTextAttributeData& other, bool overwrite) {
  if (&other == this) return;
  for (const auto& [name, value] : other.attributes_) {
    if (overwrite) {
      SetAttribute(name, value);
    } else if (FindAttribute(name) == nullptr) {
      SetAttribute(name, value);
    }
  }
}

}  // namespace plloquen2
