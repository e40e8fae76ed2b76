#pragma once

#include <map>
#include <string>

namespace plloquen2 {

// Named text attributes of a word, syllable or phrase of a StructuredText.
// Names are kept in byte order, which is also the order in which the tagged
// text prints them. An attribute present with an empty value is different
// from an absent one.
class StructuredTextAttributeData {
 public:
  using AttributeMap = std::map<std::string, std::string>;

  StructuredTextAttributeData() = default;
  virtual ~StructuredTextAttributeData() = default;
  // Declared so that the destructor does not suppress the moves: phrase and
  // syllable lists shift their elements by moving them.
  StructuredTextAttributeData(const StructuredTextAttributeData&) = default;
  StructuredTextAttributeData(StructuredTextAttributeData&&) noexcept = default;
  StructuredTextAttributeData& operator=(const StructuredTextAttributeData&) = default;
  StructuredTextAttributeData& operator=(StructuredTextAttributeData&&) noexcept = default;

  // The value, or nullptr when the attribute is absent.
  const std::string* FindAttribute(const std::string& name) const;
  std::string* FindAttribute(const std::string& name);

  // The value, or an empty text when the attribute is absent.
  std::string GetAttribute(const std::string& name) const;

  // Inserts the attribute or replaces its value.
  void SetAttribute(const std::string& name, const std::string& value);

  // Removes every attribute.
  void ClearAttributes();

  // Copies the attributes of other: with overwrite every one of them,
  // otherwise only those whose name is not present yet.
  void MergeAttributes(const StructuredTextAttributeData& other, bool overwrite);

  const AttributeMap& GetAttributes() const { return attributes_; }

 private:
  AttributeMap attributes_;
};

}  // namespace plloquen2
