// The shipped Mandarin data (language/zh_CN/ of the build: the number
// transducer and the settings) through the text normalizer: numbers,
// decimals, years, room numbers and percentages, and the cardinals against
// n2words.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "support/test_support.h"
#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"
#include "text_analyzer/zh_CN/mandarin_syllable_to_phoneme.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"
#include "foundation/stream/input_file.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() { return test::BinaryDir() / "language/zh_CN"; }

class MandarinLanguageDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(DataDir() / "number.wfst.txt"))
      GTEST_SKIP() << "the Mandarin language data was not built (target mandarin_language_data)";
    ConverterFromStringToInputStream text(test::ReadFileBytes(DataDir() / "number.wfst.txt"));
    ASSERT_TRUE(network_.LoadFromText(text, inputSymbols_, outputSymbols_));
    ASSERT_TRUE(settings_.LoadFile((DataDir() / "zh_CN.conf").string()));
    ASSERT_TRUE(normalizer_.Load(settings_));
  }

  std::string Normalize(const std::string& input) {
    StructuredText text;
    text.InsertWord(0, input);
    EXPECT_TRUE(normalizer_.Normalize(text)) << input;
    return text.GetWord(0).GetText();
  }

  StringIdTree inputSymbols_;
  StringIdTree outputSymbols_;
  WfstNetwork network_;
  Configuration settings_;
  MandarinTextNormalizer normalizer_{inputSymbols_, outputSymbols_, network_};
};

TEST_F(MandarinLanguageDataTest, NumbersAreReadAsTheyAreSaid) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"3.14", "三点一四"},
      {"0", "零"},
      {"0.5", "零点五"},
      {"10.05", "十点零五"},
      {"7", "七"},
      {"10", "十"},
      {"15", "十五"},
      {"110", "一百一十"},
      {"1001", "一千零一"},
      {"1010", "一千零一十"},
      {"10001", "一万零一"},
      {"100100", "十万零一百"},
      {"120000", "十二万"},
      {"10001000", "一千万一千"},       // a group's trailing zeros before a thousands digit: no 零
      {"100001000", "一亿零一千"},      // a group of zeros between: one 零
      {"200010000", "二亿零一万"},
      {"100000000", "一亿"},
      {"1000000000", "十亿"},
      {"999999999999", "九千九百九十九亿九千九百九十九万九千九百九十九"},
      {"100000000001", "一千亿零一"},
      {"1000000000000", "1000000000000"},  // 10^12: not read
      {"007", "007"},                      // a leading zero: not read
      {"3.", "三."},                       // a mark at the end stays plain
      {"1.2.3", "1.2.3"},                  // two points: not a number
      {"２０２４年", "二零二四年"},        // full-width digits, then the year
      {"2024年的", "二零二四年的"},
      {"2024元", "二千零二十四元"},
      {"302室", "三零二室"},
      {"1205房间", "一二零五房间"},
      {"50%", "百分之五十"},
      {"12.5％", "百分之十二点五"},
      {"有3个", "有三个"},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalize(c.input), c.expected) << c.input;
}

// The Unihan readings and the syllable table built from them: the characters
// counted, and readings split the way pinyin spells them (ü after j, q, x
// written u; y and w as the head of the final; the apical vowels).
TEST(MandarinReadingsDataTest, ReadingsAndSyllablesFollowPinyin) {
  if (!fs::exists(DataDir() / "syllable.bin"))
    GTEST_SKIP() << "the Mandarin readings were not built (unicode-data missing; run scripts/setup.sh)";
  std::map<std::string, std::string> readings;
  std::istringstream lines(test::ReadFileBytes(DataDir() / "readings.txt"));
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    readings[line.substr(0, tab)] = line.substr(tab + 1);
  }
  EXPECT_EQ(readings.size(), 41419u);

  SyllableToPhonemesTable table;
  InputFile file((DataDir() / "syllable.bin").string());
  table.FromStream(file);
  struct Case {
    const char* character;
    const char* reading;
    std::vector<std::string> phonemes;
  };
  const std::vector<Case> cases = {
      {"中", "zhong1", {"zh", "ong"}}, {"的", "de5", {"d", "e"}},    // the most counted reading
      {"绿", "lv4", {"l", "v"}},       {"居", "ju1", {"j", "v"}},    // ü written u after j
      {"都", "dou1", {"d", "ou"}},     {"读", "du2", {"d", "u"}},
      {"学", "xue2", {"x", "ve"}},     {"一", "yi1", {"i"}},
      {"五", "wu3", {"u"}},            {"鱼", "yu2", {"v"}},
      {"元", "yuan2", {"van"}},        {"有", "you3", {"iou"}},
      {"为", "wei4", {"uei"}},         {"六", "liu4", {"l", "iou"}},
      {"对", "dui4", {"d", "uei"}},    {"顿", "dun4", {"d", "uen"}},
      {"字", "zi4", {"z", "ii"}},      {"知", "zhi1", {"zh", "iii"}},
      {"嗯", "n2", {"n"}},             {"二", "er4", {"er"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readings[c.character], c.reading) << c.character;
    const std::string syllable = std::string(c.reading).substr(0, std::string(c.reading).size() - 1);
    std::vector<std::string> phonemes;
    EXPECT_TRUE(table.Get(syllable, phonemes)) << syllable;
    EXPECT_EQ(phonemes, c.phonemes) << syllable;
  }
  // Every reading's syllable is in the table, with an initial and a final
  // or a final alone.
  for (const auto& [character, reading] : readings) {
    std::vector<std::string> phonemes;
    ASSERT_TRUE(table.Get(reading.substr(0, reading.size() - 1), phonemes)) << character << " " << reading;
    ASSERT_TRUE(phonemes.size() == 1 || phonemes.size() == 2) << reading;
    ASSERT_TRUE(reading.back() >= '1' && reading.back() <= '5') << reading;
  }
}

