// Installed voices as the API sees them: the voice a speech-synthesis
// request is built with, the voice list with its vocoder rule, and the
// voice object's members.

#include "app/support/app_test_support.h"

#include "server/api_requests.h"
#include "server/json_bodies.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

using LoquenProcessorImpl::HttpServerImplBase;

// Builds voice, vocoder and speaker records whose installed state is real: a record counts as
// installed when its files exist below the folders set in SetUp. Tests choose that state with a
// flag and then pass the records to the code under test.
class InstalledVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    folders.voiceFolderType2 = testHome().getChildFile("voices");
    folders.vocoderFolderType2 = folders.voiceFolderType2.getChildFile("vocoder");
  }

  // The file name and version are set before the install directory is asked for. The directory has
  // to differ by version, since the table below expects a.voice 1.0 to be missing while a.voice
  // 2.0 is present. An empty file is enough to count as installed.
  VoiceInformation_V2 voice(const juce::String& fileName, const juce::String& version, bool installed) {
    VoiceInformation_V2 record(folders);
    record.fileName = fileName;
    record.version = version;
    if (installed) {
      const auto file = record.getInstallDirectory(folders.voiceFolderType2).getChildFile(fileName);
      // EXPECT and not ASSERT, because ASSERT returns without a value and compiles only in
      // functions returning void.
      EXPECT_TRUE(file.create());
    }
    return record;
  }

  // An installed vocoder gets two files, the model under fileName and the library under the same
  // name with .so appended.
  VocoderInformation_V2 vocoder(const juce::String& fileName, bool installed) {
    VocoderInformation_V2 record(folders);
    record.fileName = fileName;
    record.version = "1.0";
    record.libraryFileName = fileName + ".so";
    if (installed) {
      const auto directory = record.getInstallDirectory(folders.vocoderFolderType2);
      EXPECT_TRUE(directory.getChildFile(record.fileName).create());
      EXPECT_TRUE(directory.getChildFile(record.libraryFileName).create());
    }
    return record;
  }

  // The order of the voices is kept, and the search for the first installed voice depends on it.
  SpeakerInformation_V2 speaker(const juce::String& name, const juce::String& language,
                                std::vector<VoiceInformation_V2> voices) {
    SpeakerInformation_V2 record;
    record.speakerType = 2;
    record.speakerName = name;
    record.language = language;
    record.voices = std::move(voices);
    return record;
  }

  VoiceFileRecord folders;
};

