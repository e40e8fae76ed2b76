// config.json on disk: strict types, the three-second reload, whole-file
// saves that keep unknown keys, an unreadable file kept aside, and a failed
// write that leaves the old file as it was.

#include "app/support/app_test_support.h"
#include "settings/config_store.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using loquen::ConfigStore;

// Gives each test an absent settings folder and a clock it moves by hand, so the reload delay is
// tested without waiting. The clock callback reads now through this, so a store must not outlive
// the fixture.
class ConfigStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = loquen::test::testHome().getChildFile("settings");
    folder.deleteRecursively();
  }

  // Each call builds a new store with no memory of earlier ones, which lets a test check what is
  // really on disk.
  std::unique_ptr<ConfigStore> makeStore() {
    return std::make_unique<ConfigStore>(folder, [this] { return now; });
  }

  // A failed ASSERT in here leaves only this helper; the calling test goes on with the failure
  // recorded.
  void writeFile(const juce::String& text) {
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("config.json").replaceWithText(text));
  }

  // The -c option prints compact JSON on one line, and jq ends it with a newline, hence the \n in
  // the expected strings. Error text is part of the output, so a broken file shows its reason in
  // the failed comparison.
  std::string jq(const std::string& filter) {
    return plloquen2::test::RunCommand("jq -c " + plloquen2::test::ShellQuote(filter) + " " +
                                       plloquen2::test::ShellQuote(folder.getChildFile("config.json")
                                                                       .getFullPathName()
                                                                       .toStdString()) +
                                       " 2>&1")
        .output;
  }

  juce::File folder;
  juce::int64 now = 1'000'000;
};

TEST_F(ConfigStoreTest, SettersWriteAnOwnerOnlyJsonFileKeepingUnknownKeys) {
  PLLOQUEN2_REQUIRE_TOOL("jq");
  writeFile(R"({"someone_elses_key": {"nested": [1, 2]}, "mail": "a@b.c"})");
  auto store = makeStore();
  EXPECT_TRUE(store->setInt("default_wav_bitdepth", 24));
  EXPECT_TRUE(store->setBool("send_report", false));
  EXPECT_TRUE(store->setStringArray("export_file_types", {"wav", "lab"}));
  EXPECT_TRUE(store->setIntArray("already_read_news_list", {3, 7}));
  // Quotes must be escaped and the three-byte UTF-8 character must come back unchanged.
  EXPECT_TRUE(store->setString("window_state", juce::CharPointer_UTF8("\"quoted\" \xe6\x97\xa5")));

  EXPECT_EQ(jq(".someone_elses_key"), "{\"nested\":[1,2]}\n");
  EXPECT_EQ(jq("[.mail, .default_wav_bitdepth, .send_report, .export_file_types, .already_read_news_list]"),
            "[\"a@b.c\",24,false,[\"wav\",\"lab\"],[3,7]]\n");
  EXPECT_EQ(jq(".window_state"), "\"\\\"quoted\\\" \xe6\x97\xa5\"\n");

  struct stat status{};
  ASSERT_EQ(::stat(store->getFile().getFullPathName().toRawUTF8(), &status), 0);
  // The mask drops the file type bits and leaves the permissions; 0600 means read and write for
  // the owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // No temporary file is left beside it.
  EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(ConfigStoreTest, GettersReturnTheDefaultForAnotherJsonType) {
  // Each value is near to the type asked for but not of it: a number in text, a real without a
  // fraction, an integer above the 32-bit limit of 2147483647, and 1 in place of true.
  writeFile(R"({"s": 5, "i_text": "32766", "i_real": 32766.0, "i_big": 3000000000, "i": -7,
               "b_int": 1, "b": true, "list": [1, "2", 3.5, 4, true], "not_list": 5})");
  auto store = makeStore();
  EXPECT_EQ(store->getString("s", "default"), "default");
  // The defaults 1, 2 and 3 differ from the stored values, so a silent conversion would be
  // noticed.
  EXPECT_EQ(store->getInt("i_text", 1), 1);
  EXPECT_EQ(store->getInt("i_real", 2), 2);
  EXPECT_EQ(store->getInt("i_big", 3), 3);
  EXPECT_EQ(store->getInt("i", 4), -7);
  EXPECT_EQ(store->getBool("b_int", false), false);
  EXPECT_EQ(store->getBool("b", false), true);
  // Elements are judged one by one: 1 and 4 stay, while "2", 3.5 and true are dropped without
  // rejecting the list.
  EXPECT_EQ(store->getIntArray("list"), juce::Array<int>({1, 4}));
  EXPECT_TRUE(store->getIntArray("not_list").isEmpty());
  EXPECT_TRUE(store->getValue("absent").isVoid());
}

TEST_F(ConfigStoreTest, OutsideEditIsSeenOnlyAfterThreeIdleSeconds) {
  writeFile(R"({"color_mode": 0})");
  auto store = makeStore();
  EXPECT_EQ(store->getInt("color_mode", 9), 0);
  // Changes the file behind the store's back; the store still holds 0.
  writeFile(R"({"color_mode": 1})");
  now += 1000;
  EXPECT_EQ(store->getInt("color_mode", 9), 0);
  // 3999 ms have passed since the first read but only 2999 since the last one, so the old value
  // stays.
  now += 2999;  // each access restarts the three seconds
  EXPECT_EQ(store->getInt("color_mode", 9), 0);
  // Exactly 3000 idle milliseconds are enough for a reload.
  now += 3000;
  EXPECT_EQ(store->getInt("color_mode", 9), 1);
}

