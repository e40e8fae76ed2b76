#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "math/wfst/wfst_text_builder.h"

namespace plloquen2 {
namespace {

const std::vector<std::string> kDigitWords = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// A small number transducer: one to five digits, each read as its own
// character, with "." read as 点 between two digits. Longer numbers and "-"
// are rejected.
class MandarinTextNormalizerTest : public ::testing::Test {
 protected:
  MandarinTextNormalizerTest() {
    for (char d = '0'; d <= '9'; ++d) inputSymbols_.Add(std::string(1, d));
    for (const char* mark : {".", "-", "%"}) inputSymbols_.Add(mark);
    WfstTextBuilder builder;
    for (uint64_t state = 0; state < 5; ++state) {
      for (int d = 0; d < 10; ++d) {
        builder.AddArc(state, state + 1, std::string(1, static_cast<char>('0' + d)), kDigitWords[d], 0);
        if (state > 0) builder.AddArc(10 + state, state + 1, std::string(1, static_cast<char>('0' + d)), kDigitWords[d], 0);
      }
      if (state > 0) builder.AddArc(state, 10 + state, ".", "点", 0);
    }
    for (uint64_t state = 1; state <= 5; ++state) builder.AddFinal(state);
    EXPECT_TRUE(builder.LoadInto(network_, inputSymbols_, outputSymbols_));

    configuration_.Set("MULTI_CHAR_CONVERSION_RULES", "１:1,２:2,０:0,％:%");
    configuration_.Set("PERCENT_KANJI", "百分之");
    configuration_.Set("PERCENT_MARK", "%");
    configuration_.Set("CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER",
                       "0:洞,1:幺,2:两,3:三,4:四,5:五,6:六,7:拐,8:八,9:勾");
    configuration_.Set("CONVERSION_RULES_FOR_YEAR_NUMBER", "0:〇,1:一,2:二,3:三,4:四,5:五,6:六,8:八,9:九");
    configuration_.Set("CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS", ".:点,-:杠");
    configuration_.Set("STRS_AFTER_ONE_BY_ONE_NUMBERS", "号,%码");
    configuration_.Set("STR_YEAR", "年");
  }

  // Normalizes one word per text; returns the texts afterwards.
  std::vector<std::string> Run(const std::vector<std::string>& words, bool expectOk = true) {
    MandarinTextNormalizer normalizer(inputSymbols_, outputSymbols_, network_);
    EXPECT_TRUE(normalizer.Load(configuration_));
    StructuredText text;
    for (const std::string& word : words) text.InsertWord(text.GetWordCount(), word);
    EXPECT_EQ(normalizer.Normalize(text), expectOk);
    std::vector<std::string> out;
    for (size_t i = 0; i < text.GetWordCount(); ++i) out.push_back(text.GetWord(i).GetText());
    return out;
  }

  StringIdTree inputSymbols_;
  StringIdTree outputSymbols_;
  WfstNetwork network_;
  Configuration configuration_;
};

TEST_F(MandarinTextNormalizerTest, ReadsNumbersByWhatFollowsThem) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"2024年", "二〇二四年"},         // year table; the year word stays
      {"2024元", "二零二四元"},         // the same digits through the transducer
      {"在2024", "在二零二四"},
      {"20.24年", "二零点二四年"},      // a mark inside a run: never a year
      {"202年", "二零二年"},            // three digits: not a year
      {".12.", ".一二."},               // marks at the edges stay plain
      {"1..2", "一..二"},               // two marks in a row split the run
      {"12.3号", "幺两点三号"},         // trigger: digit by digit, the mark by the mark table
      {"50%", "百分之五零"},            // the percent mark is consumed
      {"50%x", "百分之五零x"},
      {"12%码", "幺两%码"},             // a percent after a digit-by-digit reading stays
      {"1-2", "1-2"},                   // the transducer rejects: stays as written
      {"123456", "123456"},
      {"１２", "一二"},                 // full-width digits converted first
      {"5０％", "百分之五零"},
      {"你好", "你好"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Run({c.input}), std::vector<std::string>{c.expected}) << c.input;
}

TEST_F(MandarinTextNormalizerTest, FailuresLeaveTheFailingAndLaterWordsUnchanged) {
  // A word cut inside a multi-byte character.
  EXPECT_EQ(Run({"12", std::string("你\xE4"), "3"}, false),
            (std::vector<std::string>{"一二", std::string("你\xE4"), "3"}));
  // A year character the year table and the mark table lack.
  EXPECT_EQ(Run({"7777年", "1"}, false), (std::vector<std::string>{"7777年", "1"}));
  // A number character the input symbols do not know.
  configuration_.Set("CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER", "1:幺,X:叉");
  EXPECT_EQ(Run({"1", "X"}, false), (std::vector<std::string>{"一", "X"}));
}

TEST_F(MandarinTextNormalizerTest, LongRunsAndMarkOnlyTextsStayAsWritten) {
  const std::string digits(10000, '7');
  EXPECT_EQ(Run({digits}), std::vector<std::string>{digits});
  EXPECT_EQ(Run({"..-%"}), std::vector<std::string>{"..-%"});
  EXPECT_EQ(Run({}), std::vector<std::string>{});
}

TEST_F(MandarinTextNormalizerTest, LoadRefusesABrokenTableAndClearEmptiesAll) {
  MandarinTextNormalizer normalizer(inputSymbols_, outputSymbols_, network_);
  Configuration broken = configuration_;
  broken.Set("CONVERSION_RULES_FOR_YEAR_NUMBER", "1:一,1:壹");
  EXPECT_FALSE(normalizer.Load(broken));
  broken = configuration_;
  broken.Set("CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS", "a:b:c");
  normalizer.Clear();
  EXPECT_FALSE(normalizer.Load(broken));

  // Without tables the text is only copied.
  normalizer.Clear();
  StructuredText text;
  text.InsertWord(0, "2024年１");
  EXPECT_TRUE(normalizer.Normalize(text));
  EXPECT_EQ(text.GetWord(0).GetText(), "2024年１");
}

}  // namespace
}  // namespace plloquen2
