#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/settable_string_list.h"

namespace plloquen2 {

class FixedLengthStringList;

// Cuts label texts into context fields by the delimiters of a label template.
// In a template every "*" marks one context field and the texts between the
// marks are the delimiters ("*^*-*+*=*/A:*..." has the fields p1, p2, ...).
//
// Analyze accepts a whole label line, or a pattern text that is open at one
// or both ends ("*-a+*", "*-36", "A^*"): an open start must be followed by a
// delimiter of the template, and the pattern is aligned with the first place
// in the template where its delimiters follow one another; an open end must
// come right after a delimiter. A field that is exactly "*" inside a pattern
// stays as "*" and stands for any text.
class LabelAnalyzer {
 public:
  LabelAnalyzer() = default;
  explicit LabelAnalyzer(std::string_view labelTemplate) { SetTemplate(labelTemplate); }

  // Throws std::invalid_argument for a template without fields or with two
  // fields not separated by a delimiter; the analyzer is then left unchanged.
  void SetTemplate(std::string_view labelTemplate);
  void Clear();

  bool IsEmpty() const { return fieldCount_ == 0; }
  const std::string& GetTemplate() const { return template_; }
  size_t GetFieldCount() const { return fieldCount_; }

  // Cuts text into GetFieldCount() fields (fields a pattern does not cover
  // are empty). False when the text does not fit the template, when a field
  // is longer than 32 bytes, or when no template is set.
  bool Analyze(std::string_view text, ISettableStringList& fields) const;
  bool Analyze(std::string_view text, FixedLengthStringList& fields) const;

 private:
  bool ParseFrom(std::string_view text, size_t position, size_t field, bool openEnd,
                 ISettableStringList& fields) const;

  std::string template_;
  std::string prefix_;                   // text before the first field
  std::vector<std::string> delimiters_;  // delimiters_[i] lies between field i and i + 1
  std::string suffix_;                   // text after the last field
  size_t fieldCount_ = 0;
};

}  // namespace plloquen2
