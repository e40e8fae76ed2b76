// The text analyzer facade with the Japanese language data: the phoneme list
// against the label lines and the timing the synthesizer makes, and texts a
// user may paste that the analysis refuses.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "foundation/status/log.h"
#include "foundation/text/utf8_validation.h"
#include "label/label_templates.h"
#include "label/loquen_label_maker.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

fs::path LanguageRoot() { return BinaryDir() / "language"; }
fs::path VoiceDir() { return BinaryDir() / "test-voice"; }

// The current phoneme of every line of the 144-field label, cut out of the
// line text ("xx^xx-sil+k=o/..." gives "sil").
std::vector<std::string> LabelLinePhonemes(const PLAnalyzedText& text) {
  AnalyzedLabel label;
  EXPECT_TRUE(LoquenLabelMaker(LABEL_CATEGORY_LOQUEN_JAPANESE, false)
                  .Make(text.GetImpl().text, text.GetImpl().language, label)
                  .IsSuccess());
  const std::regex current(R"(^[^\^]*\^[^-]*-([^+]*)\+)");
  std::vector<std::string> names;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    const std::string line = FillLabelTemplate(kLoquenJapaneseLabelTemplate, label.GetFields(i));
    std::smatch match;
    EXPECT_TRUE(std::regex_search(line, match, current)) << line;
    names.push_back(match[1]);
  }
  return names;
}

class PLAnalyzerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(LanguageRoot() / "ja_JP.UTF-8" / "sys.dic")) {
      GTEST_SKIP() << "the Japanese language data was not built";
    }
    ASSERT_EQ(analyzer_.Load("ja_JP", LanguageRoot().string(), "", ""), 0) << analyzer_.GetFailureReason();
  }

  PLAnalyzer analyzer_;
};

TEST_F(PLAnalyzerTest, PhonemeListIsTheSequenceOfTheLabelLines) {
  struct Case {
    const char* text;
    size_t pauses;
  };
  const Case cases[] = {
      {"今日は晴れです。", 0},
      {"こんにちは、世界。", 1},
      {"今日は晴れです。明日は、雨が降るでしょう。", 2},
  };
  for (const Case& c : cases) {
    PLAnalyzedText text;
    ASSERT_EQ(analyzer_.Analyze(c.text, text), 0) << c.text << ": " << analyzer_.GetFailureReason();
    std::vector<std::string> phonemes{"left over"};
    text.GetPhonemeList(phonemes);
    EXPECT_EQ(phonemes, LabelLinePhonemes(text)) << c.text;
    ASSERT_GE(phonemes.size(), 3u) << c.text;
    EXPECT_EQ(phonemes.front(), "sil") << c.text;
    EXPECT_EQ(phonemes.back(), "sil") << c.text;
    EXPECT_EQ(static_cast<size_t>(std::count(phonemes.begin(), phonemes.end(), "pau")), c.pauses) << c.text;
  }
  PLAnalyzedText text;
  ASSERT_EQ(analyzer_.Analyze("こんにちは、世界。", text), 0);
  std::vector<std::string> phonemes;
  text.GetPhonemeList(phonemes);
  const std::vector<std::string> expected{"sil", "k", "o", "N", "n", "i", "ch", "i", "w",
                                          "a",   "pau", "s", "e", "k", "a", "i", "sil"};
  EXPECT_EQ(phonemes, expected);
}

TEST_F(PLAnalyzerTest, PhonemeListHasOneEntryPerPhonemeOfTheTiming) {
  if (!fs::exists(VoiceDir() / "test_voice.voice")) GTEST_SKIP() << "the test voice was not built";
  PLNeuralVoice voice;
  voice.SetKeyFile((VoiceDir() / "voice.key").string());
  ASSERT_EQ(voice.Load((VoiceDir() / "test_voice.voice").string(), {}), 0);
  PLLoquen loquen;
  ASSERT_EQ(loquen.SetVoice(&voice), 0);
  for (const char* sentence : {"こんにちは、世界。", "今日は晴れです。明日は、雨が降るでしょう。"}) {
    PLAnalyzedText text;
    ASSERT_EQ(analyzer_.Analyze(sentence, text), 0);
    ASSERT_EQ(loquen.SetLabel(text), 0);
    std::vector<double> ends;
    ASSERT_EQ(loquen.GetParameters(ToInt(PLParameterType::TIMING), ends, 0.0, 0.0, false), 0);
    std::vector<std::string> phonemes;
    text.GetPhonemeList(phonemes);
    EXPECT_EQ(ends.size(), 5 * phonemes.size()) << sentence;
  }
  ASSERT_EQ(loquen.ClearVoice(), 0);
}

