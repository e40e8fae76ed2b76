#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "label/fixed_length_string_list.h"

namespace plloquen2 {

class ILabelPattern {
 public:
  virtual ~ILabelPattern() = default;
  // Whether the context fields of a label entry match the pattern.
  virtual bool Match(const FixedLengthStringList& fields) const = 0;
};

// A pattern cut into context fields: every field the pattern gives must be
// equal in the label, where "?" stands for any one character (so the lengths
// must agree). Fields the pattern leaves empty or gives as "*" are free.
class LabelPattern : public ILabelPattern {
 public:
  // Throws std::invalid_argument for a field that holds "*" beside other text.
  explicit LabelPattern(const FixedLengthStringList& fields);

  // One field the pattern gives: its index, its text, and whether the text
  // holds a "?".
  struct Condition {
    uint32_t index;
    bool wildcard;
    std::string text;
  };

  bool Match(const FixedLengthStringList& fields) const override;
  size_t GetConditionCount() const { return conditions_.size(); }
  const std::vector<Condition>& GetConditions() const { return conditions_; }

 private:
  std::vector<Condition> conditions_;
};

}  // namespace plloquen2