// n2words writes 一十 at the head of a number (一十, 一十二万) and a 零 after
// 万 when the last group starts with its thousands digit (一千万零一千); the
// grammar reads 十 there and, by the rule that a group's trailing zeros are
// silent, no 零. Both are rewritten before comparing.
std::string NormalizeReference(std::string reading) {
  if (reading.rfind("一十", 0) == 0) reading.erase(0, std::string("一").size());
  static const std::regex trailingZero("万零((一|二|三|四|五|六|七|八|九)千)");
  return std::regex_replace(reading, trailingZero, "万$1");
}

// The two syllable models split every syllable of the readings exactly as
// the syllable table does, and still give phonemes for a syllable outside
// it (the erhua form nar).
TEST(MandarinSyllableModelsTest, ModelsSplitEverySyllableLikeTheTable) {
  if (!fs::exists(DataDir() / "syllable.bin"))
    GTEST_SKIP() << "the Mandarin readings were not built (unicode-data missing; run scripts/setup.sh)";
  SyllableToPhonemesTable table;
  InputFile tableFile((DataDir() / "syllable.bin").string());
  table.FromStream(tableFile);
  MandarinSyllableToPhoneme estimator;
  InputFile initialFile((DataDir() / "initial.bin").string());
  InputFile finalFile((DataDir() / "final.bin").string());
  ASSERT_TRUE(estimator.Load(initialFile, finalFile));

  std::set<std::string> syllables;
  std::istringstream lines(test::ReadFileBytes(DataDir() / "readings.txt"));
  for (std::string line; std::getline(lines, line);) {
    const std::string reading = line.substr(line.find('\t') + 1);
    syllables.insert(reading.substr(0, reading.size() - 1));
  }
  ASSERT_EQ(syllables.size(), table.GetSize());
  size_t agreeing = 0;
  for (const std::string& syllable : syllables) {
    std::vector<std::string> expected;
    std::vector<std::string> estimated;
    ASSERT_TRUE(table.Get(syllable, expected)) << syllable;
    EXPECT_TRUE(estimator.Convert(syllable, estimated)) << syllable;
    EXPECT_EQ(estimated, expected) << syllable;
    if (estimated == expected) ++agreeing;
  }
  EXPECT_EQ(agreeing, syllables.size());

  // Not in the table: a known initial and the final of its ending; a tone
  // digit after the letters is ignored.
  std::vector<std::string> phonemes;
  EXPECT_FALSE(table.Get("nar", phonemes));
  ASSERT_TRUE(estimator.Convert("nar", phonemes));
  EXPECT_EQ(phonemes, (std::vector<std::string>{"n", "er"}));
  for (const auto& [syllable, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"nar4", {"n", "er"}}, {"zhuang3", {"zh", "uang"}}, {"hng", {"h", "ng"}}, {"ng", {"ng"}},
           {"eh", {"eh"}}, {"qiur", {"q", "er"}}}) {
    ASSERT_TRUE(estimator.Convert(syllable, phonemes)) << syllable;
    EXPECT_EQ(phonemes, expected) << syllable;
  }
}

TEST_F(MandarinLanguageDataTest, CardinalsAgreeWithN2words) {
  const fs::path install = test::SourceDir() / ".deps/n2words";
  if (!test::HasTool("node") || !fs::exists(install / "node_modules/n2words/package.json"))
    GTEST_SKIP() << "n2words or node is not installed (.deps/n2words); run scripts/setup.sh";
  std::mt19937_64 random(20240229);
  std::vector<uint64_t> numbers = {0, 10, 11, 20, 101, 1000, 10000, 10010, 100000, 1000100, 10000000000ULL};
  while (numbers.size() < 2000) {
    // Lengths spread evenly, zeros made common so that the 零 rules are met.
    const int digits = 1 + static_cast<int>(random() % 12);
    uint64_t value = 1 + random() % 9;
    for (int i = 1; i < digits; ++i) value = value * 10 + (random() % 3 == 0 ? random() % 10 : 0);
    numbers.push_back(value);
  }
  std::ostringstream input;
  for (uint64_t n : numbers) input << n << "\n";
  test::TempDir scratch;
  test::WriteFileBytes(scratch / "numbers", input.str());
  const test::CommandResult reference = test::RunCommand(
      "node " + test::ShellQuote((test::SourceDir() / "tools/mandarin_reference/n2words_cardinals.mjs").string()) +
      " " + test::ShellQuote(install.string()) + " < " + test::ShellQuote((scratch / "numbers").string()));
  ASSERT_EQ(reference.exitCode, 0);
  std::istringstream lines(reference.output);
  int agreed = 0;
  for (uint64_t n : numbers) {
    std::string expected;
    ASSERT_TRUE(std::getline(lines, expected)) << "n2words answered fewer lines";
    const std::string ours = Normalize(std::to_string(n));
    if (ours == NormalizeReference(expected)) ++agreed;
    else
      ADD_FAILURE() << n << ": ours " << ours << ", n2words " << expected;
  }
  EXPECT_EQ(agreed, static_cast<int>(numbers.size()));
}

}  // namespace
}  // namespace plloquen2
