// The letter-to-sound rules' contexts as the data builder compiles them:
// what must follow and what must come before a spelling.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "french_test_support.h"

namespace plloquen2 {
namespace {

using french_test::DataSet;

// A schwa rule that holds only after a vowel and one consonant sound, and a
// soft-g rule that holds only right after a vowel.
const char* const kRules =
    "el\tl\tV\tVC\n"
    "ge\tZ\t*\tV\n"
    "a\ta\n"
    "e\t@\n"
    "g\tg\n"
    "l\tl\n"
    "p\tp\n"
    "s\ts\n";

TEST(FrenchGraphemeRulesTest, BeforeContextsHoldOnlyAfterTheirSounds) {
  DataSet data;
  data.rules = french_data::ParseGraphemeRules(kRules, "rules");
  ASSERT_EQ(data.rules[0].before, "VC");
  EXPECT_EQ(data.rules[1].context, "");
  const auto analyzer = french_test::MakeAnalyzer(data);
  ASSERT_NE(analyzer, nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"apela", "a|p,l,a"},    // a vowel and one consonant: the e is silent
      {"pela", "p,@|l,a"},     // the word's first onset: the e stays
      {"aspela", "a,s|p,@|l,a"},  // two consonants before it: the e stays
      {"agea", "a|Z,a"},       // right after a vowel: soft, e silent
      {"gea", "g,@|a"},        // at the word start the rule does not hold
  };
  for (const auto& [word, expected] : cases) {
    StructuredText text = french_test::Raw(word);
    ASSERT_TRUE(analyzer->Analyze(text, nullptr)) << word;
    EXPECT_EQ(french_test::Phonemes(text), expected) << word;
  }
}

TEST(FrenchGraphemeRulesTest, UnknownContextsAreRefusedWithTheirLine) {
  EXPECT_THROW(french_data::ParseGraphemeRules("a\ta\n" "el\tl\tV\tCV\n", "rules"), std::runtime_error);
  EXPECT_THROW(french_data::ParseGraphemeRules("el\tl\tQ\n", "rules"), std::runtime_error);
  EXPECT_THROW(french_data::ParseGraphemeRules("el\tl\tV\tVC\textra\n", "rules"), std::runtime_error);
  try {
    french_data::ParseGraphemeRules("a\ta\n" "el\tl\tV\tCV\n", "rules");
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("rules:2"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace plloquen2