TEST_F(ConfigStoreTest, SetterAfterIdleSecondsKeepsAKeyAnotherCopyWrote) {
  auto store = makeStore();
  EXPECT_TRUE(store->setInt("color_mode", 1));
  // Another running copy of the program adds a key.
  auto other = std::make_unique<ConfigStore>(folder, [this] { return now + 10; });
  // The first store loaded its data before this key existed. Saving that copy as it is would wipe
  // the key out.
  EXPECT_TRUE(other->setString("mail", "x@y.z"));
  // Makes the first store stale, so its next setter reads the file again before it changes and
  // saves it.
  now += 3000;
  EXPECT_TRUE(store->setBool("send_report", false));
  // Reads from disk, so neither of the two earlier stores can answer from memory.
  auto fresh = makeStore();
  EXPECT_EQ(fresh->getString("mail", {}), "x@y.z");
  EXPECT_EQ(fresh->getInt("color_mode", 0), 1);
}

TEST_F(ConfigStoreTest, UnreadableFileReadsAsDefaultsAndIsKeptAsideBySave) {
  PLLOQUEN2_REQUIRE_TOOL("jq");
  // The first and last are valid JSON without an object at the top; the middle one does not parse.
  // All count as unreadable.
  for (const juce::String content : {"[1, 2, 3]", "{\"mail\": \"a@b.c\", broken", "\"text\""}) {
    SCOPED_TRACE(content);
    // Removes the config.json.unreadable of the previous round, which could otherwise satisfy the
    // check below.
    folder.deleteRecursively();
    writeFile(content);
    auto store = makeStore();
    EXPECT_FALSE(store->reloadIfStale());
    EXPECT_EQ(store->getString("mail", "none"), "none");
    // The first save moves the unreadable file aside and starts a new one with just this key.
    EXPECT_TRUE(store->setInt("color_mode", 1));
    EXPECT_EQ(jq("."), "{\"color_mode\":1}\n");
    EXPECT_EQ(folder.getChildFile("config.json.unreadable").loadFileAsString(), content);
    // Later saves overwrite the good file only.
    EXPECT_TRUE(store->setInt("color_mode", 0));
    EXPECT_EQ(folder.getChildFile("config.json.unreadable").loadFileAsString(), content);
  }
}

TEST_F(ConfigStoreTest, MissingFileIsWrittenWithTheOneKeySet) {
  auto store = makeStore();
  EXPECT_EQ(store->getBool("send_report", true), true);
  EXPECT_TRUE(store->setStringOrRemove("default_export_name", "%T"));
  // An empty string removes the key again, so only mail is left for the count of one below.
  EXPECT_TRUE(store->setStringOrRemove("default_export_name", ""));
  EXPECT_TRUE(store->setString("mail", "m"));
  auto parsed = juce::JSON::parse(store->getFile());
  ASSERT_NE(parsed.getDynamicObject(), nullptr);
  EXPECT_EQ(parsed.getDynamicObject()->getProperties().size(), 1);
  EXPECT_EQ(parsed["mail"].toString(), "m");
}

TEST_F(ConfigStoreTest, WriteFailingUnderAFileSizeLimitLeavesTheOldFileUntouched) {
  writeFile("{\"mail\": \"kept\", \"color_mode\": 1}\n");
  const auto before = folder.getChildFile("config.json").loadFileAsString();
  auto store = makeStore();
  // Makes the store load the file before the fork, so the child starts with the old settings in
  // memory.
  ASSERT_EQ(store->getString("mail", {}), "kept");

  // The size limit is set in a child because it applies to the whole process, and a lowered hard
  // limit cannot be raised again without privileges.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // With SIGXFSZ ignored, a write beyond the limit returns an error; by default the signal would
  // kill the child before the setter could report anything.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The 100000 characters cannot fit into 4096 bytes, so the setter has to return false, which
    // becomes exit code 0. _exit skips the test framework's own shutdown in the child.
    const bool saved = store->setString("window_state", juce::String::repeatedString("x", 100000));
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the setter reported a save that could not be written";
  EXPECT_EQ(folder.getChildFile("config.json").loadFileAsString(), before);
  // Only config.json may remain; a partly written temporary file would raise the count.
  EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

// A path needs exactly one leading slash to be accepted. The "~" is not expanded, and the double
// slash of a network share is refused.
TEST_F(ConfigStoreTest, DirectoriesAreAbsoluteLocalPaths) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"/home/user/out", "/home/user/out"},
      {"/", "/"},
      {"//server/share", ""},
      {"relative/out", ""},
      {"~/out", ""},
      {"", ""},
  };
  auto store = makeStore();
  for (const auto& c : cases) {
    // The setter stores any text; the check happens when the directory is read.
    ASSERT_TRUE(store->setString("export_dir", c.stored));
    EXPECT_EQ(store->getDirectory("export_dir").getFullPathName(), juce::String(c.expected)) << c.stored;
    // An empty expected path stands for a refused one, so the same column also gives the answer of
    // isAcceptableDirectory.
    EXPECT_EQ(ConfigStore::isAcceptableDirectory(c.stored), *c.expected != '\0') << c.stored;
  }
}

}  // namespace
