#include "text_analyzer/ko_KR/korean_rule_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "text_analyzer/ko_KR/korean_info.h"

namespace plloquen2 {
namespace {

// Small rule tables, written for the cases below.
Configuration RuleSettings() {
  Configuration c;
  c.Set("CLUSTER_DECOMPOSITION", "ㄺ:ㄹ,ㄱ;ㄶ:ㄴ,ㅎ;ㄵ:ㄴ,ㅈ");
  c.Set("CLUSTER_SOLO_KEEP", "ㄺ:2;ㄶ:1;ㄵ:1");
  c.Set("FINAL_NEUTRALIZATION", "ㅈ:ㄷ;ㅌ:ㄷ;ㅅ:ㄷ");
  c.Set("NASALIZATION_RULES", "ㄱ,ㅁ:ㅇ,ㅁ");
  c.Set("LIQUIDIZATION_RULES", "ㄴ,ㄹ:ㄹ,ㄹ");
  c.Set("FORTIFICATION_RULES", "ㄱ,ㄷ:ㄱ,ㄸ;ㄷ,ㄷ:ㄷ,ㄸ");
  c.Set("INITIAL_ASPIRATION_RULES", "ㄷ,ㅎ:-,ㅌ");
  c.Set("FINAL_ASPIRATION_RULES", "ㅎ,ㄷ:-,ㅌ");
  c.Set("H_ASSIMILATION_RULES", "ㅎ,ㄴ:ㄴ,ㄴ");
  c.Set("DT_PALATALIZATION_RULES", "ㄷ,ㅇ,ㅣ:-,ㅈ;ㅌ,ㅇ,ㅣ:-,ㅊ");
  return c;
}

// Recomposes records into Hangul text, a double final written by its
// cluster jamo when both components are left.
std::string Compose(const HangulSyllableList& records) {
  static const std::u16string initials = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
  static const std::u16string finals = u"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";
  std::string text;
  for (const HangulSyllable& r : records) {
    const JamoCode final = r.finals.empty() ? 0 : (r.finals.size() == 2 ? r.cluster : r.finals[0]);
    const size_t i = initials.find(static_cast<char16_t>(r.initial));
    const size_t f = final == 0 ? 0 : finals.find(static_cast<char16_t>(final)) + 1;
    const uint32_t code = 0xAC00 + static_cast<uint32_t>(i * 588 + (r.medial - 0x314F) * 28 + f);
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
  return text;
}

class KoreanRuleTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(info_.Load(RuleSettings())); }

  std::string Apply(const std::string& text, int passes = 3) {
    HangulSyllableList records;
    EXPECT_TRUE(info_.AppendSyllables(text, records));
    info_.GetRuleTables().ApplyRules(records, 0, records.size(), passes);
    return Compose(records);
  }

  KoreanInfo info_;
};

TEST_F(KoreanRuleTablesTest, RewritesBoundaries) {
  struct Case {
    const char* written;
    const char* said;
  };
  for (const Case& c : {
           Case{"국", "국"},      // one syllable
           Case{"국이", "구기"},  // linking ends the boundary's rules
           Case{"좋아", "조아"},  // ㅎ falls silent
           Case{"않아", "아나"},  // ...and the ㄴ of ㄶ moves in the next pass
           Case{"굳이", "구지"},  // palatalisation while linking
           Case{"같이", "가치"},
           Case{"닭도", "닥또"},  // fortition, then the kept component of ㄺ
           Case{"굳히", "구치"},  // aspiration to ㅌ, then ㅊ before ㅣ
           Case{"않다", "안타"},  // the ㅎ of ㄶ aspirates and drops out
           Case{"앉다", "안따"},  // ㅈ looked up as ㄷ
           Case{"닭만", "당만"},  // kept component, then nasalisation
           Case{"신라", "실라"},
           Case{"강아", "강아"},  // ㅇ does not move
           Case{"국만 닭이", "궁만달기"},
       }) {
    EXPECT_EQ(Apply(c.written), c.said) << c.written;
  }
}

TEST_F(KoreanRuleTablesTest, PassLimitAndRange) {
  EXPECT_EQ(Apply("국이", 0), "국이");
  EXPECT_EQ(Apply("않아", 1), "안아");  // the second step needs a second pass
  HangulSyllableList records;
  ASSERT_TRUE(info_.AppendSyllables("국이국이", records));
  info_.GetRuleTables().ApplyRules(records, 2, 99, 3);  // the end is clamped
  EXPECT_EQ(Compose(records), "국이구기");
}

TEST_F(KoreanRuleTablesTest, RulesNeedTheJamoTables) {
  KoreanRuleTables unlinked;
  ASSERT_TRUE(unlinked.Load(RuleSettings()));
  HangulSyllableList records;
  ASSERT_TRUE(info_.AppendSyllables("국만굳이", records));
  unlinked.ApplyRules(records, 0, records.size(), 3);
  // Linking still applies; the pair rule does not.
  EXPECT_EQ(Compose(records), "국만구지");
}

TEST(KoreanRuleTablesLoadTest, AbsentTablesLoadAndMalformedOnesFail) {
  KoreanRuleTables tables;
  EXPECT_TRUE(tables.Load(Configuration()));
  EXPECT_TRUE(tables.GetNasalization().empty());
  for (const char* bad : {"ㄱ,ㄴ,ㄷ:ㅇ,ㄴ", "-,ㄴ:ㅇ,ㄴ", "ㄱ,ㄴ", "ㄱ,ㄴ:ㅇ", "가,ㄴ:ㅇ,ㄴ"}) {
    Configuration c;
    c.Set("NASALIZATION_RULES", bad);
    c.Set("LIQUIDIZATION_RULES", "ㄴ,ㄹ:ㄹ,ㄹ");
    EXPECT_FALSE(tables.Load(c)) << bad;
    EXPECT_TRUE(tables.GetLiquidization().empty()) << bad;  // read after the failing table
  }
  Configuration palatal;
  palatal.Set("NASALIZATION_RULES", "ㄱ,ㄴ:ㅇ,ㄴ");
  palatal.Set("DT_PALATALIZATION_RULES", "ㄷ,ㅇ:-,ㅈ");
  EXPECT_FALSE(tables.Load(palatal));
  EXPECT_EQ(tables.GetNasalization().size(), 1u);  // read before it
}

}  // namespace
}  // namespace plloquen2
