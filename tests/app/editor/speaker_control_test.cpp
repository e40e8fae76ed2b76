// The editor's voice faces: downloads by catalogue id and the removal of an
// install folder, which catalogue text must never point outside the voice
// folders.

#include "app/editor/editor_fixture.h"

namespace loquen::test {
namespace {

// Removes voices and vocoders by catalogue record, downloads a voice by id, and checks the disk
// and the editor's request list afterwards. A record leads to the folder named by its file name
// without the extension, followed by its version: "good.dat" with "1.0" means good/1.0. SetUp lays
// out voice folders that may be removed and, outside them, files that must survive. The removal
// tests compare full file listings or look up single paths, so a wrong deletion shows wherever it
// happens below the home folder.
class VoiceFaces : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // No downloads leave the machine.
    editor->setSpeakerAssetDownloader(nullptr);
    voices = config.getVoicesFolder();
    outside = testHome().getChildFile("outside");
    for (const char* path : {"good/1.0/voice.dat", "good/2.0/voice.dat", "other/1.0/voice.dat"})
      ASSERT_TRUE(make(voices.getChildFile(path)));
    ASSERT_TRUE(make(outside.getChildFile("1.0/precious.txt")));
    // Sits next to the voices folder, exactly where "../x.dat" with version "1.0" would lead if
    // the parent step were followed.
    ASSERT_TRUE(make(voices.getParentDirectory().getChildFile("x/1.0/precious.txt")));
  }

  static bool make(const juce::File& file) {
    return file.getParentDirectory().createDirectory() && file.replaceWithText("data");
  }
  static VoiceInformation_V2 voice(const juce::String& fileName, const juce::String& version) {
    VoiceInformation_V2 record;
    record.fileName = fileName;
    record.version = version;
    return record;
  }
  // Every file below the home folder, as find(1) lists them.
  static juce::StringArray filesBelowHome() {
    juce::ChildProcess find;
    const juce::StringArray command{"find", testHome().getFullPathName(), "-type", "f"};
    if (!find.start(command)) return {"find did not start"};
    juce::StringArray lines;
    lines.addLines(find.readAllProcessOutput().trim());
    // find promises no order, and the listings are compared entry by entry.
    lines.sort(false);
    return lines;
  }

  juce::File voices, outside;
};

TEST_F(VoiceFaces, RecordsThatLeaveTheVoiceFolderRemoveNothing) {
  ASSERT_TRUE(outside.getChildFile("1.0").isDirectory());
  // By name this folder lies among the voices, but its files lie elsewhere. The "link.dat" record
  // below must therefore remove nothing.
  ASSERT_TRUE(outside.createSymbolicLink(voices.getChildFile("link"), true));
  const juce::StringArray before = filesBelowHome();
  // Several records would reach folders that exist. "good.dat" with "../other/1.0" leads to
  // another voice, and with an empty version it names the parent of both installed versions.
  for (const VoiceInformation_V2& record :
       {voice("../x.dat", "1.0"), voice("a/b.dat", "1.0"), voice("...dat", ".."), voice("good.dat", ".."),
        voice("good.dat", "../other/1.0"), voice("good.dat", "1.0/../../other/1.0"), voice("good.dat", ""),
        voice("", "1.0"), voice("link.dat", "1.0"), voice("good\\..\\other.dat", "1.0")})
    editor->deleteVoice(record);
  EXPECT_EQ(filesBelowHome(), before);
}

TEST_F(VoiceFaces, ANormalRecordRemovesOnlyItsFolder) {
  juce::StringArray expected = filesBelowHome();
  expected.removeString(voices.getChildFile("good/1.0/voice.dat").getFullPathName());
  editor->deleteVoice(voice("good.dat", "1.0"));
  EXPECT_EQ(filesBelowHome(), expected);
  // The listing holds files only, so the removal of the folder itself is checked separately.
  EXPECT_FALSE(voices.getChildFile("good/1.0").exists());
  EXPECT_TRUE(voices.getChildFile("good/2.0").isDirectory());

  // The track rows are told to refresh their voice boxes.
  EXPECT_TRUE(pumpUntil([&] { return editor->getTrackPanel()->speakerListUpdates > 0; }, 2000));
}

TEST_F(VoiceFaces, VocodersAreRemovedBelowTheVocoderFolderOnly) {
  const juce::File vocoders = config.getVocoderFolder();
  ASSERT_TRUE(make(vocoders.getChildFile("voc/1.0/voc.dat")));
  VocoderInformation_V2 escaping;
  escaping.fileName = "../good.dat";
  escaping.version = "1.0";
  editor->deleteVocoder(escaping);
  // Stepping out of the vocoder folder must not cost a voice of the same name its files.
  EXPECT_TRUE(voices.getChildFile("good/1.0/voice.dat").existsAsFile());

  VocoderInformation_V2 record;
  record.fileName = "voc.dat";
  record.version = "1.0";
  editor->deleteVocoder(record);
  EXPECT_FALSE(vocoders.getChildFile("voc/1.0").exists());
}

TEST_F(VoiceFaces, DownloadByIdRecordsTheVoiceWithItsSpeaker) {
  SpeakerInformation_V2 speaker;
  speaker.speakerName = "Hana";
  VoiceInformation_V2 wanted = voice("hana.dat", "1.0");
  wanted.voiceId = 7;
  // The wanted voice stands second, so the lookup has to go by id and not take the speaker's first
  // voice.
  speaker.voices = {voice("other.dat", "1.0"), wanted};
  processor->setSpeakers({speaker});

  // An id that no speaker has is ignored, without an entry in the request list.
  editor->downloadVoice(99);
  EXPECT_TRUE(editor->getRequestedVoices().empty());
  editor->downloadVoice(7);
  ASSERT_EQ(editor->getRequestedVoices().size(), 1u);
  EXPECT_EQ(editor->getRequestedVoices()[0].speaker.speakerName, "Hana");
  EXPECT_EQ(editor->getRequestedVoices()[0].voice.fileName, "hana.dat");
  // The request is recorded even though SetUp took the downloader away, but nothing runs, so the
  // progress stays at 0.
  EXPECT_FALSE(editor->isVoiceDownloading(wanted));
  EXPECT_EQ(editor->getVoiceDownloadProgress(wanted), 0);
}

}  // namespace
}  // namespace loquen::test
