#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "label/label_unit_text.h"

namespace plloquen2 {
namespace {

using label_unit_text::FindAttributes;

// Several attributes found in one pass are those found one by one: names
// absent before, between and after the element's, a name that is the start
// of another, an empty value, an element without attributes.
TEST(LabelUnitText, FindsSeveralAttributesAsEachIsFoundAlone) {
  constexpr std::array<std::string_view, 6> names = {"_a", "_lang", "_lang_dependent_attr1", "_word_class", "hl", "z"};
  const std::vector<std::vector<std::pair<std::string, std::string>>> elements = {
      {},
      {{"_lang_dependent_attr1", "3"}, {"_word_class", "02"}, {"hl", "lhh"}},
      {{"_lang", ""}, {"_lang_dependent_attr10", "x"}, {"b", "1"}, {"hl", ""}},
      {{"", "root"}, {"_", "u"}, {"_a", "1"}, {"_word_clas", "y"}, {"ha", "2"}, {"zz", "3"}},
      {{"z", "last"}},
  };
  for (size_t e = 0; e < elements.size(); ++e) {
    StructuredTextAttributeData data;
    for (const auto& [name, value] : elements[e]) data.SetAttribute(name, value);
    const auto found = FindAttributes(data, names);
    for (size_t k = 0; k < names.size(); ++k) {
      const auto alone = data.FindAttribute(names[k]);
      ASSERT_EQ(found[k] == nullptr, alone == nullptr) << "element " << e << " " << names[k];
      if (alone != nullptr) {
        EXPECT_EQ(*found[k], *alone) << "element " << e << " " << names[k];
      }
    }
  }
}

}  // namespace
}  // namespace plloquen2
