// Writing dictionary files: the exact bytes of a line, saves that write only
// a change, failed saves that keep the old file, and round trips through
// both the model's and the engine's reader.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "app/panels/user_dictionary/user_dictionary_test_support.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "panels/user_dictionary/model/en_user_dictionary.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using test::readBytes;

// Types a word into the blank row and sets its other properties, as the
// entry editors do.
juce::ValueTree addWord(ValueTreeUserDictionary& dictionary, const juce::String& representation,
                        const juce::String& pronunciation) {
  // The last child is the blank row. Once it holds a representation, the dictionary is expected to
  // append a new blank one, so the next call fills a different row. The returned tree is a handle
  // on the filled row, so callers can go on setting properties through it.
  juce::ValueTree blank = dictionary.tree.getChild(dictionary.tree.getNumChildren() - 1);
  blank.setProperty(DictionaryIds::representation, representation, nullptr);
  blank.setProperty(DictionaryIds::pronunciation, pronunciation, nullptr);
  return blank;
}

// Tells whether a file was touched even when its bytes stay the same. A file swapped in by a
// rename has another inode, and one rewritten in place has another modification time, so both must
// match.
struct FileStamp {
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FileStamp& other) const {
    return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

// A failed stat is reported as a test failure and gives a zeroed stamp instead of stopping the
// test.
FileStamp stampOf(const juce::File& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.getFullPathName().toRawUTF8(), &info), 0);
  return {info.st_ino, info.st_mtim};
}

// Counts files and folders directly inside the folder, so a temporary file left beside the
// dictionary raises the number by one.
int countSiblings(const juce::File& folder) { return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories); }

TEST(UserDictionaryWriting, AJapaneseEntryIsWrittenExactlyAndOnlyOnce) {
  const juce::File folder = test::dictionaryFolder("exact");
  const juce::File file = folder.getChildFile("user_dict_ja_jp.dic");
  JaUserDictionary dictionary;
  dictionary.load(file);
  addWord(dictionary, juce::CharPointer_UTF8("東京タワー"), juce::CharPointer_UTF8("トウキョウタワー"))
      .setProperty(DictionaryIds::accent, 5, nullptr);
  ASSERT_TRUE(dictionary.save(file));
  // The test sets no part of speech, so the POS keys show the default of the Japanese dictionary,
  // 名詞-固有名詞-一般. Its three levels fill POS, POS_GROUP1 and POS_GROUP2, and the absent fourth is
  // written as an asterisk.
  const std::string expected =
      "東京タワー [トウキョウタワー] POS=\"名詞\",POS_GROUP1=\"固有名詞\",POS_GROUP2=\"一般\",POS_GROUP3=\"*\","
      "ACCENT=\"5\"\n";
  EXPECT_EQ(readBytes(file), expected);
  // No byte-order mark and nothing but LF: od shows the first and last bytes.
  const auto dump = plloquen2::test::RunCommand("od -An -c " + plloquen2::test::ShellQuote(file.getFullPathName().toStdString()));
  // od prints bytes that are no characters in octal: 357 273 277 is EF BB BF, the UTF-8 byte-order
  // mark.
  EXPECT_EQ(dump.output.find("357 273 277"), std::string::npos) << dump.output;
  EXPECT_EQ(dump.output.find("\\r"), std::string::npos) << dump.output;
  EXPECT_EQ(countSiblings(folder), 1) << "a temporary file was left behind";

  const FileStamp before = stampOf(file);
  // save returns false when there is nothing to write and also when writing fails. The stamp and
  // the bytes below show that this is the first case.
  EXPECT_FALSE(dictionary.save(file));
  // A change to the blank row only writes nothing either.
  dictionary.tree.getChild(1).setProperty(DictionaryIds::pronunciation, "ア", nullptr);
  // With one word at index 0, child 1 is the blank row. A pronunciation without a representation
  // makes no entry, so the content to save is unchanged.
  EXPECT_FALSE(dictionary.save(file));
  EXPECT_TRUE(stampOf(file) == before);
  EXPECT_EQ(readBytes(file), expected);

  // A reloaded dictionary has nothing to save.
  JaUserDictionary reloaded;
  // Loading must also set the state that save compares with, otherwise the first save after it
  // would rewrite an unchanged file.
  reloaded.load(file);
  EXPECT_FALSE(reloaded.save(file));
  EXPECT_EQ(test::entries(reloaded.tree),
            std::vector<std::string>{"東京タワー [トウキョウタワー] accent=5 pos=名詞-固有名詞-一般"});
}

