#pragma once

// The application's one settings object. It keeps the user's settings in
// "config.json" of the user data folder (through a ConfigStore), reports the
// program's fixed folders and files, and builds the addresses of the maker's
// web pages. The application constructs it first and hands it on; it may be
// used from any thread.
//
//   LoquenConfig config;
//   config.setDefaultWavBitDepth(24);
//   auto folder = config.getExportDir();   // empty File when none is set

#include "settings/api_password.h"
#include "settings/config_store.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace loquen {

// The REST API's password operations (setApiPassword, checkApiCredentials,
// hasApiPassword) come from ApiPasswordStore, over "mail" and
// "http_server_password".
class LoquenConfig : public ApiPasswordStore {
 public:
  // Export file kinds, as bits of the kind set.
  enum FileTypeFlags { wavFile = 1, textFile = 2, labFile = 4 };

  // The user data folder of the installed folder provider.
  LoquenConfig();
  // Settings kept in `userDataFolder`, with an injectable clock for tests.
  LoquenConfig(juce::File userDataFolder, ConfigStore::Clock clock);
  virtual ~LoquenConfig();

  ConfigStore& getStore() { return *store; }

  // Settings.
  juce::String getMail();
  bool setMail(const juce::String& mail);
  std::int64_t getClipGapDuration();  // ticks
  bool setClipGapDuration(std::int64_t ticks);
  juce::String getDefaultExportName();
  bool setDefaultExportName(const juce::String& pattern);  // empty removes it
  juce::String getNewTrackTemplate();
  bool setNewTrackTemplate(const juce::String& voiceName);  // empty removes it
  int getDefaultWavBitDepth();
  bool setDefaultWavBitDepth(int bits);
  juce::String getExportTextEol();
  bool setExportTextEol(const juce::String& eol);
  int getExportFileTypes();
  bool setExportFileTypes(int flags);
  bool isExportFileOverwrite();
  bool setExportFileOverwrite(bool overwrite);
  juce::File getExportDir();
  bool setExportDir(const juce::File& folder);
  int getQuickExportFileTypes();
  bool setQuickExportFileTypes(int flags);
  bool isQuickExportFileOverwrite();
  bool setQuickExportFileOverwrite(bool overwrite);
  juce::File getQuickExportDir();
  bool setQuickExportDir(const juce::File& folder);
  juce::String getDisplayLanguage();
  bool setDisplayLanguage(const juce::String& language);
  bool isSendReport();
  bool setSendReport(bool send);
  int getColorMode();
  bool setColorMode(int mode);
  juce::Array<int> getAlreadyReadNewsList();
  bool setAlreadyReadNewsList(const juce::Array<int>& ids);
  bool isShowParameterPanel();
  bool setShowParameterPanel(bool show);
  bool isEnterKeySelectsNextRow();
  bool setEnterKeySelectsNextRow(bool selectsNext);
  int getTrackListHeight();
  bool setTrackListHeight(int height);
  int getUtteranceEditorHeight();
  bool setUtteranceEditorHeight(int height);
  juce::String getUtteranceListHeaderState();
  bool setUtteranceListHeaderState(const juce::String& state);
  juce::String getWindowState();
  bool setWindowState(const juce::String& state);
  bool isGenerateLogFile();
  juce::String getEnUsTypeface();
  juce::String getJaJpTypeface();
  juce::String getZhCnTypeface();
  juce::String getAppVersionIgnoringUpdate();
  bool setAppVersionIgnoringUpdate(const juce::String& version);
  bool isVerticalWheelOnHorizontalScrollbar();
  bool setVerticalWheelOnHorizontalScrollbar(bool horizontal);
  bool isApiEnabled();
  bool setApiEnabled(bool enabled);
  int getApiListenPort();
  bool setApiListenPort(int port);
  // The stored REST API password record as text (empty when none).
  juce::String getApiPasswordRecord();
  bool setApiPasswordRecord(const juce::String& record);
  bool clearApiPassword();
  // The base of the maker's web site and service (no trailing "/").
  juce::String getWebServiceBase();
  // "user:password" for the web service; empty by default. Never log it.
  juce::String getWebServiceCredential();
  // The web service's reply keys (texts of a stored array; empty by default).
  juce::StringArray getWebServiceReplyKeys();
  // The CA file for the web service; an empty File means the system store.
  juce::File getWebServiceCaFile();
  juce::String getCrashReportEndpoint();
  // Where the REST API writes files: the setting when it is an acceptable
  // folder, else the documents folder.
  juce::File getHttpServerOutputDir();

  // The stored "display_language" when not empty, else the system's language.
  juce::String getEffectiveDisplayLanguage();

  // Folders and files.
  juce::File getUserDataFolder() const;
  juce::File getPresetFile() const;
  juce::File getDeviceSettingsFile() const;
  juce::File getKeymapFile() const;
  static juce::String getUserDictionaryFileName(const juce::String& localeName);
  juce::File getUserDictionaryFile(const juce::String& localeName) const;
  juce::File getVoicesFolder() const;
  juce::File getVocoderFolder() const;
  juce::File getVoiceKeyFile() const;
  juce::File getSystemDictionaryFolder() const;
  juce::File getUiFontFile() const;
  juce::File getCrashReporterFolder() const;
  juce::File getNoticesFolder() const;
  juce::File getDocumentsFolder() const;
  static juce::String getApiListenAddressV6() { return "::1"; }
  static juce::String getApiListenAddressV4() { return "127.0.0.1"; }

  // Addresses.
  juce::String getWebServiceBaseUrl();
  juce::String getDownloadPageUrl();
  juce::String getManualUrl();
  juce::String getInquiryUrl();
  juce::String getTermsOfUseUrl();
  juce::String getPrivacyPolicyUrl();
  static juce::String makeTrackingQuery(const juce::String& campaign);
  // The local REST reference page; empty when the port is outside 1..65535.
  juce::String getApiReferenceUrl();

  // Export kinds: names of the set bits in the order "wav", "text", "lab",
  // and back (unknown names count 0; a value that is no array is "wav").
  static juce::StringArray fileTypesToStringArray(int flags);
  static int stringArrayToFileTypes(const juce::var& stored);

  // The folder rule of getExportDir, for the preferences' folder pickers.
  static bool isAcceptableDirectory(const juce::String& path) { return ConfigStore::isAcceptableDirectory(path); }

 protected:
  juce::String readApiUserName() override { return getMail(); }
  juce::String readApiPasswordRecord() override { return getApiPasswordRecord(); }
  bool storeApiPasswordRecord(const juce::String& record) override { return setApiPasswordRecord(record); }

 private:
  juce::String getTypeface(const juce::Identifier& key);
  bool isJapaneseDisplay();

  std::unique_ptr<ConfigStore> store;
  const juce::File userDataFolder;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenConfig)
};

}  // namespace loquen
