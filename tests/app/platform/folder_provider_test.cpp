// The system folder provider answers from the user's HOME as JUCE reads it
// (including ~/.config/user-dirs.dirs), and installing a provider is seen.

#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "app/platform/folder_provider.h"

#include <gtest/gtest.h>

namespace {

using loquen::SystemFolderProvider;

// Compares the system provider's folders with paths under the test home, then swaps the global
// provider and puts the test folders back. The tests share that home and the global provider
// within one process, so each undoes what would change another's answers.
TEST(SystemFolderProvider, AnswersFromTheHomeFolder) {
  const auto home = loquen::test::testHome();
  const SystemFolderProvider system;
  EXPECT_EQ(system.getRoamingDataFolder(), home.getChildFile(".config"));
  EXPECT_EQ(system.getDocumentsFolder(), home.getChildFile("Documents"));
  EXPECT_EQ(system.getInstallationFolder(),
            juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory());
}

TEST(SystemFolderProvider, DocumentsFolderFollowsUserDirs) {
  const auto home = loquen::test::testHome();
  const auto userDirs = home.getChildFile(".config/user-dirs.dirs");
  ASSERT_TRUE(userDirs.getParentDirectory().createDirectory());
  // The file names a folder that does not exist yet, so the same entry can be checked before and
  // after Papers is created.
  ASSERT_TRUE(userDirs.replaceWithText("# written by the test\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"));
  // JUCE takes the folder only when it exists.
  EXPECT_EQ(SystemFolderProvider().getDocumentsFolder(), home.getChildFile("Documents"));
  ASSERT_TRUE(home.getChildFile("Papers").createDirectory());
  EXPECT_EQ(SystemFolderProvider().getDocumentsFolder(), home.getChildFile("Papers"));
  // Left in place, it would make later requests answer Papers instead of Documents.
  userDirs.deleteFile();
}

TEST(FolderProvider, InstallingAProviderIsSeen) {
  const int before = loquen::getFolderProviderGeneration();
  auto provider = std::make_unique<loquen::test::TestFolderProvider>();
  provider->roaming = juce::File("/elsewhere/roaming");
  loquen::setFolderProvider(std::move(provider));
  // The generation rises with an installation, which lets a caller notice that folders it has read
  // may be out of date.
  EXPECT_GT(loquen::getFolderProviderGeneration(), before);
  EXPECT_EQ(loquen::getFolderProvider().getRoamingDataFolder(), juce::File("/elsewhere/roaming"));

  // A null pointer brings back the system provider, so getFolderProvider() still has an object to
  // refer to.
  loquen::setFolderProvider(nullptr);
  EXPECT_NE(dynamic_cast<const SystemFolderProvider*>(&loquen::getFolderProvider()), nullptr);
  loquen::test::installTestFolders();
}

}  // namespace