TEST_F(PLAnalyzerTest, RefusedTextsGiveAStatusAndAReasonNeverAnException) {
  struct Case {
    std::string name;
    std::string text;
    // A word the reason names (empty: any non-empty reason).
    std::string reasonNames;
  };
  const std::vector<Case> cases = {
      {"an unclosed element", "<acoustic_phrase>今日は", "not closed"},
      {"an end tag that was never opened", "</x>今日は", "byte"},
      {"an element the reader does not know", "<x>今日は</x>", "byte"},
      {"an unfinished tag", "今日は<word", "byte"},
      {"a word element in a word element", "<word><word>今日</word></word>", "byte"},
      {"punctuation only", "。、！", ""},
      {"only control characters", std::string("\x01\x02\x03", 3), ""},
      {"empty text", "", ""},
  };
  for (const Case& c : cases) {
    PLAnalyzedText text;
    int status = -1;
    EXPECT_NO_THROW(status = analyzer_.Analyze(c.text, text)) << c.name;
    EXPECT_EQ(status, 5) << c.name;
    EXPECT_FALSE(analyzer_.GetFailureReason().empty()) << c.name;
    EXPECT_NE(analyzer_.GetFailureReason().find(c.reasonNames), std::string::npos)
        << c.name << ": " << analyzer_.GetFailureReason();
    EXPECT_EQ(text.GetText(), "") << c.name;
  }
  // A success clears the reason of the failure before it.
  PLAnalyzedText text;
  ASSERT_EQ(analyzer_.Analyze("今日は晴れです。", text), 0);
  EXPECT_EQ(analyzer_.GetFailureReason(), "");
}

// Text that is not clean UTF-8 is refused whole, with the fault and its byte
// offset; what is accepted comes out as valid UTF-8.
TEST_F(PLAnalyzerTest, TextThatIsNotCleanUtf8IsRefusedWithItsByteOffset) {
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {std::string("今日は\0晴れ", 13), "a NUL byte at byte 9"},
      {"今日は晴\xe6\x99", "a character cut short at byte 12"},
      {"今日は\xe6\x99晴れ", "a character cut short at byte 9"},
      {"今日は\xc0\xaf", "an overlong form at byte 9"},
      {"今日は\xed\xa0\x80", "an encoded surrogate at byte 9"},
      {"今日は\xf4\x90\x80\x80", "a code point above U+10FFFF at byte 9"},
      {"\xff今日は", "a byte that cannot begin a character at byte 0"},
  };
  for (const Case& c : cases) {
    PLAnalyzedText text;
    EXPECT_EQ(analyzer_.Analyze(c.text, text), 5) << c.reason;
    EXPECT_NE(analyzer_.GetFailureReason().find("not clean UTF-8: " + c.reason), std::string::npos)
        << analyzer_.GetFailureReason();
    EXPECT_EQ(text.GetText(), "");
  }
  for (const char* clean : {"晴れ😀です。", "ｶﾀｶﾅ\u3000と ひらがな"}) {
    PLAnalyzedText text;
    ASSERT_EQ(analyzer_.Analyze(clean, text), 0) << clean << ": " << analyzer_.GetFailureReason();
    EXPECT_FALSE(FindUtf8Fault(text.GetText()).has_value()) << text.GetText();
  }
}