TEST(UserDictionaryWriting, LinesOfEachLanguage) {
  // The properties are set in the listed order on top of the defaults of a new entry, and line is
  // the expected text without its line feed.
  struct Case {
    const char* name;
    bool japanese;
    std::vector<std::pair<const char*, const char*>> properties;
    std::string line;
  };
  const Case cases[] = {
      {"five levels lose the fifth", true, {{"pos", "名詞-固有名詞-人名-姓-余分"}},
       "語 [ゴ] POS=\"名詞\",POS_GROUP1=\"固有名詞\",POS_GROUP2=\"人名\",POS_GROUP3=\"姓\""},
      {"an empty middle level", true, {{"pos", "名詞--一般"}},
       "語 [ゴ] POS=\"名詞\",POS_GROUP1=\"\",POS_GROUP2=\"一般\",POS_GROUP3=\"*\""},
      {"no part of speech, the other keys in their order", true,
       {{"pos", " "}, {"accent", "1"}, {"reading", "ゴ"}, {"original", "語"}, {"priority", "2"}, {"cost", "10"},
        {"cform", "基本形"}, {"ctype", "一段"}},
       "語 [ゴ] CTYPE=\"一段\",CFORM=\"基本形\",COST=\"10\",PRIORITY=\"2\",ORIGINAL=\"語\",READ=\"ゴ\",ACCENT=\"1\""},
      {"values trimmed, empty values left out", true, {{"pos", ""}, {"cost", "  7 "}, {"reading", "  "}},
       "語 [ゴ] COST=\"7\""},
      {"a value the reader could not take back", true, {{"pos", ""}, {"cost", "7\\"}, {"reading", "a\"b"}}, "語 [ゴ]"},
      {"English without a part of speech", false, {}, "語 [ゴ]"},
      {"English part of speech", false, {{"pos", " noun "}}, "語 [ゴ] POS=\"noun\""},
  };
  const juce::File folder = test::dictionaryFolder("lines");
  for (const Case& c : cases) {
    const juce::File file = folder.getChildFile("lines.dic");
    // The cases share one file name, so the previous line has to go before load, or it would come
    // back as a first entry.
    file.deleteFile();
    std::unique_ptr<ValueTreeUserDictionary> dictionary;
    if (c.japanese) {
      dictionary = std::make_unique<JaUserDictionary>();
    } else {
      dictionary = std::make_unique<EnUserDictionary>();
    }
    dictionary->load(file);
    juce::ValueTree word = addWord(*dictionary, juce::CharPointer_UTF8("語"), juce::CharPointer_UTF8("ゴ"));
    // Japanese cases that expect no POS keys must blank the default here with an empty or
    // space-only value. English has no such default, so its empty list already gives a bare line.
    for (const auto& [name, value] : c.properties) {
      word.setProperty(juce::Identifier(name), juce::String::fromUTF8(value), nullptr);
    }
    ASSERT_TRUE(dictionary->save(file)) << c.name;
    EXPECT_EQ(readBytes(file), c.line + "\n") << c.name;
  }

  // An English entry without pronunciation is written with empty brackets.
  const juce::File english = folder.getChildFile("english.dic");
  EnUserDictionary dictionary;
  dictionary.load(english);
  addWord(dictionary, "w", "");
  addWord(dictionary, "  ", "x");  // blank after trimming: never written
  ASSERT_TRUE(dictionary.save(english));
  EXPECT_EQ(readBytes(english), "w []\n");
  EnUserDictionary reloaded;
  reloaded.load(english);
  EXPECT_EQ(test::entries(reloaded.tree), std::vector<std::string>{"w []"});

  // The empty middle level reads back as its first level.
  JaUserDictionary japanese;
  japanese.load(juce::File());
  const juce::File middle = folder.getChildFile("middle.dic");
  addWord(japanese, juce::CharPointer_UTF8("語"), juce::CharPointer_UTF8("ゴ"))
      .setProperty(DictionaryIds::pos, juce::String(juce::CharPointer_UTF8("名詞--一般")), nullptr);
  ASSERT_TRUE(japanese.save(middle));
  JaUserDictionary readBack;
  readBack.load(middle);
  // Reading stops at the empty POS_GROUP1, so 一般 in POS_GROUP2 is lost. This is a value that does
  // not survive a round trip.
  EXPECT_EQ(test::describe(readBack.tree.getChild(0)), "語 [ゴ] pos=名詞");
}

