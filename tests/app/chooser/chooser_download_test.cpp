// A voice downloaded from the chooser's menu through the real downloader
// and the loopback stand-in of the web service: the entry shows the
// percentage while the file arrives, then its delete button, and the
// installed voice can be chosen.

#include <gtest/gtest.h>

#include <juce_cryptography/juce_cryptography.h>

#include "app/support/gui_drivers.h"
#include "app/voices/web_service_standin.h"
#include "chooser_fixture.h"
#include "voices/speaker_asset_downloader.h"

namespace loquen::test {
namespace {

// The editor's side of the items, over the downloader as the main editor
// drives it: voices by id from the processor's list, the voices folder.
class DownloaderControl : public ISpeakerControl, public IVocoderManager {
 public:
  DownloaderControl(SpeakerAssetDownloader& downloader, LoquenProcessorServices& processor, juce::File voices)
      : downloader(downloader), processor(processor), voicesFolder(std::move(voices)) {}

  void downloadVoice(int voiceId) override {
    for (const auto& speaker : processor.getSpeakers())
      for (const auto& voice : speaker.voices)
        if (voice.voiceId == voiceId) return downloader.downloadVoice(voice, voicesFolder);
  }
  bool isVoiceDownloading(const VoiceInformation_V2& voice) override {
    return downloader.isVoiceDownloading(voice, voicesFolder);
  }
  int getVoiceDownloadProgress(const VoiceInformation_V2& voice) override {
    return downloader.getVoiceDownloadProgress(voice, voicesFolder);
  }
  void downloadSpeakerFile(const juce::URL&, const SpeakerInformation_V2&) override {}
  void deleteVoice(const VoiceInformation_V2&) override {}
  bool isVoiceInUse(const VoiceInformation_V2&) override { return false; }
  void downloadVocoder(const VocoderInformation_V2& vocoder) override {
    downloader.downloadVocoder(vocoder, voicesFolder.getChildFile("vocoder"));
  }
  void deleteVocoder(const VocoderInformation_V2&) override {}
  bool isVocoderDownloading(const VocoderInformation_V2& vocoder) override {
    return downloader.isVocoderDownloading(vocoder, voicesFolder.getChildFile("vocoder"));
  }
  int getVocoderDownloadProgress(const VocoderInformation_V2& vocoder) override {
    return downloader.getVocoderDownloadProgress(vocoder, voicesFolder.getChildFile("vocoder"));
  }

 private:
  SpeakerAssetDownloader& downloader;
  LoquenProcessorServices& processor;
  juce::File voicesFolder;
};

juce::String md5sum(const juce::File& file) {
  juce::ChildProcess process;
  if (!process.start(juce::StringArray{"md5sum", file.getFullPathName()})) return "md5sum missing";
  return process.readAllProcessOutput().upToFirstOccurrenceOf(" ", false, false);
}

TEST_F(ChooserTest, AVoiceDownloadedFromItsEntryBecomesChoosable) {
  WebServiceStandin standin;
  OstrelApiClient client;
  standin.configure(client);
  SpeakerAssetDownloader downloader(client);
  DownloaderControl downloads(downloader, project.processor, voicesFolder);

  // Voice 2 is not installed; the service has its file (1000 bytes, sent
  // with a pause after 999 of them).
  voicesFolder.getChildFile("kana").getChildFile("2.0").deleteRecursively();
  juce::MemoryBlock data(1000);
  juce::Random::getSystemRandom().fillBitsRandomly(data.getData(), data.getSize());
  standin.filesFolder.getChildFile("kana.voice").replaceWithData(data.getData(), data.getSize());
  findVoice(2).hash = juce::MD5(data).toHexString();
  project.processor.setSpeakers(speakers);
  standin.setFault("/files/", "pause_999");
  standin.set("pause_ms", 1500);

  auto box = makeBox(1, &downloads, &downloads);
  WindowHost host(statusHost);
  MouseDriver mouse;
  box->getComboBox().showPopup();
  auto* speakerEntry = dynamic_cast<SpeakerItemComponent*>(box->findSpeakerEntryOf(2)->customComponent.get());
  ASSERT_TRUE(pumpUntil([&] { return speakerEntry->isShowing(); }));
  VoiceItemComponent* entry = nullptr;
  for (VoiceItemComponent* candidate : box->getVoiceItems())
    if (candidate->getVoice().voiceId == 2) entry = candidate;
  ASSERT_NE(entry, nullptr);
  float offset = 6.0f;
  ASSERT_TRUE(pumpUntil([&] {
    offset = -offset;
    mouse.move(*speakerEntry, speakerEntry->getLocalBounds().getCentre().toFloat() + juce::Point<float>(offset, 0.0f));
    return entry->isShowing();
  }));
  ASSERT_TRUE(pumpUntil([&] { return entry->getDownloadButton().isVisible(); }));

  mouse.click(entry->getDownloadButton(), entry->getDownloadButton().getLocalBounds().getCentre().toFloat());
  ASSERT_TRUE(pumpUntil([&] { return entry->isDownloading() && entry->getShownProgress() == 99; }, 10000));
  EXPECT_FALSE(entry->getDownloadButton().isVisible() && entry->getDeleteButton().isVisible());
  writeSnapshot(*entry->getTopLevelComponent(), "chooser-popup-real-download", "voices");

  ASSERT_TRUE(pumpUntil([&] { return entry->getDeleteButton().isVisible(); }, 10000));
  EXPECT_FALSE(entry->isTimerOn());
  const juce::File installed = findVoice(2).getInstallDirectory(voicesFolder).getChildFile("kana.voice");
  EXPECT_EQ(md5sum(installed), findVoice(2).hash);
  EXPECT_FALSE(installed.getSiblingFile("kana.voice.tmp").exists());

  // The entry is enabled once the menu is rebuilt; a click chooses it.
  box->getComboBox().hidePopup();
  box->updateSpeakerList(project.processor.getSpeakers(), 1);
  box->getComboBox().setSelectedId(2, juce::sendNotificationSync);
  EXPECT_EQ(trackVoiceVersion(), "2.0");
}

}  // namespace
}  // namespace loquen::test
