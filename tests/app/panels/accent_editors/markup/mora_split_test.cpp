// The mora splitter: the kana normalisation (its half-width table against
// Python's NFKC), the scan over a table of cases, and the mora counts that
// Debian's MeCab with the open_jtalk dictionary gives for the words of real
// sentences.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "panels/accent_editors/markup/mora_split.h"
#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using PronunciationParsers::splitIntoMorae;
namespace fs = std::filesystem;

// Sets a space before a mora once something is already written, so an empty list gives "" and
// equals the expected text of the empty case.
std::string join(const std::vector<std::string>& morae) {
  std::string text;
  for (const auto& mora : morae) text += (text.empty() ? "" : " ") + mora;
  return text;
}

// The joined text shows where the cuts fall as well as which characters remain: "キャー" must give
// "キャ ー", two morae, while "フィェスタ" keeps its first three characters in one.
TEST(MoraSplit, Cases) {
  // A false verdict does not mean an empty result. A character that is no kana is dropped and the
  // rest still splits, so "ハaシ漢" expects "ハ シ" with false. Malformed bytes are different: they end
  // the text and leave the verdict as it was.
  const struct {
    std::string input;
    std::string morae;  // separated by spaces
    bool valid;
  } cases[] = {
      {"", "", true},
      {"ハシ", "ハ シ", true},
      {"はし", "ハ シ", true},
      {"きゃー", "キャ ー", true},
      {"\xEF\xBD\xB6\xEF\xBE\x9E\xEF\xBD\xAF\xEF\xBD\xBA\xEF\xBD\xB3", "ガ ッ コ ウ", true},  // ｶﾞｯｺｳ
      {"コンニチワ\u2019", "コ ン ニ チ ワ\u2019", true},
      {"ハ'シ", "ハ\u2019 シ", true},
      {"ハ\u02BCシ\uFF07", "ハ\u2019 シ\u2019", true},
      {"ハ''シ", "ハ\u2019 シ", false},  // only one apostrophe is taken
      {"'ハ", "ハ", false},
      {"ガ\u309B", "ガ", false},
      {"ウ\u309Bァ", "ヴ ァ", true},
      {"ウ\u3099", "ヴ", true},         // combining mark
      {"ハ\u309Aン", "パ ン", true},
      {"カ\u309C", "カ", false},        // no semi-voiced カ
      {"フィェスタ", "フィェ ス タ", true},
      {"イェイ", "イェ イ", true},
      {"ヴァイオリン", "ヴァ イ オ リ ン", true},
      {"ティーシャツ", "ティ ー シャ ツ", true},
      {"ァッン", "ァ ッ ン", true},      // small kana alone
      {"ア-イ\u2010ウ\uFF0D", "ア ー イ ー ウ ー", true},
      {"ハaシ漢", "ハ シ", false},
      {"ヷ・ヽア", "ア", false},
      {"ア\xF0\x9F\x98\x80イ", "ア イ", false},  // a four-byte character is skipped
      {"アイ\xE3\x82", "ア イ", true},           // cut inside a sequence
      {"ア\xC0\xAFイ", "ア", true},              // an overlong form ends the text
  };
  // The trace names the input, as the rows share the same two expectations and a failure would not
  // tell which row it came from.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto split = splitIntoMorae(c.input.c_str());
    EXPECT_EQ(join(split.morae), c.morae);
    EXPECT_EQ(split.valid, c.valid);
  }
  // A null pointer must count as an empty text, not be read.
  EXPECT_TRUE(splitIntoMorae(nullptr).morae.empty());
}

// Checks the half-width table against a reference made at run time, so no second copy of the table
// is kept in the test.
TEST(MoraSplit, HalfWidthKanaBecomeTheirCompatibilityForms) {
  PLLOQUEN2_REQUIRE_TOOL(plloquen2::test::PythonExecutable());
  std::string halfWidth;
  // The range is the 56 characters from half-width ヲ to ン. The two sound marks that follow, U+FF9E
  // and U+FF9F, stay out because NFKC turns them into combining marks; they are checked apart at
  // the end.
  for (char32_t c = 0xFF66; c <= 0xFF9D; ++c) {
    juce::String one = juce::String::charToString(static_cast<juce::juce_wchar>(c));
    halfWidth += one.toStdString();
  }
  // sys.stdout.write adds no line end, so the output can be compared byte for byte with the
  // normalised text.
  const auto reference = plloquen2::test::RunCommand(
      plloquen2::test::PythonExecutable() +
      " -c 'import sys, unicodedata; sys.stdout.write(unicodedata.normalize(\"NFKC\", sys.argv[1]))' " +
      plloquen2::test::ShellQuote(halfWidth));
  ASSERT_EQ(reference.exitCode, 0);
  EXPECT_EQ(PronunciationParsers::normalisePronunciationKana(halfWidth.c_str()), reference.output);
  // The two half-width marks become the spacing marks, not the combining ones NFKC gives.
  EXPECT_EQ(PronunciationParsers::normalisePronunciationKana("\uFF9E\uFF9F"), "\u309B\u309C");
}

