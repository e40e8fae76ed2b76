#include "text_analyzer/ja_JP/user_dictionary/japanese_user_dictionary_check.h"

#include <gtest/gtest.h>

#include "foundation/stream/memory_stream.h"
#include "text_analyzer/ja_JP/support/accept_everything_detector.h"
#include "text_analyzer/ja_JP/user_dictionary/japanese_user_dictionary_converter.h"

namespace plloquen2 {
namespace {

using test::AcceptEverything;

class JapaneseUserDictionaryCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JapaneseWordInfoComplementer built;
    for (const char* key : {"ア", "カ", "キ", "ト", "ー"}) built.GetMoraTable().AddKey(key);
    AcceptEverything(built.GetLeftDetector(), "12");
    AcceptEverything(built.GetRightDetector(), "34");
    built.GetDefaultCosts() = {4000};
    MemoryStream stream;
    built.ToStream(stream);
    stream.Rewind();
    complementer_.FromStream(stream);
  }

  // A conversion that throws (a COST out of range) refuses as well.
  bool Converts(const std::string& text) {
    MemoryStream stream(text.data(), text.size());
    std::string out;
    try {
      return ConvertUserDictionary(stream, complementer_, out);
    } catch (const std::exception&) {
      return false;
    }
  }

  JapaneseWordInfoComplementer complementer_;
};

TEST_F(JapaneseUserDictionaryCheckTest, NamesEveryRefusedLineWithTheKeyOfItsValue) {
  const std::string good = "赤 [アカ] POS=\"名詞\",ACCENT=\"1\"\n";
  struct Case {
    const char* line;
    const char* reasonNames;
  };
  const Case cases[] = {
      {"赤 [アカ] COST=\"abc\"", "COST"},
      {"赤 [アカ] COST=\"99999999999\"", "COST"},
      {"赤 [アカ] READ=\"ア,カ\"", "READ"},
      {"赤 [アカ] ORIGINAL=\"a\tb\"", "ORIGINAL"},
      {"赤 [アカ] ACCENT=\"x\"", "ACCENT"},
      {"赤 [アカ] PRIORITY=\"9\"", "PRIORITY"},
      {"赤 [アカ] POS_GROUP1=\"一般\"", "POS_GROUP1"},
      {"赤 [アカ] POS=\"名詞\",POS_GROUP2=\"一般\"", "POS_GROUP2"},
      {"赤 []", "pronunciation is empty"},
  };
  for (const Case& c : cases) {
    const std::string text = good + ";;; a comment\n\n" + c.line + "\n" + good;
    ASSERT_FALSE(Converts(text)) << c.line << ": the conversion itself must refuse the entry";
    std::vector<UserDictionaryRefusal> refusals;
    EXPECT_FALSE(CheckUserDictionaryText(text, complementer_, refusals)) << c.line;
    ASSERT_EQ(refusals.size(), 1u) << c.line;
    EXPECT_EQ(refusals[0].lineNumber, 4u) << c.line;
    EXPECT_EQ(refusals[0].line, c.line);
    EXPECT_NE(refusals[0].reason.find(c.reasonNames), std::string::npos) << c.line << ": " << refusals[0].reason;
  }
}

TEST_F(JapaneseUserDictionaryCheckTest, PassesWhatTheConversionAcceptsAndReportsEveryRefusal) {
  const std::string text =
      "赤 [アカ] POS=\"名詞\",POS_GROUP1=\"一般\",ACCENT=\"1\"\r\n"
      "unreadable line\r\n"
      "来 [キ] COST=\"-20\",PRIORITY=\"1\"\r\n";
  ASSERT_TRUE(Converts(text));
  std::vector<UserDictionaryRefusal> refusals;
  EXPECT_TRUE(CheckUserDictionaryText(text, complementer_, refusals));
  EXPECT_TRUE(refusals.empty());
  EXPECT_TRUE(CheckUserDictionaryText("", complementer_, refusals));

  EXPECT_FALSE(CheckUserDictionaryText("a [ア] COST=\"x\"\nb [カ]\nc [キ] READ=\"1,2\"\n", complementer_, refusals));
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0].lineNumber, 1u);
  EXPECT_EQ(refusals[1].lineNumber, 3u);
}

TEST_F(JapaneseUserDictionaryCheckTest, BrokenUtf16IsRefusedAsAWhole) {
  const std::string text("\xff\xfe\x00\xd8", 4);  // a lone high surrogate
  std::vector<UserDictionaryRefusal> refusals;
  EXPECT_FALSE(CheckUserDictionaryText(text, complementer_, refusals));
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].lineNumber, 0u);
}

TEST_F(JapaneseUserDictionaryCheckTest, LineWriterGivesTheReasonOfARefusal) {
  WordDictionary dictionary;
  dictionary.AddCandidate(1, "アカ", {});
  std::string out;
  std::string reason;
  EXPECT_FALSE(WriteUserDictionaryLine("赤,1", dictionary.GetCandidateList(1).GetCandidate(0), complementer_, out,
                                       &reason));
  EXPECT_NE(reason.find("representation"), std::string::npos) << reason;
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace plloquen2
