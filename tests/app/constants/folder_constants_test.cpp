// The folder table composed from the installed provider, and the installation
// layout the build lays out for the tests.

#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "constants/folder_constants.h"

#include <gtest/gtest.h>

namespace {

using loquen::getFolders;

// Exercises the process-wide folder table through the provider it is composed from. Tests install
// a provider with setFolderProvider and then read getFolders, which hands out the same table until
// another provider comes in. The fixture installs the test folders again after each test, so the
// tests can run in any order.
class FolderConstants : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early, so a provider with invented paths does not reach
  // the next test.
  void TearDown() override { loquen::test::installTestFolders(); }
};

TEST_F(FolderConstants, TableIsComposedFromTheThreeBases) {
  auto provider = std::make_unique<loquen::test::TestFolderProvider>();
  // The bases are set before the move, since the pointer is null afterwards. The invented paths
  // need not exist, as composing the table touches no disk.
  provider->roaming = juce::File("/r/app-data");
  provider->documents = juce::File("/d/My Papers");
  provider->installation = juce::File("/opt/loqua");
  loquen::setFolderProvider(std::move(provider));

  const auto& folders = getFolders();
  // The program's own files hang below the installation, user data and voices below the roaming
  // folder, and only documentsFolder below the documents base.
  const struct {
    juce::File actual;
    const char* expected;
  } cases[] = {
      {folders.installationFolder, "/opt/loqua"},
      {folders.systemDictionaryFolder, "/opt/loqua/dic/Loquen"},
      {folders.crashReporterFolder, "/opt/loqua/reporter"},
      {folders.noticesFolder, "/opt/loqua/docs/third-party"},
      {folders.uiFontFile, "/opt/loqua/font/NotoSansCJKjp-Regular.otf"},
      {folders.makerDataFolder, "/r/app-data/Pellaris"},
      {folders.userDataFolder, "/r/app-data/Pellaris/Kavenor Loqua/Loquen"},
      {folders.jaJpUserDictionaryFile, "/r/app-data/Pellaris/Kavenor Loqua/Loquen/user_dict_ja_jp.dic"},
      {folders.enUsUserDictionaryFile, "/r/app-data/Pellaris/Kavenor Loqua/Loquen/user_dict_en_us.dic"},
      {folders.voicesFolder, "/r/app-data/Pellaris/Kavenor Loqua/voices/Loquen"},
      {folders.vocoderFolder, "/r/app-data/Pellaris/Kavenor Loqua/voices/Loquen/vocoder"},
      {folders.documentsFolder, "/d/My Papers/Pellaris/Kavenor Loqua"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual.getFullPathName(), juce::String(c.expected));
  EXPECT_FALSE(juce::File("/r").exists());  // nothing is created
}

TEST_F(FolderConstants, SystemFoldersOfARedirectedHomeWithUserDirs) {
  const auto home = loquen::test::testHome();
  const auto userDirs = home.getChildFile(".config/user-dirs.dirs");
  ASSERT_TRUE(userDirs.getParentDirectory().createDirectory());
  // The file holds $HOME literally; the expected documents path shows it replaced by the test
  // home.
  ASSERT_TRUE(userDirs.replaceWithText("XDG_DOCUMENTS_DIR=\"$HOME/Schriften\"\n"));
  ASSERT_TRUE(home.getChildFile("Schriften").createDirectory());
  // With no provider given, the folders come from the system's own rules. The files above must be
  // in place by now, because the table is kept once composed.
  loquen::setFolderProvider(nullptr);

  const auto& folders = getFolders();
  EXPECT_EQ(folders.userDataFolder, home.getChildFile(".config/Pellaris/Kavenor Loqua/Loquen"));
  EXPECT_EQ(folders.voicesFolder, home.getChildFile(".config/Pellaris/Kavenor Loqua/voices/Loquen"));
  EXPECT_EQ(folders.documentsFolder, home.getChildFile("Schriften/Pellaris/Kavenor Loqua"));
  userDirs.deleteFile();
}

TEST_F(FolderConstants, TableIsKeptUntilAnotherProviderIsInstalled) {
  const auto& first = getFolders();
  // Comparing addresses shows that the second call returns the kept table and not an equal new
  // one.
  EXPECT_EQ(&getFolders(), &first);
  auto provider = std::make_unique<loquen::test::TestFolderProvider>();
  provider->installation = juce::File("/other");
  loquen::setFolderProvider(std::move(provider));
  // Asks getFolders again instead of reading through the earlier reference, so that the table of
  // the new provider is seen.
  EXPECT_EQ(getFolders().crashReporterFolder.getFullPathName(), juce::String("/other/reporter"));
}

TEST_F(FolderConstants, UserDictionaryByExactLocaleName) {
  const auto& folders = getFolders();
  EXPECT_EQ(loquen::getUserDictionaryFile("ja_JP"), folders.jaJpUserDictionaryFile);
  EXPECT_EQ(loquen::getUserDictionaryFile("en_US"), folders.enUsUserDictionaryFile);
  // Matching is by exact, case-sensitive name: neither ja_jp nor the bare language en finds a
  // dictionary, and the answer is then an empty File.
  for (const char* other : {"ja_jp", "zh_CN", "", "en"})
    EXPECT_EQ(loquen::getUserDictionaryFile(other), juce::File()) << other;
}

TEST_F(FolderConstants, TestInstallationLayoutHoldsFontReporterAndNotices) {
  const auto& folders = getFolders();
  ASSERT_EQ(folders.installationFolder, loquen::test::installationLayout());
  // The font is Debian's Noto Sans CJK collection (an OpenType collection).
  juce::MemoryBlock head;
  ASSERT_TRUE(folders.uiFontFile.loadFileAsData(head)) << "install fonts-noto-cjk (scripts/setup.sh)";
  // The first four bytes tell a collection from a single font, whatever the .otf in the file name
  // suggests.
  EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(head.getData()), 4), "ttcf");
  EXPECT_TRUE(folders.crashReporterFolder.isDirectory());
  EXPECT_TRUE(folders.noticesFolder.getChildFile("juce-modules-source.txt").existsAsFile());
  EXPECT_TRUE(folders.systemDictionaryFolder.getChildFile("ja_JP.UTF-8").exists());
}

}  // namespace