// Texts that look like markup or are not clean text: whatever the analysis
// makes of them, the facade answers with a status, and a refusal says why.
TEST_F(PLAnalyzerTest, HostileTextsNeverThrowOutOfTheFacade) {
  const std::vector<std::string> texts = {
      "a<b",
      "<acoustic_phrase>",
      "</x>",
      "&amp;&lt;&#x6674;&#26228;&bogus;&#xFFFFFFFF;&#0;",
      "<![CDATA[今日は]]>",
      "今日は]]>晴れ",
      "<word pron=\"キョー\">今日</word>は<?xml version=\"1.0\"?>",
      std::string("今日は\0晴れ", 13),
      "今日は\x1b[31m晴れ\x7f",
      "\xe6\x99",            // a cut sequence at the end
      "\xe6\x99今日は",      // a cut sequence in the middle
      "\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xff",  // overlong, surrogate, above U+10FFFF, 0xFF
      std::string(2000, '<'),
      std::string(16 * 1024, 'a'),
      std::string(1024 * 1024, 'a') + "</x>",  // 1 MB refused only at its end
  };
  for (const std::string& input : texts) {
    PLAnalyzedText text;
    int status = -1;
    EXPECT_NO_THROW(status = analyzer_.Analyze(input, text)) << input.substr(0, 40);
    EXPECT_TRUE(status == 0 || status == 5) << input.substr(0, 40) << ": " << status;
    if (status != 0) {
      EXPECT_FALSE(analyzer_.GetFailureReason().empty()) << input.substr(0, 40);
    }
  }
}

TEST(PLAnalyzerLoadTest, FailedLoadsSayWhatCouldNotBeRead) {
  PLAnalyzer analyzer;
  PLAnalyzedText text;
  EXPECT_EQ(analyzer.Analyze("今日は", text), 6);
  EXPECT_NE(analyzer.GetFailureReason().find("No analyzer is loaded"), std::string::npos);
  EXPECT_EQ(analyzer.Load("ja_JP", "/nonexistent", "", "/nonexistent/settings.txt"), 2);
  EXPECT_NE(analyzer.GetFailureReason().find("/nonexistent/settings.txt"), std::string::npos);
  EXPECT_EQ(analyzer.Load("ja_JP", "/nonexistent", "", ""), 2);
  EXPECT_NE(analyzer.GetFailureReason().find("/nonexistent"), std::string::npos);
  EXPECT_EQ(analyzer.Analyze("今日は", text), 5);
  EXPECT_FALSE(analyzer.GetFailureReason().empty());
}

// A load that fails names the part of the data: a missing file by its path,
// a missing user dictionary as the user dictionary, and a damaged file (its
// first bytes only) by its name in the reason or the log.
TEST(PLAnalyzerLoadTest, TheFailedPartOfTheDataIsNamed) {
  const fs::path source = LanguageRoot() / "ja_JP.UTF-8";
  if (!fs::exists(source / "sys.dic")) GTEST_SKIP() << "the Japanese language data was not built";
  const struct {
    const char* file;       // removed, or cut to its first bytes
    bool cut;
    std::string userDictionary;
    std::string expected;   // in the reason or in a log line
  } cases[] = {
      {nullptr, false, "/nonexistent/user.csv",
       "The user dictionary /nonexistent/user.csv could not be opened: No such file or directory."},
      {"dict.bin", false, "", "ja_JP.UTF-8/dict.bin could not be opened: No such file or directory."},
      {"dict.bin", true, "", "The language data file dict.bin could not be loaded"},
      {"naa.bin", true, "", "The neural accent model naa.bin could not be loaded"},
      {"ap.bin", true, "", "The accent phrase model ap.bin could not be loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    TempDir root;
    fs::create_directories(root / "ja_JP.UTF-8");
    for (const auto& entry : fs::directory_iterator(source)) {
      const fs::path copy = root.Path() / "ja_JP.UTF-8" / entry.path().filename();
      if (c.file != nullptr && entry.path().filename() == c.file) {
        if (c.cut) WriteFileBytes(copy, ReadFileBytes(entry.path()).substr(0, 64));
      } else {
        fs::create_symlink(entry.path(), copy);
      }
    }
    std::vector<std::string> lines;
    const LogSink previous = SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    PLAnalyzer analyzer;
    const int status = analyzer.Load("ja_JP", root.Path().string(), c.userDictionary, "");
    SetLogSink(previous);
    EXPECT_EQ(status, 2);
    std::string said = analyzer.GetFailureReason();
    for (const std::string& line : lines) said += "\n" + line;
    EXPECT_NE(said.find(c.expected), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace plloquen2::test