// Hiragana and katakana must give the same list. The x in the last input is dropped, so its morae
// are equal too and just the verdict tells the two apart.
TEST(MoraSplit, JuceWrapperKeepsTheMoraeAndTheVerdict) {
  const auto hiragana = splitPronunciationIntoMorae(juce::String::fromUTF8("はし"));
  EXPECT_EQ(hiragana.morae.joinIntoString(" "), juce::String::fromUTF8("ハ シ"));
  EXPECT_TRUE(hiragana.valid);
  EXPECT_EQ(splitPronunciationIntoMorae(juce::String::fromUTF8("ハシ")).morae, hiragana.morae);
  const auto latin = splitPronunciationIntoMorae(juce::String::fromUTF8("ハxシ"));
  EXPECT_EQ(latin.morae, hiragana.morae);
  EXPECT_FALSE(latin.valid);
}

// ---- Against MeCab ----

const fs::path kNaistJdic = "/var/lib/mecab/dic/open-jtalk/naist-jdic";

// A folder that Debian's mecab reads the open_jtalk dictionary from (the
// package ships no dicrc).
fs::path makeMecabFolder(const fs::path& root) {
  // create_symlink throws when the link already exists, so root has to be a fresh folder. Links
  // spare a copy of the dictionary and leave its own folder untouched.
  const fs::path folder = root / "naist-jdic";
  fs::create_directories(folder);
  for (const char* name : {"sys.dic", "unk.dic", "matrix.bin", "char.bin"})
    fs::create_symlink(kNaistJdic / name, folder / name);
  // mecab -d takes a single folder, so this file has to lie beside the linked dictionary files.
  plloquen2::test::WriteFileBytes(folder / "dicrc",
                                  "cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\nconfig-charset = UTF-8\n");
  return folder;
}

// An empty field in the middle is kept: "a,,b" gives three fields, so the later ones hold their
// index. An empty text gives no fields, and nothing is added after a final comma.
std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::stringstream stream(text);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

// Only katakana (and an accent mark after a mora).
bool isKatakanaOnly(const std::string& text) {
  const juce::String s = juce::String::fromUTF8(text.c_str());
  // An empty text would run through the loop without a mismatch and count as katakana, so it is
  // refused first.
  if (s.isEmpty()) return false;
  // Compares code points, not bytes: small ァ to small ヶ, the long mark U+30FC and the accent mark
  // U+2019. A "*" in the field therefore fails.
  for (const auto c : s)
    if (!((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC || c == 0x2019)) return false;
  return true;
}

TEST(MoraSplit, AgreesWithTheMoraCountsOfMecab) {
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  if (!fs::exists(kNaistJdic / "sys.dic")) GTEST_SKIP() << "open-jtalk-mecab-naist-jdic is not installed; run scripts/setup.sh";
  if (!fs::is_directory("/usr/share/man/ja")) GTEST_SKIP() << "manpages-ja is not installed; run scripts/setup.sh";
  plloquen2::test::TempDir temp;
  const fs::path folder = makeMecabFolder(temp.Path());
  const fs::path corpus = temp / "corpus.txt";
  const auto script = plloquen2::test::SourceDir() / "tests/text_analyzer/ja_JP/mecab/fixtures/build_corpus.py";
  ASSERT_EQ(plloquen2::test::RunCommand(plloquen2::test::PythonExecutable() + " " +
                                        plloquen2::test::ShellQuote(script.string()) + " " +
                                        plloquen2::test::ShellQuote(corpus.string()) + " 300")
                .exitCode,
            0);
  const auto output = plloquen2::test::RunCommand("mecab -d " + plloquen2::test::ShellQuote(folder.string()) + " " +
                                                  plloquen2::test::ShellQuote(corpus.string()));
  ASSERT_EQ(output.exitCode, 0);

  // Both counts are checked at the end, since a run in which each line was skipped would otherwise
  // pass without comparing anything.
  int sentences = 0, checked = 0;
  std::stringstream lines(output.output);
  for (std::string line; std::getline(lines, line);) {
    // The sentence end has no tab, so it must be handled before the assertion on the tab.
    if (line == "EOS") {
      ++sentences;
      continue;
    }
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const auto fields = splitFields(line.substr(tab + 1));
    // Fields 8 and 9 are read below, so a shorter entry has to be passed over here.
    if (fields.size() < 10) continue;
    const std::string& pronunciation = fields[8];
    const std::string& accent = fields[9];  // "nucleus/morae"
    const size_t slash = accent.find('/');
    // A "*" after the slash is no number and would make std::stoi throw.
    if (!isKatakanaOnly(pronunciation) || slash == std::string::npos || accent.substr(slash + 1) == "*") continue;
    // For an accent of "1/3" the text after the slash is "3", so three morae are expected.
    const int morae = std::stoi(accent.substr(slash + 1));
    const auto split = splitIntoMorae(pronunciation);
    EXPECT_EQ(static_cast<int>(split.morae.size()), morae) << line << " -> " << join(split.morae);
    EXPECT_TRUE(split.valid) << line;
    ++checked;
  }
  // Lower bounds, not exact counts, so the corpus may vary a little while a nearly empty one still
  // fails.
  EXPECT_GE(sentences, 290);
  EXPECT_GE(checked, 2000);
}

}  // namespace
}  // namespace loquen
