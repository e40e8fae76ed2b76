// The entry check over the installed Japanese language data: a file written
// by hand with an entry the analyzer cannot complete has that entry named and
// stays as it was; the dictionary writes no entry the check refuses.

#include <gtest/gtest.h>

#include "app/panels/user_dictionary/user_dictionary_test_support.h"
#include "constants/folder_constants.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/model/user_dictionary_entry_check.h"
#include "support/test_support.h"

namespace loquen {
namespace {

const char* const kGoodLines =
    "東京タワー [トウキョウタワー] POS=\"名詞\",POS_GROUP1=\"固有名詞\",POS_GROUP2=\"一般\",POS_GROUP3=\"*\",ACCENT=\"5\"\n"
    "鏡音 [カガミネ] POS=\"名詞\",POS_GROUP1=\"固有名詞\",POS_GROUP2=\"人名\",POS_GROUP3=\"姓\",ACCENT=\"0\"\n";

class UserDictionaryEntryCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!check.isAvailable()) GTEST_SKIP() << "the Japanese language data is not in the installation layout";
  }
  UserDictionaryEntryCheck check;
};

TEST_F(UserDictionaryEntryCheckTest, AHandWrittenFileHasItsBadEntryNamedAndIsLeftAsItIs) {
  PLLOQUEN2_REQUIRE_TOOL("cmp");
  struct Case {
    const char* line;
    const char* reasonNames;
    // The dictionary's reader drops a level below a missing one, so that
    // entry reads as a plain noun the analyzer accepts.
    bool readAsRefused;
  };
  const Case cases[] = {
      {"謎語 [ナゾゴ] POS=\"名詞\",POS_GROUP2=\"謎\"", "POS_GROUP2", false},
      {"謎語 [ナゾゴ] POS=\"名詞\",POS_GROUP1=\"一般\",COST=\"abc\"", "COST", true},
      {"謎語 [ナゾゴ] POS=\"名詞\",POS_GROUP1=\"一般\",READ=\"ナゾ,ゴ\"", "READ", true},
  };
  const juce::File folder = test::dictionaryFolder("hand");
  for (const Case& c : cases) {
    const std::string text = std::string(kGoodLines) + ";;; by hand\n" + c.line + "\n";
    const juce::File file = test::writeBytes(folder.getChildFile("user_dict_ja_jp.dic"), text);
    const juce::File copy = test::writeBytes(folder.getChildFile("copy.dic"), text);

    const auto refusal = check.checkFile(file);
    ASSERT_TRUE(refusal.has_value()) << c.line;
    EXPECT_EQ(refusal->lineNumber, 4) << c.line;
    EXPECT_EQ(refusal->line, juce::String::fromUTF8(c.line));
    EXPECT_TRUE(refusal->reason.contains(c.reasonNames)) << refusal->reason;

    // Loaded into the dictionary the entry is kept in the list, but a save
    // writes only what the analyzer accepts; an unchanged list writes nothing.
    JaUserDictionary dictionary;
    dictionary.setEntryCheck(&check);
    dictionary.load(file);
    ASSERT_EQ(dictionary.tree.getNumChildren(), 4) << c.line;
    EXPECT_EQ(dictionary.checkEntry(dictionary.tree.getChild(2)).contains(c.reasonNames), c.readAsRefused) << c.line;
    EXPECT_EQ(dictionary.checkEntry(dictionary.tree.getChild(0)), "");
    EXPECT_FALSE(dictionary.save(file));
    const auto cmp = plloquen2::test::RunCommand("cmp " + plloquen2::test::ShellQuote(file.getFullPathName().toStdString()) +
                                                 " " + plloquen2::test::ShellQuote(copy.getFullPathName().toStdString()));
    EXPECT_EQ(cmp.exitCode, 0) << c.line << ": the file changed";
  }
}

TEST_F(UserDictionaryEntryCheckTest, TheDictionaryNeverWritesARefusedEntry) {
  const juce::File file = test::dictionaryFolder("refused").getChildFile("user_dict_ja_jp.dic");
  JaUserDictionary dictionary;
  dictionary.setEntryCheck(&check);
  dictionary.load(file);
  juce::ValueTree good = dictionary.tree.getChild(0);
  good.setProperty(DictionaryIds::representation, juce::String::fromUTF8("東京タワー"), nullptr);
  good.setProperty(DictionaryIds::pronunciation, juce::String::fromUTF8("トウキョウタワー"), nullptr);
  good.setProperty(DictionaryIds::accent, 5, nullptr);
  juce::ValueTree bad = dictionary.tree.getChild(1);
  bad.setProperty(DictionaryIds::representation, juce::String::fromUTF8("謎語"), nullptr);
  bad.setProperty(DictionaryIds::pronunciation, juce::String::fromUTF8("ナゾゴ"), nullptr);
  bad.setProperty(DictionaryIds::reading, juce::String::fromUTF8("ナゾ,ゴ"), nullptr);
  EXPECT_TRUE(dictionary.checkEntry(bad).contains("READ")) << dictionary.checkEntry(bad);

  ASSERT_TRUE(dictionary.save(file));
  const std::string written = test::readBytes(file);
  EXPECT_EQ(written.find("謎語"), std::string::npos) << written;
  EXPECT_EQ(written.find("ナゾ,ゴ"), std::string::npos) << written;
  EXPECT_TRUE(check.checkText(juce::String::fromUTF8(written.c_str())).empty());

  // Mended, the entry is written.
  bad.removeProperty(DictionaryIds::reading, nullptr);
  EXPECT_EQ(dictionary.checkEntry(bad), "");
  ASSERT_TRUE(dictionary.save(file));
  EXPECT_NE(test::readBytes(file).find("謎語 [ナゾゴ]"), std::string::npos);
}

TEST(UserDictionaryEntryCheck, WithoutLanguageDataNothingIsChecked) {
  UserDictionaryEntryCheck check(juce::File("/nonexistent/dic"));
  EXPECT_FALSE(check.isAvailable());
  EXPECT_TRUE(check.checkText("謎語 [ナゾゴ] COST=\"abc\"\n").empty());
  JaUserDictionary dictionary;
  dictionary.setEntryCheck(&check);
  dictionary.load(juce::File());
  EXPECT_EQ(dictionary.checkEntry(dictionary.tree.getChild(0)), "");
}

}  // namespace
}  // namespace loquen
