// The typed settings, the fixed folders and the web addresses.

#include "app/support/app_test_support.h"
#include "constants/folder_constants.h"
#include "settings/loquen_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using loquen::LoquenConfig;

// Sets up a config over an absent user folder, with a hand-driven clock and a fixed locale.
class LoquenConfigTest : public ::testing::Test {
 protected:
  // The display language can come from the environment, which is shared by all tests in the
  // process. Resetting the three variables keeps one test's locale from leaking into the next.
  void SetUp() override {
    folder = loquen::test::testHome().getChildFile("user");
    folder.deleteRecursively();
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "C.UTF-8", 1);
  }

  std::unique_ptr<LoquenConfig> makeConfig() {
    return std::make_unique<LoquenConfig>(folder, [this] { return now; });
  }

  // Moving the clock by 5000 ms exceeds the three idle seconds of the store, so a config that
  // already exists sees the new text on its next read.
  void writeFile(const juce::String& text) {
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("config.json").replaceWithText(text));
    now += 5000;
  }

  juce::File folder;
  juce::int64 now = 1'000'000;
};

// No config.json exists here, so each value is the built-in default. An unset export folder reads
// as an empty File, while the server output folder falls back to the documents folder.
TEST_F(LoquenConfigTest, DefaultsOfAnEmptyFolder) {
  auto config = makeConfig();
  EXPECT_EQ(config->getMail(), "");
  EXPECT_EQ(config->getClipGapDuration(), 0);
  EXPECT_EQ(config->getDefaultExportName(), "%T_%u");
  EXPECT_EQ(config->getDefaultWavBitDepth(), 16);
  EXPECT_EQ(config->getExportTextEol(), "lf");
  EXPECT_EQ(config->getExportFileTypes(), 1);
  EXPECT_EQ(config->getQuickExportFileTypes(), 1);
  EXPECT_EQ(config->getExportDir(), juce::File());
  EXPECT_TRUE(config->isSendReport());
  EXPECT_EQ(config->getColorMode(), 0);
  EXPECT_TRUE(config->isShowParameterPanel());
  EXPECT_EQ(config->getTrackListHeight(), -1);
  EXPECT_EQ(config->getUtteranceEditorHeight(), -1);
  EXPECT_FALSE(config->isGenerateLogFile());
  EXPECT_EQ(config->getJaJpTypeface(), "<Sans-Serif>");
  EXPECT_FALSE(config->isApiEnabled());
  EXPECT_EQ(config->getApiListenPort(), 32766);
  EXPECT_EQ(config->getWebServiceCredential(), "");
  EXPECT_EQ(config->getCrashReportEndpoint(), "");
  EXPECT_EQ(config->getHttpServerOutputDir(), loquen::getFolders().documentsFolder);
}

// The flags add up as wav 1, text 2 and lab 4, so lab with wav gives 5. A missing key or a value
// that is no list gives the default 1, but an empty list is a valid choice and gives 0. Unknown
// names and elements that are not text are skipped.
TEST_F(LoquenConfigTest, ExportFileTypesFromStoredValues) {
  const struct {
    const char* json;
    int flags;
  } cases[] = {
      {"{}", 1},
      {R"({"export_file_types": []})", 0},
      {R"({"export_file_types": ["lab", "wav", "x"]})", 5},
      {R"({"export_file_types": ["text", "lab"]})", 6},
      {R"({"export_file_types": "wav"})", 1},
      {R"({"export_file_types": [2, "text"]})", 2},
  };
  for (const auto& c : cases) {
    writeFile(c.json);
    auto config = makeConfig();
    EXPECT_EQ(config->getExportFileTypes(), c.flags) << c.json;
  }
  auto config = makeConfig();
  // 7 is 1 + 2 + 4, all three types; they are stored by name in the fixed order wav, text, lab.
  ASSERT_TRUE(config->setQuickExportFileTypes(7));
  EXPECT_EQ(juce::JSON::toString(config->getStore().getValue("quick_export_file_types"), true),
            "[\"wav\", \"text\", \"lab\"]");
  EXPECT_EQ(config->getQuickExportFileTypes(), 7);
}