TEST(UserDictionaryWriting, AFailedSaveKeepsTheOldFileAndTriesAgain) {
  const juce::File folder = test::dictionaryFolder("failed");
  const juce::File file = folder.getChildFile("user_dict_en_us.dic");
  test::writeBytes(file, "old [x]\n");
  EnUserDictionary dictionary;
  dictionary.load(file);
  addWord(dictionary, "new", "y");

  // A folder that cannot be written (not for root, who writes anywhere).
  ASSERT_TRUE(folder.setReadOnly(true, false));
  // Only the folder loses its write permission, not the file in it. The save must therefore fail
  // for want of a new file beside the old one, before the old one is touched.
  if (::access(folder.getFullPathName().toRawUTF8(), W_OK) != 0) {
    EXPECT_FALSE(dictionary.save(file));
    EXPECT_EQ(readBytes(file), "old [x]\n");
  }
  // The permission has to come back before the next steps, which create entries in this folder and
  // finally save into it.
  folder.setReadOnly(false, false);
  EXPECT_EQ(countSiblings(folder), 1);

  // A target that cannot be replaced: a folder with a file in its place.
  const juce::File blocked = folder.getChildFile("blocked.dic");
  // Creating the inner file also creates blocked.dic as its parent folder. A folder that is not
  // empty cannot be replaced by renaming a file onto it.
  blocked.getChildFile("inside").create();
  EXPECT_FALSE(dictionary.save(blocked));
  EXPECT_EQ(countSiblings(folder), 2) << "a temporary file was left behind";

  // A write cut off by a file-size limit, in a child process.
  const pid_t child = ::fork();
  // The limit would stay in force for the whole process, hence the fork. With SIGXFSZ ignored, a
  // write beyond the limit returns an error instead of killing the child, so save gets to handle
  // it. _exit leaves without running the test program's own exit handlers.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Eight bytes as soft and hard limit, far less than the lines of the 101 entries the child
    // tries to save.
    const rlimit limit{8, 8};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EnUserDictionary large;
    large.load(file);
    for (int i = 0; i < 100; ++i) addWord(large, "word" + juce::String(i), "pronunciation");
    ::_exit(large.save(file) ? 1 : 0);
  }
  int status = 0;
  // The child exits with 0 when save returned false. WIFEXITED comes first because a child killed
  // by a signal has no exit status to compare.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write was reported as done";
  EXPECT_EQ(readBytes(file), "old [x]\n");
  EXPECT_EQ(countSiblings(folder), 2) << "a temporary file was left behind";

  // Nothing was recorded as saved: the next save writes.
  ASSERT_TRUE(dictionary.save(file));
  // The loaded entry keeps its place and the added one follows it, although three saves may have
  // failed in between, one of them in the child's own copy of the memory.
  EXPECT_EQ(readBytes(file), "old [x]\nnew [y]\n");
}

// Values made of pieces the format carries: full-width and ASCII text, quotes
// escaped with a backslash, lone backslashes, commas, equals signs.
juce::String randomValue(std::mt19937& random, size_t length) {
  static const char* const pieces[] = {"a", "Z", "9", "ｚ", "語", "\\\"", "\\", ",", "=", "'", "[", "]", "ア"};
  // length counts UTF-8 bytes, not characters, so 語 counts as three. Pieces are added whole, and
  // the result can run a few bytes over.
  std::string value;
  while (value.size() < length) value += pieces[random() % std::size(pieces)];
  value += "x";  // never ends with a backslash
  return juce::String::fromUTF8(value.c_str());
}

