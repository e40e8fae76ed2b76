// The processor's web-service access: the client takes its address, reply
// keys and CA file from the settings, and the catalogue refresh replaces
// "voice_catalogue.json" and sets the speakers again on the message thread.

#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "app/voices/web_service_standin.h"
#include "constants/config_keys.h"
#include "constants/folder_constants.h"
#include "settings/loquen_config.h"
#include "processor_fixture.h"
#include "voices/voice_catalogue_reader.h"

namespace loquen::test {
namespace {

class SettingsProcessor : public LoquenProcessor {
 public:
  explicit SettingsProcessor(LoquenConfig* settings) : LoquenProcessor(settings, nullptr) {}
  void showProjectError(const juce::String&) override {}

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    return std::make_unique<SilentAnalyzer>(locale);
  }
};

juce::var catalogueOf(const juce::String& speakerName) {
  return juce::JSON::parse(R"([{"voices": {"speaker": {"name": ")" + speakerName +
                           R"("}, "type": {"id": 2}, "language": {"name": "ja_JP"},
                              "voicefiles": [{"name": "kana.voice", "version": "1.0"}]}}])");
}

void configureFor(LoquenConfig& settings, const WebServiceStandin& standin) {
  settings.getStore().setString(ConfigKeys::webServiceBaseUrl, standin.origin() + "/");
  settings.getStore().setStringArray(ConfigKeys::webServiceReplyKeys, standin.keys);
}

TEST(WebServicesTest, TheClientTakesItsAddressAndKeysFromTheSettings) {
  WebServiceStandin standin;
  standin.set("catalogue", catalogueOf("kana"));
  LoquenConfig settings;
  configureFor(settings, standin);
  LoquenWebServices services(&settings);
  juce::String body;
  EXPECT_EQ(services.getClient().requestVoiceCatalogue(body), OstrelApiClient::success);
  ASSERT_EQ(standin.requests().size(), 1);
  EXPECT_EQ(standin.requests()[0]["path"].toString(), "/api/v1/voices/");

  // Keys that do not sign the replies fail the check; no settings send nothing.
  settings.getStore().setStringArray(ConfigKeys::webServiceReplyKeys, {});
  LoquenWebServices unkeyed(&settings);
  EXPECT_EQ(unkeyed.getClient().requestVoiceCatalogue(body), OstrelApiClient::invalid_server_error);
  LoquenWebServices unset(nullptr);
  EXPECT_EQ(unset.getClient().requestVoiceCatalogue(body), OstrelApiClient::network_error);
  EXPECT_EQ(standin.requests().size(), 2);
}

TEST(WebServicesTest, TheCatalogueRefreshSetsTheSpeakersAgain) {
  WebServiceStandin standin;
  standin.set("catalogue", catalogueOf("refreshed"));
  LoquenConfig settings;
  configureFor(settings, standin);
  const juce::File cache = getFolders().userDataFolder.getChildFile("voice_catalogue.json");
  cache.getParentDirectory().createDirectory();
  cache.replaceWithText(juce::JSON::toString(catalogueOf("cached")));

  SettingsProcessor processor(&settings);
  ASSERT_EQ(processor.getSpeakers().size(), 1u);
  EXPECT_EQ(processor.getSpeakers()[0].speakerName, "cached");
  processor.startVoiceCatalogueRefresh();
  EXPECT_TRUE(pumpUntil([&] {
    const auto speakers = processor.getSpeakers();
    return speakers.size() == 1 && speakers[0].speakerName == "refreshed";
  }));
  EXPECT_TRUE(juce::JSON::parse(cache.loadFileAsString()).isArray());
  EXPECT_TRUE(cache.loadFileAsString().contains("refreshed"));
}

TEST(WebServicesTest, ACatalogueOfAThousandSpeakersIsTakenWhole) {
  // About 1.3 KiB per speaker: more than the 1 MiB other replies may have.
  juce::Array<juce::var> speakers;
  const juce::String padding = juce::String::repeatedString("x", 1200);
  for (int i = 0; i < 1000; ++i) {
    juce::var speaker = catalogueOf("speaker" + juce::String(i))[0];
    speaker["voices"].getDynamicObject()->setProperty("description", padding);
    speakers.add(speaker);
  }
  WebServiceStandin standin;
  standin.set("catalogue", speakers);
  LoquenConfig settings;
  configureFor(settings, standin);
  LoquenWebServices services(&settings);
  const juce::File cache = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("catalogue.json");
  ASSERT_TRUE(VoiceCatalogueCache::refresh(services.getClient(), cache));
  EXPECT_GT(cache.getSize(), 1 << 20);
  const VoiceFileRecord folders{{}, getFolders().voicesFolder, {}, getFolders().vocoderFolder};
  EXPECT_EQ(VoiceCatalogue::readCatalogueFile(cache, folders).size(), 1000u);
}

TEST(WebServicesTest, AProcessorGoneBeforeTheReplyIsNotCalledBack) {
  WebServiceStandin standin;
  standin.set("catalogue", catalogueOf("late"));
  standin.set("delay_ms", 500);
  LoquenConfig settings;
  configureFor(settings, standin);
  {
    SettingsProcessor processor(&settings);
    processor.startVoiceCatalogueRefresh();
  }
  pumpFor(800);
  SUCCEED();
}

}  // namespace
}  // namespace loquen::test