// Nothing is converted: the text "false" does not switch reports off, and 24.0 is not taken as the
// integer 24. The typeface has the right type but is empty, which counts as unset. The gap is a
// JSON number where text is expected.
TEST_F(LoquenConfigTest, ValuesOfAnotherTypeReadAsDefaults) {
  writeFile(R"({"http_server_listen_port": "32766", "default_wav_bitdepth": 24.0, "send_report": "false",
               "ja_jp_typeface": "", "clip_gap_duration": 1.5})");
  auto config = makeConfig();
  EXPECT_EQ(config->getApiListenPort(), 32766);
  EXPECT_EQ(config->getDefaultWavBitDepth(), 16);
  EXPECT_TRUE(config->isSendReport());
  EXPECT_EQ(config->getJaJpTypeface(), "<Sans-Serif>");
  EXPECT_EQ(config->getClipGapDuration(), 0);
}

// One config is used throughout, so the later checks also depend on the reload that writeFile's
// clock step brings about.
TEST_F(LoquenConfigTest, WebServiceReplyKeysAndCaFile) {
  auto config = makeConfig();
  EXPECT_TRUE(config->getWebServiceReplyKeys().isEmpty());
  EXPECT_EQ(config->getWebServiceCaFile(), juce::File());
  writeFile(R"({"web_service_reply_keys": ["aa", "bb"], "web_service_ca_file": "/etc/test-ca.pem"})");
  EXPECT_EQ(config->getWebServiceReplyKeys(), juce::StringArray({"aa", "bb"}));
  EXPECT_EQ(config->getWebServiceCaFile(), juce::File("/etc/test-ca.pem"));
  // A single string is not taken as a list of one key, and a relative certificate path reads as no
  // file.
  writeFile(R"({"web_service_reply_keys": "aa", "web_service_ca_file": "relative.pem"})");
  EXPECT_TRUE(config->getWebServiceReplyKeys().isEmpty());
  EXPECT_EQ(config->getWebServiceCaFile(), juce::File());
}

// The duration counts 27,000,000 units to the second, so 40,500,000 is stored as "1.500" and read
// back to the same number.
TEST_F(LoquenConfigTest, ClipGapIsStoredAsSecondsText) {
  auto config = makeConfig();
  ASSERT_TRUE(config->setClipGapDuration(40'500'000));
  EXPECT_EQ(config->getStore().getString("clip_gap_duration", {}), "1.500");
  EXPECT_EQ(config->getClipGapDuration(), 40'500'000);
}

TEST_F(LoquenConfigTest, EmptyExportNameRemovesTheKey) {
  auto config = makeConfig();
  ASSERT_TRUE(config->setDefaultExportName("%t"));
  EXPECT_EQ(config->getDefaultExportName(), "%t");
  // Removing the key brings the default pattern back; storing the empty text would leave exports
  // without a name.
  ASSERT_TRUE(config->setDefaultExportName(""));
  EXPECT_TRUE(config->getStore().getValue("default_export_name").isVoid());
  EXPECT_EQ(config->getDefaultExportName(), "%T_%u");
}

// A stored language wins over the environment, and an empty one hands the choice back to it.
// LC_ALL goes before LANG, and the C locale gives English. The variables are read at each call,
// since the same config sees every change.
TEST_F(LoquenConfigTest, EffectiveDisplayLanguage) {
  auto config = makeConfig();
  ::setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(config->getEffectiveDisplayLanguage(), "ja");
  ASSERT_TRUE(config->setDisplayLanguage("en"));
  EXPECT_EQ(config->getEffectiveDisplayLanguage(), "en");
  ASSERT_TRUE(config->setDisplayLanguage(""));
  ::setenv("LANG", "C", 1);
  EXPECT_EQ(config->getEffectiveDisplayLanguage(), "en");
  ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(config->getEffectiveDisplayLanguage(), "fr");
}

