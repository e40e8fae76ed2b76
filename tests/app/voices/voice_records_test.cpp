// Install folders and the installed test of voice and vocoder records,
// decided by what is on disk.

#include <gtest/gtest.h>

#include "voices/speaker_voice.h"

namespace loquen {
namespace {

class VoiceRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("voice-records-test");
    base.deleteRecursively();
    folders.voiceFolderType2 = base.getChildFile("voices");
    folders.vocoderFolderType2 = base.getChildFile("voices").getChildFile("vocoder");
  }
  void TearDown() override { base.deleteRecursively(); }

  static void touch(const juce::File& file) {
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText("x"));
  }

  juce::File base;
  VoiceFileRecord folders;
};

TEST_F(VoiceRecordsTest, InstallDirectoryIsBaseThenNameWithoutExtensionThenVersion) {
  VoiceInformation_V2 voice(folders);
  voice.fileName = "kana.v2.voice";
  voice.version = "1.2.0";
  EXPECT_EQ(voice.getInstallDirectory(juce::File("/v")).getFullPathName(), "/v/kana.v2/1.2.0");
  voice.fileName = "plain";
  EXPECT_EQ(voice.getInstallDirectory(juce::File("/v")).getFullPathName(), "/v/plain/1.2.0");
  VocoderInformation_V2 vocoder(folders);
  vocoder.fileName = "fine.vocoder";
  vocoder.version = "3";
  EXPECT_EQ(vocoder.getInstallDirectory(juce::File("/w")).getFullPathName(), "/w/fine/3");
}

TEST_F(VoiceRecordsTest, AVoiceIsInstalledWhenItsFilesExist) {
  VoiceInformation_V2 voice(folders);
  voice.fileName = "kana.voice";
  voice.version = "1.0";
  const juce::File directory = voice.getInstallDirectory(folders.voiceFolderType2);
  EXPECT_FALSE(voice.isInstalled(2));
  ASSERT_TRUE(directory.getChildFile("kana.voice").createDirectory());
  EXPECT_FALSE(voice.isInstalled(2)) << "a folder where the file should be";
  directory.getChildFile("kana.voice").deleteRecursively();
  touch(directory.getChildFile("kana.voice"));
  EXPECT_TRUE(voice.isInstalled(2)) << "no library named";
  voice.libraryFileName = "kana.so";
  EXPECT_FALSE(voice.isInstalled(2)) << "named library missing";
  touch(directory.getChildFile("kana.so"));
  EXPECT_TRUE(voice.isInstalled(2));
  for (int type : {0, 1, 3, -2}) EXPECT_FALSE(voice.isInstalled(type)) << type;
  // The record keeps its folders: a copy is installed the same way.
  const SpeakerVoice pair{SpeakerInformation_V2(), voice};
  EXPECT_TRUE(pair.voice.isInstalled(2));
  EXPECT_EQ(pair.getVoiceName(), "kana.voice");
  EXPECT_EQ(pair.getVoiceVersion(), "1.0");
  // Every call looks at the disk again.
  directory.deleteRecursively();
  EXPECT_FALSE(voice.isInstalled(2));
}

TEST_F(VoiceRecordsTest, AVocoderNeedsItsFileAndItsLibrary) {
  VocoderInformation_V2 vocoder(folders);
  vocoder.fileName = "fine.vocoder";
  vocoder.version = "2.0";
  const juce::File directory = vocoder.getInstallDirectory(folders.vocoderFolderType2);
  touch(directory.getChildFile("fine.vocoder"));
  EXPECT_FALSE(vocoder.isInstalled(2)) << "a vocoder without library file name is never installed";
  vocoder.libraryFileName = "fine.so";
  EXPECT_FALSE(vocoder.isInstalled(2));
  touch(directory.getChildFile("fine.so"));
  EXPECT_TRUE(vocoder.isInstalled(2));
  EXPECT_FALSE(vocoder.isInstalled(1)) << "type 1 has no folders here";
  EXPECT_FALSE(vocoder.isInstalled(7));
}

TEST_F(VoiceRecordsTest, AVoiceIsActiveFromItsLowestApplicationVersion) {
  VoiceInformation_V2 voice(folders);
  const struct {
    const char* activeAfter;
    bool active;
  } cases[] = {{"", true}, {"1.3.10.0", true}, {"1.3.9", true}, {"1.3.10", true}, {"1.4.0.0", false},
               {"1.3.11.0", false}, {"2", false}};
  for (const auto& c : cases) {
    voice.activeAfterVersion = c.activeAfter;
    EXPECT_EQ(voice.isActive("1.3.10.0"), c.active) << c.activeAfter;
  }
}

}  // namespace
}  // namespace loquen
