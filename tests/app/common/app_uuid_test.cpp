// The installation id: one file per user, read when it holds a valid id,
// replaced when it does not, shared by copies of the program started together.

#include "app/support/app_test_support.h"
#include "common/common_utilities.h"
#include "constants/folder_constants.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using loquen::CommonUtilities;

// Checks how the installation id is read, created and kept by comparing what the functions return
// with what is in this file. Most tests call loadOrCreateAppUuid, which looks at the file on each
// call; getAppUuid remembers its answer for the life of the process, so agreement between programs
// is tested with separate processes running a small printer program.
juce::File idFile() { return loquen::getFolders().makerDataFolder.getChildFile("app_uuid"); }

bool isDashedLowerUuid(const juce::String& id) {
  return id.length() == 36 && id.containsOnly("0123456789abcdef-") && id[8] == '-' && id[13] == '-' &&
         id[18] == '-' && id[23] == '-';
}

class AppUuid : public ::testing::Test {
 protected:
  // Every test starts without a file, whatever the one before left behind.
  void SetUp() override { idFile().deleteFile(); }
};

TEST_F(AppUuid, MissingFileGetsAVersionFourIdThatPythonReadsBack) {
  const auto id = CommonUtilities::loadOrCreateAppUuid();
  ASSERT_TRUE(isDashedLowerUuid(id)) << id;
  // Index 14 is the first digit of the third group, which holds the UUID version.
  EXPECT_EQ(id[14], '4');
  EXPECT_EQ(idFile().loadFileAsString(), id);  // no line end
  EXPECT_EQ(CommonUtilities::loadOrCreateAppUuid(), id);

  PLLOQUEN2_REQUIRE_TOOL("python3");
  const auto result = plloquen2::test::RunCommand(
      "python3 -c 'import sys,uuid; u=uuid.UUID(sys.argv[1]); print(str(u), u.version)' " + id.toStdString());
  EXPECT_EQ(result.output, id.toStdString() + " 4\n");
}

TEST_F(AppUuid, UpperCaseIdWithLineEndIsUsedLowerCaseWithoutRewriting) {
  const juce::String stored = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
  ASSERT_TRUE(idFile().getParentDirectory().createDirectory());
  ASSERT_TRUE(idFile().replaceWithText(stored + "\r\n"));
  // An old date makes a rewrite visible even if it put back the same bytes.
  const auto written = juce::Time(2001, 1, 1, 0, 0);
  ASSERT_TRUE(idFile().setLastModificationTime(written));

  EXPECT_EQ(CommonUtilities::loadOrCreateAppUuid(), stored.toLowerCase());
  EXPECT_EQ(idFile().getLastModificationTime(), written);
  EXPECT_EQ(idFile().loadFileAsString(), stored + "\r\n");
}

TEST_F(AppUuid, InvalidContentIsReplacedByANewId) {
  const juce::String valid = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
  // Braces, missing dashes, other text and an empty file all count as invalid. The id inside the
  // braces is not rescued, hence the comparison with it below.
  for (const auto& content : {"{" + valid + "}", valid.removeCharacters("-"), juce::String("not an id"),
                              juce::String()}) {
    ASSERT_TRUE(idFile().getParentDirectory().createDirectory());
    ASSERT_TRUE(idFile().replaceWithText(content));
    const auto id = CommonUtilities::loadOrCreateAppUuid();
    EXPECT_TRUE(isDashedLowerUuid(id)) << content;
    EXPECT_NE(id, valid) << content;
    EXPECT_EQ(idFile().loadFileAsString(), id) << content;
  }
}

TEST_F(AppUuid, ProgramsStartedTogetherAgreeOnOneId) {
  const auto printer = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                           .getSiblingFile("app_uuid_print");
  ASSERT_TRUE(printer.existsAsFile());
  for (int round = 0; round < 3; ++round) {
    idFile().deleteFile();
    std::vector<std::unique_ptr<juce::ChildProcess>> processes;
    // All four are started before any output is read, so that they can meet at the missing file;
    // three rounds give them more chances to.
    for (int i = 0; i < 4; ++i) {
      processes.push_back(std::make_unique<juce::ChildProcess>());
      ASSERT_TRUE(processes.back()->start(printer.getFullPathName()));
    }
    juce::StringArray ids;
    // Reading all output waits for each program to end, so the file is read only after the last
    // one is done.
    for (auto& process : processes) ids.add(process->readAllProcessOutput().trim());
    const auto stored = idFile().loadFileAsString();
    ASSERT_TRUE(isDashedLowerUuid(stored)) << stored;
    for (const auto& id : ids) EXPECT_EQ(id, stored) << ids.joinIntoString(" ");
  }
}

TEST_F(AppUuid, GetAppUuidKeepsTheFirstAnswer) {
  const auto first = CommonUtilities::getAppUuid();
  // With the file gone, an equal second answer can only come from memory.
  idFile().deleteFile();
  EXPECT_EQ(CommonUtilities::getAppUuid(), first);
}

}  // namespace
