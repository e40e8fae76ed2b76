#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "label/fixed_length_string_list.h"

namespace plloquen2 {

// Collects the context fields of one label entry by category letter and
// 1-based field number, and gives them out in template order.
class ILabelWriter {
 public:
  // The units a category's fields are worked out from: the one before, the
  // one that holds the entry and the one after, or any other numbers that
  // tell them apart.
  using CarryKey = std::array<size_t, 3>;

  virtual ~ILabelWriter() = default;
  // Sets every field back to the layout's default.
  virtual void Reset() = 0;
  // Sets every field back to the default for the next entry of the label
  // this writer wrote the last entry of: the fields Carry keeps come over
  // from that entry.
  virtual void ResetForNextEntry() { Reset(); }
  // Whether the fields of a category were set from the same units for the
  // entry written last (before ResetForNextEntry): they are then kept as
  // they were set and true is returned. Otherwise false: the caller sets
  // them, and the writer keeps the units for the next entry. Only for a
  // category whose fields the caller of Carry alone sets, from nothing but
  // those units.
  virtual bool Carry(char, const CarryKey&) { return false; }
  // std::out_of_range for a category the layout does not have or a field
  // number outside 1..(fields of the category).
  virtual void Set(char category, int index, std::string_view text) = 0;
  // Set with the decimal text of value (the digits std::to_string gives).
  virtual void SetNumber(char category, int index, uint64_t value);
  // Whether Set keeps a field, or any field of a category; a writer of only
  // some fields lets the label data skip working out the others.
  virtual bool Keeps(char, int) const { return true; }
  virtual bool KeepsCategory(char) const { return true; }
  virtual bool KeepsEveryField() const { return true; }
  virtual void Write(FixedLengthStringList& fields) const = 0;
  // The label line: the template with every "*" replaced by its field.
  virtual std::string GetText() const = 0;
  virtual const char* GetTemplate() const = 0;
  virtual size_t GetFieldCount() const = 0;
};

// A writer over a template whose fields are grouped by category letters,
// the categories following one another in template order.
class CategoryLabelWriter : public ILabelWriter {
 public:
  struct Category {
    char letter;
    int count;
  };

  CategoryLabelWriter(const char* labelTemplate, std::vector<Category> categories, std::string defaultValue);

  // Keeps only the fields marked in kept, by template order (a field past
  // its end is not kept), and sets every field back to the default. Set then
  // ignores the other fields and Write leaves them empty, so a reader of a
  // few fields does not pay for the rest. An empty kept keeps every field.
  void KeepOnly(const std::vector<bool>& kept);

  void Reset() override;
  void ResetForNextEntry() override;
  bool Carry(char category, const CarryKey& units) override;
  void Set(char category, int index, std::string_view text) override;
  void SetNumber(char category, int index, uint64_t value) override;
  bool Keeps(char category, int index) const override;
  bool KeepsCategory(char category) const override;
  bool KeepsEveryField() const override { return kept_.empty(); }
  void Write(FixedLengthStringList& fields) const override;
  std::string GetText() const override;
  const char* GetTemplate() const override { return template_; }
  size_t GetFieldCount() const override { return fields_.size(); }
  std::string_view Get(char category, int index) const;

 private:
  size_t Offset(char category, int index, const char* operation) const {
    const unsigned char letter = static_cast<unsigned char>(category);
    if (letter >= 128 || offsets_[letter] < 0 || index < 1 || index > counts_[letter]) ThrowOutOfRange(operation);
    return static_cast<size_t>(offsets_[letter] + index - 1);
  }
  [[noreturn]] static void ThrowOutOfRange(const char* operation);
  // Whether Set keeps the field at offset.
  bool KeepsOffset(size_t offset) const { return kept_.empty() || kept_[offset] != 0; }

  // Moves to the next generation; false when the stamps started again.
  bool NextGeneration();

  const char* template_;
  std::vector<std::string_view> pieces_;  // template text around the fields
  std::string default_;
  FixedLengthStringList::StoredField storedDefault_;
  int offsets_[128];   // first field of each category letter, -1 when absent
  int counts_[128];
  // The field's text: its own when set since the last Reset, else the
  // default.
  std::string_view Field(size_t offset) const {
    if (stamps_[offset] != generation_) return default_;
    if (tooLong_[offset] != 0) return longTexts_[offset];
    return FixedLengthStringList::TextOf(fields_[offset]);
  }

  // The fields in the form a field list stores them, worked out once as
  // they are set; a text too long for a list is kept in longTexts_ instead
  // (tooLong_ set), for GetText, and Write fails on it.
  std::vector<FixedLengthStringList::StoredField> fields_;
  // The fields' codes once more, side by side, and Write's codes of every
  // field (the default's where a field is not set).
  std::vector<uint8_t> codes_;
  mutable std::vector<uint8_t> writtenCodes_;
  std::vector<std::string> longTexts_;
  std::vector<uint8_t> tooLong_;
  // The generation in which a text too long for a list was last set or
  // carried: before it, Write need not look for one.
  uint32_t longGeneration_ = 0;
  // Per field: the generation of the Reset after which it was last set; a
  // Reset moves to a new generation instead of rewriting every field.
  std::vector<uint32_t> stamps_;
  uint32_t generation_ = 1;
  // The generation of the last Write, and whether this generation's entry
  // follows that written one (ResetForNextEntry), so that Carry may keep
  // fields of it.
  mutable uint32_t written_ = 0;
  bool mayCarry_ = false;
  // Per category letter: the units its fields were set from, and in which
  // generation.
  struct Carried {
    CarryKey units{};
    uint32_t generation = 0;
  };
  Carried carried_[128];
  mutable std::vector<const FixedLengthStringList::StoredField*> stored_;  // Write's views of the fields
  std::vector<uint8_t> kept_;        // per field: 1 when kept; empty when every field is
  std::vector<size_t> keptFields_;   // the kept fields' indices
  bool keptCategories_[128];         // per letter: whether a field of it is kept
};

// HTS English layout (53 fields): categories p, a, b, c, d, e, f, g, h, i, j.
class HtsEnglishLabelWriter : public CategoryLabelWriter {
 public:
  HtsEnglishLabelWriter();
};

// HTS Japanese layout (50 fields): categories p, a, b, c, d, e, f, g, h, i, j, k.
class HtsJapaneseLabelWriter : public CategoryLabelWriter {
 public:
  HtsJapaneseLabelWriter();
};

// The named Japanese layout (144 fields): categories p, s, w, l, a, u, r with
// 18, 39, 32, 17, 14, 19 and 5 fields; every field defaults to "xx".
class JapaneseLoquenLabelWriter : public CategoryLabelWriter {
 public:
  JapaneseLoquenLabelWriter();
};

}  // namespace plloquen2
