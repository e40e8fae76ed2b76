#include "voices/speaker_asset_downloader.h"

#include "app/support/app_test_support.h"
#include "app/voices/web_service_standin.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace loquen {
namespace {

using test::WebServiceStandin;

// md5sum's digest of a file (an independent check of what landed).
juce::String md5sum(const juce::File& file) {
  const auto command = "md5sum '" + file.getFullPathName() + "'";
  std::FILE* pipe = popen(command.toRawUTF8(), "r");
  if (pipe == nullptr) return "md5sum missing";
  char buffer[128] = {};
  const auto got = std::fread(buffer, 1, sizeof(buffer) - 1, pipe);
  pclose(pipe);
  return juce::String::fromUTF8(buffer, static_cast<int>(got)).upToFirstOccurrenceOf(" ", false, false);
}

class Listener : public juce::ChangeListener {
 public:
  void changeListenerCallback(juce::ChangeBroadcaster*) override {
    ++messages;
    if (onChange) onChange();
  }
  int messages = 0;
  std::function<void()> onChange;
};

class SpeakerAssetDownloaderTest : public ::testing::Test {
 protected:
  SpeakerAssetDownloaderTest() {
    server.configure(client);
    voicesFolder = test::testHome().getChildFile("voices");
    voicesFolder.deleteRecursively();
    voicesFolder.createDirectory();
    downloader.addChangeListener(&listener);
  }

  // A file of `size` random bytes served by the stand-in; answers its MD5.
  juce::String serve(const juce::String& name, int size) {
    juce::MemoryBlock data(static_cast<size_t>(size));
    juce::Random::getSystemRandom().fillBitsRandomly(data.getData(), data.getSize());
    server.filesFolder.getChildFile(name).replaceWithData(data.getData(), data.getSize());
    return juce::MD5(data).toHexString();
  }

  VoiceInformation_V2 voice(const juce::String& fileName, const juce::String& libraryName = {}) {
    VoiceInformation_V2 record;
    record.folders.voiceFolderType2 = voicesFolder;
    record.fileName = fileName;
    record.version = "1.0.0";
    record.hash = serve(fileName, 1000);
    if (libraryName.isNotEmpty()) {
      record.libraryFileName = libraryName;
      record.libraryVersion = "2.0";
      record.libraryHash = serve(libraryName, 1000);
    }
    return record;
  }

  bool idle(const std::vector<VoiceInformation_V2>& voices) {
    for (const auto& v : voices)
      if (downloader.isVoiceDownloading(v, voicesFolder)) return false;
    return true;
  }

  juce::StringArray fileRequests() {
    juce::StringArray paths;
    for (const auto& request : server.requests())
      if (request["path"].toString().startsWith("/files/")) paths.add(request["path"].toString());
    return paths;
  }