TEST_F(LoquenConfigTest, AddressesFollowTheBaseAndTheDisplayLanguage) {
  // The trailing slash must not be doubled in the addresses below, and the upper-case JA must
  // appear as ja in the document paths.
  writeFile(R"({"web_service_base_url": "https://loqua.example/", "display_language": "JA"})");
  auto config = makeConfig();
  const juce::String query =
      "?os=1&utm_source=kavenor_loqua_editor&utm_medium=app&utm_campaign=manual&utm_content=linux_standalone";
  EXPECT_EQ(config->getWebServiceBaseUrl(), "https://loqua.example/api/v1");
  EXPECT_EQ(config->getDownloadPageUrl(), "https://loqua.example/loqua/download/");
  EXPECT_EQ(config->getManualUrl(), "https://loqua.example/loqua/manual/" + query);
  // The inquiry address differs in its path and in the campaign value, the only place where
  // "=manual" occurs.
  EXPECT_EQ(config->getInquiryUrl(), "https://loqua.example/inquiry/" + query.replace("=manual", "=inquiry"));
  EXPECT_EQ(config->getTermsOfUseUrl(), "https://loqua.example/static/pdf/ja/terms.pdf");
  EXPECT_EQ(config->getPrivacyPolicyUrl(), "https://loqua.example/static/pdf/ja/privacy_policy.pdf");
  // There are no German documents to point to, so de falls back to the English ones.
  ASSERT_TRUE(config->setDisplayLanguage("de"));
  EXPECT_EQ(config->getTermsOfUseUrl(), "https://loqua.example/static/pdf/en/terms.pdf");
  EXPECT_EQ(config->getPrivacyPolicyUrl(), "https://loqua.example/static/pdf/en/privacy_policy.pdf");
}

// Port 80 is the default for http and is left out of the address. The limits 1 and 65535 still
// give an address; anything beyond them gives an empty one.
TEST_F(LoquenConfigTest, ApiReferenceUrlByPort) {
  const struct {
    int port;
    const char* url;
  } cases[] = {
      {32766, "http://localhost:32766/docs/loqua_api.html"},
      {80, "http://localhost/docs/loqua_api.html"},
      {1, "http://localhost:1/docs/loqua_api.html"},
      {65535, "http://localhost:65535/docs/loqua_api.html"},
      {0, ""},
      {70000, ""},
      {-5, ""},
  };
  auto config = makeConfig();
  for (const auto& c : cases) {
    // The setter takes an out-of-range port too, so the range is judged when the address is built.
    ASSERT_TRUE(config->setApiListenPort(c.port));
    EXPECT_EQ(config->getApiReferenceUrl(), juce::String(c.url)) << c.port;
  }
}

// Presets, device settings and user dictionaries follow the folder given to the constructor, while
// the voice key and vocoders lie below the shared voices folder.
TEST_F(LoquenConfigTest, FoldersAndFiles) {
  auto config = makeConfig();
  const auto& folders = loquen::getFolders();
  EXPECT_EQ(config->getPresetFile(), folder.getChildFile("preset.json"));
  EXPECT_EQ(config->getDeviceSettingsFile(), folder.getChildFile("device_settings.xml"));
  // The locale is put in lower case for the file name, so ja_JP becomes ja_jp.
  EXPECT_EQ(config->getUserDictionaryFile("ja_JP"), folder.getChildFile("user_dict_ja_jp.dic"));
  EXPECT_EQ(LoquenConfig::getUserDictionaryFileName("en_US"), "user_dict_en_us.dic");
  // A locale without a dictionary gives an empty name, even when another variant of the same
  // language has one.
  EXPECT_EQ(LoquenConfig::getUserDictionaryFileName("en_GB"), "");
  EXPECT_EQ(config->getVoiceKeyFile(), folders.voicesFolder.getChildFile("voice.key"));
  EXPECT_EQ(config->getVocoderFolder(), folders.voicesFolder.getChildFile("vocoder"));
  EXPECT_EQ(config->getCrashReporterFolder(), folders.crashReporterFolder);
  // Without arguments the config uses the program's real user data folder; only the path is read
  // here.
  EXPECT_EQ(LoquenConfig().getUserDataFolder(), folders.userDataFolder);
}

TEST_F(LoquenConfigTest, PasswordRecordIsClearedWithItsKey) {
  auto config = makeConfig();
  ASSERT_TRUE(config->setApiPasswordRecord("record"));
  EXPECT_EQ(config->getApiPasswordRecord(), "record");
  ASSERT_TRUE(config->clearApiPassword());
  // The key has to be gone from the store, not just set to empty text.
  EXPECT_TRUE(config->getStore().getValue("http_server_password").isVoid());
}

}  // namespace
