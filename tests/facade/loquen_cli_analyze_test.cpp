// "loquen-cli analyze" run as a user runs it, on sentences of Debian's
// Japanese manual pages: its tagged text and both label layouts are what the
// engine's analyzer and label maker give in this process, and refusals name
// their reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "label/label_templates.h"
#include "label/loquen_label_maker.h"
#include "support/test_support.h"
#include "text_analyzer/text_analyzer.h"
#include "text_analyzer/zh_CN/mandarin_analyzer_fixture.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSentences = 16;

fs::path Tool() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }
fs::path LanguageRoot() { return BinaryDir() / "language"; }

// Short one-line sentences of the manual pages, the first count of them.
std::vector<std::string> ManualPageSentences(size_t count) {
  const fs::path script = SourceDir() / "tools" / "ja_manpages";
  const CommandResult result = RunCommand(
      PythonExecutable() + " -c " +
      ShellQuote("import sys; sys.path.insert(0, " + ShellQuote(script.string()) +
                 ")\nimport manpage_sentences as m\nn = 0\nfor p in m.pieces(True):\n  p = p.strip()\n"
                 "  if 5 < len(p) < 80 and '\\n' not in p and not p.startswith('-'):\n    print(p)\n    n += 1\n"
                 "  if n >= " + std::to_string(count) + ": break\n"));
  std::vector<std::string> sentences;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) sentences.push_back(line);
  return sentences;
}

// The output "analyze" prints, made here through the analyzer and the label
// maker directly.
std::string ExpectedOutput(TextAnalyzer& analyzer, const std::string& sentence) {
  StructuredText text;
  std::string tagged;
  if (!analyzer.Analyze(sentence, nullptr, text, nullptr, &tagged)) return "refused";
  std::string out = "[tagged text]\n" + tagged + "\n";
  const std::pair<int32_t, const char*> layouts[] = {{LABEL_CATEGORY_HTS_JAPANESE, kHtsJapaneseLabelTemplate},
                                                     {LABEL_CATEGORY_LOQUEN_JAPANESE, kLoquenJapaneseLabelTemplate}};
  for (const auto& [category, labelTemplate] : layouts) {
    AnalyzedLabel label;
    EXPECT_TRUE(LoquenLabelMaker(category, false).Make(text, 1, label).IsSuccess());
    out += category == LABEL_CATEGORY_HTS_JAPANESE ? "[HTS Japanese labels]\n" : "[144-field Japanese labels]\n";
    for (size_t i = 0; i < label.GetSize(); ++i) out += FillLabelTemplate(labelTemplate, label.GetFields(i)) + "\n";
  }
  return out;
}

class LoquenCliAnalyzeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Tool()) || !fs::exists(LanguageRoot() / "ja_JP.UTF-8" / "sys.dic")) {
      GTEST_SKIP() << "loquen-cli or the Japanese language data was not built";
    }
  }
  std::string Analyze(const std::string& text, const std::string& options = "") {
    const CommandResult result =
        RunCommand(ShellQuote(Tool().string()) + " analyze --data " + ShellQuote(LanguageRoot().string()) + " " +
                   options + " " + ShellQuote(text) + " 2>&1");
    exitCode = result.exitCode;
    return result.output;
  }
  int exitCode = -1;
};

TEST_F(LoquenCliAnalyzeTest, PrintsWhatTheEngineGivesForManualPageSentences) {
  if (!fs::exists("/usr/share/man/ja")) GTEST_SKIP() << "manpages-ja is not installed; run scripts/setup.sh";
  const std::vector<std::string> sentences = ManualPageSentences(kSentences);
  ASSERT_EQ(sentences.size(), kSentences);
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("ja_JP", LanguageRoot().string(), "", nullptr));
  for (const std::string& sentence : sentences) {
    const std::string expected = ExpectedOutput(analyzer, sentence);
    const std::string printed = Analyze(sentence);
    if (expected == "refused") {
      EXPECT_EQ(exitCode, 1) << sentence;
    } else {
      EXPECT_EQ(exitCode, 0) << sentence;
      EXPECT_EQ(printed, expected) << sentence;
    }
  }
}

TEST_F(LoquenCliAnalyzeTest, RefusalsNameTheirReason) {
  const std::string markup = Analyze("今日は<acoustic_phrase>晴れ");
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(markup.find("the text could not be analysed"), std::string::npos) << markup;
  EXPECT_NE(markup.find("\"acoustic_phrase\" is not closed"), std::string::npos) << markup;

  const std::string missing = RunCommand(ShellQuote(Tool().string()) + " analyze --data /nonexistent 今日は 2>&1").output;
  EXPECT_NE(missing.find("language data in /nonexistent could not be loaded"), std::string::npos) << missing;
}