TEST(UserDictionaryWriting, GeneratedEntriesRoundTripThroughBothReaders) {
  // The fixed seed and the plain modulo give the same entries with every standard library, which
  // the distribution classes would not. The headwords have to come out distinct, because the
  // engine part below expects one candidate for each; another seed or shorter lengths may produce
  // a repeat.
  std::mt19937 random(20261229);
  const juce::File file = test::dictionaryFolder("roundtrip").getChildFile("round.dic");
  JaUserDictionary written;
  written.load(file);
  const juce::Identifier keys[] = {DictionaryIds::ctype, DictionaryIds::cform,    DictionaryIds::cost,
                                   DictionaryIds::priority, DictionaryIds::original, DictionaryIds::reading,
                                   DictionaryIds::accent};
  for (int i = 0; i < 40; ++i) {
    // Entry 0 gets a headword of 1000 characters and entry 1 gets values of about 1000 bytes, to
    // take both readers through very long lines.
    const size_t length = i == 0 ? 1000 : 1 + random() % 40;
    juce::String representation;
    for (size_t k = 0; k < length; ++k) {
      // Even entries use the full-width forms from U+FF01 to U+FF5E (0xFF01 + 93), odd ones the
      // first 500 ideographs from U+4E00.
      representation += juce::String::charToString(static_cast<juce::juce_wchar>(i % 2 == 0 ? 0xFF01 + random() % 94 : 0x4E00 + random() % 500));
    }
    juce::ValueTree word = addWord(written, representation, juce::CharPointer_UTF8("アイウエオ"));
    word.setProperty(DictionaryIds::pos, juce::String(juce::CharPointer_UTF8("名詞-一般")), nullptr);
    for (const juce::Identifier& key : keys) {
      // Each key is left out about half the time, so the readers also meet lines with gaps in the
      // key order.
      if (random() % 2 == 0) word.setProperty(key, randomValue(random, i == 1 ? 1000 : 1 + random() % 30), nullptr);
    }
  }
  ASSERT_TRUE(written.save(file));

  JaUserDictionary read;
  read.load(file);
  ASSERT_EQ(read.tree.getNumChildren(), written.tree.getNumChildren());
  EXPECT_EQ(test::entries(read.tree), test::entries(written.tree));
  // Compares the trees themselves, including types and order, where the rows above compare only
  // text.
  EXPECT_TRUE(read.getEntriesToSave().isEquivalentTo(written.getEntriesToSave()));

  // The engine reads the same headwords, pronunciations and values.
  const std::string bytes = readBytes(file);
  plloquen2::MemoryStream stream(bytes.data(), bytes.size());
  plloquen2::WordDictionary dictionary;
  plloquen2::StringIdTree names;
  ASSERT_TRUE(dictionary.LoadText(stream, names));
  size_t candidates = 0;
  // Ids of headwords start at 1. The total over all ids shows that no line was dropped, split in
  // two or filed under a further headword.
  for (uint64_t id = 1; id < dictionary.GetKeyCount(); ++id) candidates += dictionary.GetCandidateList(id).GetCount();
  EXPECT_EQ(candidates, 40u);
  for (int i = 0; i < 40; ++i) {
    const juce::ValueTree word = written.tree.getChild(i);
    // Adding a string that is already known is expected to return its existing id, which makes
    // this a lookup of the headword.
    const uint64_t id = names.Add(word[DictionaryIds::representation].toString().toStdString());
    ASSERT_EQ(dictionary.GetCandidateList(id).GetCount(), 1u) << i;
    const auto candidate = dictionary.GetCandidateList(id).GetCandidate(0);
    EXPECT_EQ(candidate.GetValue(), "アイウエオ");
    // A key that was left out reads as an empty string on both sides, so the comparison holds for
    // absent values too.
    EXPECT_EQ(candidate.GetAttribute("COST"), word[DictionaryIds::cost].toString().toStdString()) << i;
    EXPECT_EQ(candidate.GetAttribute("READ"), word[DictionaryIds::reading].toString().toStdString()) << i;
    EXPECT_EQ(candidate.GetAttribute("ORIGINAL"), word[DictionaryIds::original].toString().toStdString()) << i;
    EXPECT_EQ(candidate.GetAttribute("POS_GROUP1"), "一般");
  }

  // English: ASCII representations without blanks.
  const juce::File englishFile = file.getSiblingFile("round_en.dic");
  EnUserDictionary english;
  english.load(englishFile);
  for (int i = 0; i < 40; ++i) {
    juce::String representation;
    const size_t length = i == 0 ? 1000 : 1 + random() % 20;
    for (size_t k = 0; k < length; ++k) {
      // The range runs from 0x21 to 0x7E, the printable ASCII characters without the space. A
      // semicolon is replaced by x.
      const juce::juce_wchar c = static_cast<juce::juce_wchar>(0x21 + random() % 94);
      representation += juce::String::charToString(c == ';' ? 'x' : c);
    }
    addWord(english, representation, i % 3 == 0 ? juce::String() : "hh,ax0|l,ow1")
        .setProperty(DictionaryIds::pos, randomValue(random, 10), nullptr);
  }
  ASSERT_TRUE(english.save(englishFile));
  EnUserDictionary englishRead;
  englishRead.load(englishFile);
  EXPECT_EQ(test::entries(englishRead.tree), test::entries(english.tree));
}

}  // namespace
}  // namespace loquen
