#include "text_analyzer/ja_JP/user_dictionary/japanese_user_dictionary_converter.h"

#include <gtest/gtest.h>

#include "foundation/stream/memory_stream.h"
#include "text_analyzer/ja_JP/support/accept_everything_detector.h"
#include "text_analyzer/ja_JP/mecab/user_dictionary_compiler.h"

namespace plloquen2 {
namespace {

using test::AcceptEverything;

class JapaneseUserDictionaryConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JapaneseWordInfoComplementer built;
    for (const char* key : {"ア", "イ", "カ", "キ", "ク", "ラ", "ン", "ト", "ー"}) built.GetMoraTable().AddKey(key);
    AcceptEverything(built.GetLeftDetector(), "12");
    AcceptEverything(built.GetRightDetector(), "34");
    built.GetDefaultCosts() = {4000};
    MemoryStream stream;
    built.ToStream(stream);
    stream.Rewind();
    complementer_.FromStream(stream);
  }

  bool Convert(const std::string& text, std::string& out) {
    MemoryStream stream(text.data(), text.size());
    return ConvertUserDictionary(stream, complementer_, out);
  }

  JapaneseWordInfoComplementer complementer_;
};

TEST_F(JapaneseUserDictionaryConverterTest, WritesOneCompletedLinePerCandidateInOrder) {
  const std::string text =
      "赤 [アカ] POS=\"名詞\",POS_GROUP1=\"一般\",ACCENT=\"1\"\n"
      "赤 [アカー] ACCENT=\"3\",COST=\"-20\"\n"
      ";;; a comment\n"
      "来 [キ] CHAIN=\"C1\",PRIORITY=\"1\"\n";
  std::string out = "stale";
  ASSERT_TRUE(Convert(text, out));
  EXPECT_EQ(out,
            "赤,12,34,4000,名詞,一般,*,*,*,*,赤,アカ,アカ,1/2,*\n"
            "赤,12,34,-20,*,*,*,*,*,*,赤,アカー,アカー,3/3,*\n"
            "来,12,34,14000,*,*,*,*,*,*,来,キ,キ,0/1,C1\n");
}

TEST_F(JapaneseUserDictionaryConverterTest, MorphologicalCompilerAcceptsTheSource) {
  std::string out;
  ASSERT_TRUE(Convert("赤 [アカ] POS=\"名詞\"\n赤 [アカー]\n来 [キ] CHAIN=\"C1\"\n", out));
  const mecab::ContextIdTables tables("", "", "", "");
  const mecab::UserDictionaryCompiler compiler(tables, 100, 100);
  const auto lexicon = compiler.Compile(out);
  ASSERT_NE(lexicon, nullptr);
  EXPECT_EQ(lexicon->GetTokenCount(), 3u);
}

TEST_F(JapaneseUserDictionaryConverterTest, LineWriterRefusesAHeadwordWithAComma) {
  WordDictionary dictionary;
  dictionary.AddCandidate(1, "アカ", {});
  const WordDictionary::Candidate candidate = dictionary.GetCandidateList(1).GetCandidate(0);
  std::string out;
  EXPECT_FALSE(WriteUserDictionaryLine("赤,1", candidate, complementer_, out));
  EXPECT_FALSE(WriteUserDictionaryLine("赤\n", candidate, complementer_, out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(WriteUserDictionaryLine("赤", candidate, complementer_, out));
}

TEST_F(JapaneseUserDictionaryConverterTest, EmptyDictionaryGivesEmptySource) {
  std::string out = "stale";
  EXPECT_TRUE(Convert("", out));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(Convert(";;; only a comment\n", out));
  EXPECT_EQ(out, "");
}

TEST_F(JapaneseUserDictionaryConverterTest, AnEntryThatCannotBeCompletedFailsTheWholeConversion) {
  std::string out;
  EXPECT_FALSE(Convert("赤 [アカ]\n青 [アオ] PRIORITY=\"9\"\n", out));
  EXPECT_EQ(out, "") << "lines written before the failure are discarded";
}

TEST_F(JapaneseUserDictionaryConverterTest, FieldsThatWouldChangeTheLineShapeAreRefused) {
  // The source form has no quoting: a comma or a line break inside a field
  // would add fields or whole entries.
  for (const char* text : {"赤,1,2,3 [アカ]\n", "赤 [アカ] POS=\"名詞,固有\"\n", "赤 [アカ] ORIGINAL=\"a\tb\"\n",
                           "赤 [アカ] CHAIN=\"x,y\"\n", "赤 [アカ] READ=\"ア\x7f\"\n", "赤 [アカ] CHAIN=\"\xe2\x80\xa8\"\n"}) {
    std::string out;
    EXPECT_FALSE(Convert(text, out)) << text;
    EXPECT_EQ(out, "");
  }
}

TEST_F(JapaneseUserDictionaryConverterTest, HeadwordWithoutCandidatesAndNamesWithoutTextAreHandled) {
  WordDictionary dictionary;
  StringIdMap names;
  names.Add("甲");
  names.Add("乙");
  dictionary.AddCandidate(2, "イ", {});
  std::string out;
  ASSERT_TRUE(WriteUserDictionaryLines(dictionary, names, complementer_, out));
  EXPECT_EQ(out, "乙,12,34,4000,*,*,*,*,*,*,乙,イ,イ,0/1,*\n");
  dictionary.AddCandidate(3, "イ", {});  // id 3 has no text
  out.clear();
  EXPECT_FALSE(WriteUserDictionaryLines(dictionary, names, complementer_, out));
}

}  // namespace
}  // namespace plloquen2