// English: the tagged text and the HTS English labels of the engine, for
// both English locales; an unknown locale is refused with the usage.
TEST(LoquenCliAnalyzeEnglishTest, PrintsTheHtsEnglishLabelsOfTheEngine) {
  if (!fs::exists(Tool()) || !fs::exists(LanguageRoot() / "en_US" / "dict.bin")) {
    GTEST_SKIP() << "loquen-cli or the English language data was not built";
  }
  const std::string sentence = "Hello, world. The car park is far away.";
  for (const char* locale : {"en_US", "en_AU"}) {
    TextAnalyzer analyzer;
    ASSERT_TRUE(analyzer.LoadFromDirectory(locale, LanguageRoot().string(), "", nullptr));
    StructuredText text;
    std::string tagged;
    ASSERT_TRUE(analyzer.Analyze(sentence, nullptr, text, nullptr, &tagged));
    AnalyzedLabel label;
    ASSERT_TRUE(LoquenLabelMaker(LABEL_CATEGORY_HTS_ENGLISH, false).Make(text, 1, label).IsSuccess());
    std::string expected = "[tagged text]\n" + tagged + "\n[HTS English labels]\n";
    for (size_t i = 0; i < label.GetSize(); ++i) {
      expected += FillLabelTemplate(kHtsEnglishLabelTemplate, label.GetFields(i)) + "\n";
    }
    const CommandResult result = RunCommand(ShellQuote(Tool().string()) + " analyze --data " +
                                            ShellQuote(LanguageRoot().string()) + " --locale " + locale + " " +
                                            ShellQuote(sentence) + " 2>&1");
    EXPECT_EQ(result.exitCode, 0) << locale;
    EXPECT_EQ(result.output, expected) << locale;
  }
  const CommandResult unknown = RunCommand(ShellQuote(Tool().string()) + " analyze --data " +
                                           ShellQuote(LanguageRoot().string()) + " --locale xx_XX x 2>&1");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("--locale ja_JP|en_US|en_AU"), std::string::npos) << unknown.output;
}

// French: only the tagged text, as the engine's analyzer gives it.
TEST(LoquenCliAnalyzeFrenchTest, PrintsTheTaggedTextOfTheEngine) {
  if (!fs::exists(Tool()) || !fs::exists(LanguageRoot() / "fr_FR" / "dict.bin")) {
    GTEST_SKIP() << "loquen-cli or the French language data was not built";
  }
  const std::string sentence = "Les amis sont là. Elle part, l'homme reste.";
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("fr_FR", LanguageRoot().string(), "", nullptr));
  StructuredText text;
  std::string tagged;
  ASSERT_TRUE(analyzer.Analyze(sentence, nullptr, text, nullptr, &tagged));
  EXPECT_NE(tagged.find("pronunciation=\"l,e,z\""), std::string::npos) << tagged;  // liaison before "amis"
  const CommandResult result = RunCommand(ShellQuote(Tool().string()) + " analyze --data " +
                                          ShellQuote(LanguageRoot().string()) + " --locale fr_FR " +
                                          ShellQuote(sentence) + " 2>&1");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "[tagged text]\n" + tagged + "\n");
}

// Mandarin: only the tagged text, here over the hand test data.
TEST(LoquenCliAnalyzeMandarinTest, PrintsTheTaggedTextOfTheEngine) {
  if (!fs::exists(Tool())) GTEST_SKIP() << "loquen-cli was not built";
  TempDir data;
  fs::create_directories(data / "zh_CN");
  WriteFileBytes(data / "zh_CN" / "dict.bin", mandarin_test::DictBytes(mandarin_test::DictParts()));
  WriteFileBytes(data / "zh_CN" / "initial.bin", mandarin_test::InitialModel());
  WriteFileBytes(data / "zh_CN" / "final.bin", mandarin_test::FinalModel());
  WriteFileBytes(data / "user.dict", "你好 [ni3hao3] POS=x\n");
  const std::string sentence = "我们明天去北京，你好吗？";
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("zh_CN", data.Path().string(), (data / "user.dict").string(), nullptr));
  StructuredText text;
  std::string tagged;
  ASSERT_TRUE(analyzer.Analyze(sentence, nullptr, text, nullptr, &tagged));
  EXPECT_NE(tagged.find("ming2tian1"), std::string::npos) << tagged;
  EXPECT_NE(tagged.find("ni3hao3"), std::string::npos) << tagged;
  const CommandResult result = RunCommand(ShellQuote(Tool().string()) + " analyze --data " +
                                          ShellQuote(data.Path().string()) + " --locale zh_CN --user-dict " +
                                          ShellQuote((data / "user.dict").string()) + " " + ShellQuote(sentence) +
                                          " 2>&1");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "[tagged text]\n" + tagged + "\n");
}

}  // namespace
}  // namespace plloquen2::test
