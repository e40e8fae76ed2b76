#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plloquen2 {

// What FindAttribute returns, used like a pointer to the value: null when
// the attribute is absent, else the value's text.
class StructuredTextAttributeValue {
 public:
  StructuredTextAttributeValue() = default;
  StructuredTextAttributeValue(std::nullptr_t) {}
  explicit StructuredTextAttributeValue(std::string_view value) : value_(value), present_(true) {}

  explicit operator bool() const { return present_; }
  friend bool operator==(const StructuredTextAttributeValue& value, std::nullptr_t) { return !value.present_; }
  // An absent attribute reads as an empty text.
  const std::string_view& operator*() const { return value_; }
  const std::string_view* operator->() const { return &value_; }

 private:
  std::string_view value_;
  bool present_ = false;
};

// Named text attributes of a word, syllable or phrase of a StructuredText.
// Names are kept in byte order, which is also the order in which the tagged
// text prints them. An attribute present with an empty value is different
// from an absent one.
//
// The attributes of an element lie in one packed block: per attribute the
// length of its name and of its value, then the two texts, in name order.
// An analysed text holds some twenty attributes for each of its words, most
// of them a few bytes long, and a long text hundreds of thousands of them:
// a block takes about the room of its texts instead of two strings an
// attribute. A view that FindAttribute returns stays valid until an
// attribute of the same element is set or removed.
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

  // The value, or null when the attribute is absent.
  StructuredTextAttributeValue FindAttribute(std::string_view name) const;

  // The value, or an empty text when the attribute is absent.
  std::string GetAttribute(std::string_view name) const;

  // Inserts the attribute or replaces its value. name and value may be
  // views into this element's own attributes.
  void SetAttribute(std::string_view name, std::string_view value);

  // Removes every attribute.
  void ClearAttributes();

  // Copies the attributes of other: with overwrite every one of them,
  // otherwise only those whose name is not present yet.
  void MergeAttributes(const StructuredTextAttributeData& other, bool overwrite);

  // Calls visit(name, value) for every attribute, in name order; the views
  // stay valid while the element is not changed.
  template <typename Visit>
  void ForEachAttribute(Visit&& visit) const {
    for (size_t at = 0; at < block_.size();) {
      const Slot slot = ReadSlot(at);
      visit(slot.name, slot.value);
      at = slot.end;
    }
  }

  // Every attribute, in name order, as a copy.
  AttributeList GetAttributes() const;
  bool HasAttributes() const { return !block_.empty(); }

 private:
  // One attribute of the block: its texts and where the next one begins.
  struct Slot {
    std::string_view name;
    std::string_view value;
    size_t begin;
    size_t valueBegin;
    size_t end;
  };
  Slot ReadSlot(size_t at) const;
  // The attribute of that name, or the one before which it would be
  // inserted (begin == end == block size past the last).
  Slot LowerBound(std::string_view name, bool& found) const;
  // Makes room for more bytes, by a quarter of the block at least, not
  // doubled: most elements stop at a few attributes.
  void Grow(size_t more);

  std::vector<char> block_;
};

}  // namespace plloquen2