TEST_F(InstalledVoices, ARequestFindsTheFirstInstalledVoiceOrItsResolvedOne) {
  // The order matters here. For ja_JP the speaker "none" comes first but has nothing installed,
  // and speaker "a" starts with a version that is not installed, so a search that ignores either
  // state gives a wrong answer.
  const std::vector<SpeakerInformation_V2> speakers = {
      speaker("en", "en_US", {voice("e.voice", "1.0", true)}),
      speaker("none", "ja_JP", {voice("n.voice", "1.0", false)}),
      speaker("a", "ja_JP", {voice("a.voice", "1.0", false), voice("a.voice", "2.0", true), voice("a.voice", "3.0", true)}),
      speaker("b", "ja_JP", {voice("b.voice", "1.0", true)}),
  };
  struct Case {
    std::string language, libraryName, version;
    std::string speaker, voiceFile, voiceVersion;  // empty: none
  };
  // With no resolved voice, ja_JP passes over n.voice and a.voice 1.0 and stops at a.voice 2.0,
  // although 3.0 is installed too. A resolved name and version must both match an installed voice;
  // there is no fallback to another version. The row ja_jp shows that the language is compared
  // with case.
  const std::vector<Case> table = {
      {"ja_JP", "", "", "a", "a.voice", "2.0"},
      {"ja_JP", "a.voice", "3.0", "a", "a.voice", "3.0"},
      {"ja_JP", "b.voice", "1.0", "b", "b.voice", "1.0"},
      {"ja_JP", "a.voice", "1.0", "", "", ""},  // that version is not installed
      {"ja_JP", "a.voice", "4.0", "", "", ""},
      {"en_US", "", "", "en", "e.voice", "1.0"},
      {"ja_jp", "", "", "", "", ""},
      {"fr_FR", "", "", "", "", ""},
  };
  for (const auto& c : table) {
    HttpServerImplBase::UtteranceRequest request;
    request.language = c.language;
    request.resolvedVoiceLibraryName = juce::String(c.libraryName);
    request.resolvedVoiceVersion = c.version;
    const auto [foundSpeaker, foundVoice] = LoquenProcessorImpl::findVoiceForRequest(speakers, request);
    const std::string what = c.language + " " + c.libraryName + " " + c.version;
    // An empty speaker in the table means no match, and then both pointers have to be null.
    if (c.speaker.empty()) {
      EXPECT_EQ(foundSpeaker, nullptr) << what;
      EXPECT_EQ(foundVoice, nullptr) << what;
      continue;
    }
    // ASSERT ends the test here, before a null voice is dereferenced below.
    ASSERT_NE(foundVoice, nullptr) << what;
    EXPECT_EQ(foundSpeaker->speakerName.toStdString(), c.speaker) << what;
    EXPECT_EQ(foundVoice->fileName.toStdString(), c.voiceFile) << what;
    EXPECT_EQ(foundVoice->version.toStdString(), c.voiceVersion) << what;
  }
}

TEST_F(InstalledVoices, TheListHoldsInstalledVoicesWithAVocoderTheyCanUseOnce) {
  // The three voices cover the vocoder rule: two usable vocoders must still give one entry, no
  // installed vocoder gives none, and one installed out of two is enough.
  auto twoVocoders = voice("two.voice", "1.0", true);
  twoVocoders.vocoders = {vocoder("v1", true), vocoder("v2", true)};
  auto missingVocoders = voice("missing.voice", "1.0", true);
  missingVocoders.vocoders = {vocoder("v3", false), vocoder("v4", false)};
  auto oneOfTwo = voice("one.voice", "1.0", true);
  oneOfTwo.vocoders = {vocoder("v5", false), vocoder("v6", true)};

  // Of these three voices only two.voice may be listed: missing.voice has no installed vocoder and
  // gone.voice is not installed itself.
  auto first = speaker("yuna", "ja_JP", {twoVocoders, missingVocoders, voice("gone.voice", "1.0", false)});
  first.localizedInfos = {{"en_US", "Yuna", ""}, {"ja_JP", juce::String::fromUTF8("ユナ"), ""}};
  const std::vector<SpeakerInformation_V2> speakers = {first, speaker("kai", "en_US", {oneOfTwo})};

  // The whole text is compared, so key order and spacing count. A voice_name joins speaker name
  // and language, as in yuna plus ja_JP giving yuna_ja_JP. A speaker without localized names gets
  // an empty display_names list.
  EXPECT_EQ(serializeJson(makeVoiceList(speakers)),
            R"([{"display_names":[{"language":"en_US","name":"Yuna"},{"language":"ja_JP","name":"ユナ"}],)"
            R"("languages":["ja_JP"],"voice_name":"yuna_ja_JP","voice_version":"1.0"},)"
            R"({"display_names":[],"languages":["en_US"],"voice_name":"kai_en_US","voice_version":"1.0"}])");

  // Style names come from the record alone, so the voice need not be installed.
  auto styled = voice("s.voice", "2.0.1", false);
  styled.emotions = {"Normal", "Happy"};
  EXPECT_EQ(serializeJson(makeStyleNames(styled)), R"(["Normal","Happy"])");
  // No emotions give an empty array, not null.
  EXPECT_EQ(serializeJson(makeStyleNames(voice("p.voice", "1", false))), "[]");
}

}  // namespace
}  // namespace loquen::test