  WebServiceStandin server;
  OstrelApiClient client;
  juce::File voicesFolder;
  SpeakerAssetDownloader downloader{client};
  Listener listener;
};

TEST_F(SpeakerAssetDownloaderTest, InstallsFilesInQueueOrderWithMatchingDigests) {
  const auto first = voice("alpha.dat", "alpha.so");
  const auto second = voice("beta.dat");
  // Change messages are coalesced until the message loop runs, so their
  // number depends on timing; what holds is that the last one comes after
  // both voices are done.
  bool lastSawIdle = false;
  listener.onChange = [&] { lastSawIdle = idle({first, second}); };
  downloader.downloadVoice(first, voicesFolder);
  downloader.downloadVoice(second, voicesFolder);
  EXPECT_TRUE(downloader.isVoiceDownloading(second, voicesFolder));
  ASSERT_TRUE(test::pumpUntil([&] { return idle({first, second}); }, 10000));
  test::pumpFor(50);

  EXPECT_EQ(fileRequests(), juce::StringArray({"/files/alpha.dat", "/files/alpha.so", "/files/beta.dat"}));
  EXPECT_TRUE(first.isInstalled(2));
  EXPECT_TRUE(second.isInstalled(2));
  const auto directory = first.getInstallDirectory(voicesFolder);
  EXPECT_EQ(md5sum(directory.getChildFile("alpha.dat")), first.hash);
  EXPECT_EQ(md5sum(directory.getChildFile("alpha.so")), first.libraryHash);
  EXPECT_EQ(voicesFolder.findChildFiles(juce::File::findFiles, true, "*.tmp").size(), 0);
  EXPECT_GE(listener.messages, 1);
  EXPECT_TRUE(lastSawIdle);
  listener.onChange = nullptr;
}

TEST_F(SpeakerAssetDownloaderTest, BadDownloadsInstallNothing) {
  for (const char* fault : {"404", "wrong_bytes", "short"}) {
    SCOPED_TRACE(fault);
    server.clearFaults();
    server.setFault("/files/", fault);
    const auto record = voice(juce::String("v-") + fault + ".dat");
    downloader.downloadVoice(record, voicesFolder);
    ASSERT_TRUE(test::pumpUntil([&] { return idle({record}); }, 10000));
    EXPECT_FALSE(record.isInstalled(2));
    EXPECT_EQ(record.getInstallDirectory(voicesFolder).findChildFiles(juce::File::findFiles, true).size(), 0);
  }
  // A library without a digest is never installed.
  server.clearFaults();
  auto noDigest = voice("gamma.dat", "gamma.so");
  noDigest.libraryHash.clear();
  downloader.downloadVoice(noDigest, voicesFolder);
  ASSERT_TRUE(test::pumpUntil([&] { return idle({noDigest}); }, 10000));
  EXPECT_FALSE(noDigest.isInstalled(2));
}

TEST_F(SpeakerAssetDownloaderTest, FailedSpeakerFileIsNotAskedForAgain) {
  server.setFault("/files/", "404");
  SpeakerInformation_V2 speaker;
  speaker.voices.push_back(voice("delta.dat"));
  const juce::URL picture(server.origin() + "/files/picture.png");
  downloader.downloadSpeakerFile(picture, speaker, voicesFolder);
  ASSERT_TRUE(test::pumpUntil([&] { return fileRequests().size() == 1; }, 10000));
  test::pumpFor(200);
  downloader.downloadSpeakerFile(picture, speaker, voicesFolder);
  test::pumpFor(300);
  EXPECT_EQ(fileRequests().size(), 1);
  EXPECT_FALSE(voicesFolder.getChildFile("delta/picture.png").exists());

  server.clearFaults();
  serve("face.png", 100);
  downloader.downloadSpeakerFile(juce::URL(server.origin() + "/files/face.png"), speaker, voicesFolder);
  EXPECT_TRUE(test::pumpUntil([&] { return voicesFolder.getChildFile("delta/face.png").existsAsFile(); }, 10000));
}

TEST_F(SpeakerAssetDownloaderTest, ProgressFollowsTheWatchedFile) {
  server.setFault("/files/", "pause_999");
  server.set("pause_ms", 1200);
  const auto record = voice("eps.dat", "eps.so");
  downloader.downloadVoice(record, voicesFolder);

  auto upperCase = record;
  upperCase.fileName = "EPS.DAT";
  bool sawCaseInsensitiveBusy = false;
  int maxWhileVoiceFile = 0, maxWhileLibrary = 0;
  bool saw99 = false;  // 999 of 1000 bytes; 100 may show between the last byte and the rename
  test::pumpUntil([&] {
    sawCaseInsensitiveBusy |= downloader.isVoiceDownloading(upperCase, voicesFolder);
    const auto progress = downloader.getVoiceDownloadProgress(record, voicesFolder);
    saw99 |= progress == 99;
    const bool libraryStarted = fileRequests().contains("/files/eps.so");
    (libraryStarted ? maxWhileLibrary : maxWhileVoiceFile) = juce::jmax(libraryStarted ? maxWhileLibrary : maxWhileVoiceFile, progress);
    return idle({record});
  }, 15000);
  EXPECT_TRUE(sawCaseInsensitiveBusy);
  EXPECT_EQ(maxWhileVoiceFile, 0);
  EXPECT_TRUE(saw99);
  EXPECT_LE(maxWhileLibrary, 100);
  EXPECT_TRUE(record.isInstalled(2));
}

TEST_F(SpeakerAssetDownloaderTest, NoContentLengthShowsNoProgressButInstalls) {
  server.setFault("/files/", "no_length");
  const auto record = voice("zeta.dat");
  downloader.downloadVoice(record, voicesFolder);
  int maxProgress = 0;
  ASSERT_TRUE(test::pumpUntil([&] {
    maxProgress = juce::jmax(maxProgress, downloader.getVoiceDownloadProgress(record, voicesFolder));
    return idle({record});
  }, 10000));
  EXPECT_EQ(maxProgress, 0);
  EXPECT_TRUE(record.isInstalled(2));
}

TEST_F(SpeakerAssetDownloaderTest, HostileNamesAreNeverRequestedOrWritten) {
  auto base = voice("good.dat", "good.so");
  const auto filesOutsideVoices = [this] {
    juce::StringArray found;
    for (const auto& file : test::testHome().findChildFiles(juce::File::findFilesAndDirectories, true))
      if (!file.isAChildOf(voicesFolder)) found.add(file.getFullPathName());
    found.sort(false);
    return found;
  };
  const auto before = filesOutsideVoices();
  struct Case { const char* what; std::function<void(VoiceInformation_V2&)> change; };
  const std::vector<Case> cases = {
      {"name ../x", [](auto& v) { v.fileName = "../x"; }},
      {"name a/b", [](auto& v) { v.fileName = "a/b"; }},
      {"name ..", [](auto& v) { v.fileName = ".."; }},
      {"name /abs", [](auto& v) { v.fileName = "/abs"; }},
      {"version ../../", [](auto& v) { v.version = "../../"; }},
      {"library ..\\lib.so", [](auto& v) { v.libraryFileName = "..\\lib.so"; }},
      {"library with a control character", [](auto& v) { v.libraryFileName = "a\nb.so"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto hostile = base;
    c.change(hostile);
    const int messagesBefore = listener.messages;
    downloader.downloadVoice(hostile, voicesFolder);
    EXPECT_TRUE(test::pumpUntil([&] { return listener.messages > messagesBefore; }, 10000));
    EXPECT_FALSE(downloader.isVoiceDownloading(hostile, voicesFolder));
  }
  SpeakerInformation_V2 speaker;
  speaker.voices.push_back(base);
  downloader.downloadSpeakerFile(juce::URL(server.origin() + "/files/%2e%2e"), speaker, voicesFolder);
  downloader.downloadSpeakerFile(juce::URL(server.origin() + "/files/"), speaker, voicesFolder);
  test::pumpFor(300);

  EXPECT_EQ(server.requests().size(), 0);  // nothing was even asked for
  EXPECT_EQ(filesOutsideVoices(), before);
  EXPECT_FALSE(juce::File("/abs").exists());
}

TEST_F(SpeakerAssetDownloaderTest, RecordsTheDownloaderReliesOn) {
  // A folder where the voice file belongs: not installed, so offered.
  const auto record = voice("eta.dat");
  record.getInstallDirectory(voicesFolder).getChildFile("eta.dat").createDirectory();
  EXPECT_FALSE(record.isInstalled(2));
  // A vocoder without a library is never installed and never queued.
  VocoderInformation_V2 vocoder;
  vocoder.folders.vocoderFolderType2 = voicesFolder.getChildFile("vocoder");
  vocoder.fileName = "voc.dat";
  vocoder.version = "1";
  EXPECT_FALSE(vocoder.isInstalled(2));
  const int before = listener.messages;
  downloader.downloadVocoder(vocoder, vocoder.folders.vocoderFolderType2);
  EXPECT_TRUE(test::pumpUntil([&] { return listener.messages > before; }, 10000));
  EXPECT_FALSE(downloader.isVocoderDownloading(vocoder, vocoder.folders.vocoderFolderType2));
}

}  // namespace
}  // namespace loquen
