#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plloquen2 {

// Named text attributes of a word, syllable or phrase of a StructuredText.
// Names are kept in byte order, which is also the order in which the tagged
// text prints them. An attribute present with an empty value is different
// from an absent one.
//
// The attributes lie in one sorted array per element rather than a node
// per attribute: an analysed text holds some twenty attributes for each of
// its words, and a long text hundreds of thousands of them. A pointer that
// FindAttribute returns stays valid until an attribute is added to or
// removed from the same element.
class StructuredTextAttributeData {
 public:
  using Attribute = std::pair<std::string, std::string>;
  using AttributeList = std::vector<Attribute>;
  // Attributes by name, as a reader collects them.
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

  // Every attribute, in name order.
  const AttributeList& GetAttributes() const { return attributes_; }

 private:
  AttributeList::const_iterator LowerBound(const std::string& name) const;

  AttributeList attributes_;
};

}  // namespace plloquen2
