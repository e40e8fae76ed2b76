/*
 * Gives the settings in the store named, typed accessors and works out the program's files and web
 * addresses. Getters read through the ConfigStore with a default or an empty value; setters save
 * at once and return whether that worked. Some values are converted on the way, such as ticks to
 * seconds as text and bit flags to an array of names. Web addresses are put together at each call
 * from the stored settings, so a changed base, language or port shows in the next one.
 */
#include "settings/loquen_config.h"

#include "common/tick_time.h"
#include "constants/config_keys.h"
#include "constants/folder_constants.h"
#include "constants/path_names.h"
#include "constants/web_paths.h"
#include "app/platform/system_language.h"

namespace loquen {

namespace Keys = ConfigKeys;
namespace Defaults = ConfigDefaults;

// getFolders() is called here, so the folder provider must be installed before this constructor
// runs. The empty clock makes the store use the system time.
LoquenConfig::LoquenConfig() : LoquenConfig(getFolders().userDataFolder, {}) {}

// folder is copied into the store, not moved, because userDataFolder is initialised after it from
// the same parameter.
LoquenConfig::LoquenConfig(juce::File folder, ConfigStore::Clock clock)
    : store(std::make_unique<ConfigStore>(folder, std::move(clock))), userDataFolder(folder) {}

LoquenConfig::~LoquenConfig() = default;

// readApiUserName returns this text too, so a new mail setting also changes the user name given to
// the REST API's password operations.
juce::String LoquenConfig::getMail() { return store->getString(Keys::mail, {}); }
bool LoquenConfig::setMail(const juce::String& mail) { return store->setString(Keys::mail, mail); }

std::int64_t LoquenConfig::getClipGapDuration() {
  const auto text = store->getString(Keys::clipGapDuration, {});
  // Kept as text in seconds: "1.5" becomes secondsToTicks(1.5). A missing or empty text is 0
  // ticks, and so is a bare JSON number, since getString accepts only strings.
  return text.isEmpty() ? 0 : secondsToTicks(text.getDoubleValue());
}
bool LoquenConfig::setClipGapDuration(std::int64_t ticks) {
  return store->setString(Keys::clipGapDuration, formatTicksAsSeconds(ticks));
}

juce::String LoquenConfig::getDefaultExportName() {
  return store->getString(Keys::defaultExportName, Defaults::defaultExportName);
}
// Removing the key on an empty pattern brings the default back; a stored "" would count as a valid
// string and be returned.
bool LoquenConfig::setDefaultExportName(const juce::String& pattern) {
  return store->setStringOrRemove(Keys::defaultExportName, pattern);
}

juce::String LoquenConfig::getNewTrackTemplate() { return store->getString(Keys::newTrackTemplate, {}); }
bool LoquenConfig::setNewTrackTemplate(const juce::String& voiceName) {
  return store->setStringOrRemove(Keys::newTrackTemplate, voiceName);
}

int LoquenConfig::getDefaultWavBitDepth() { return store->getInt(Keys::defaultWavBitDepth, Defaults::defaultWavBitDepth); }
bool LoquenConfig::setDefaultWavBitDepth(int bits) { return store->setInt(Keys::defaultWavBitDepth, bits); }

juce::String LoquenConfig::getExportTextEol() { return store->getString(Keys::exportTextEol, Defaults::exportTextEol); }
bool LoquenConfig::setExportTextEol(const juce::String& eol) { return store->setString(Keys::exportTextEol, eol); }

// Stored as names, not as a number: flags 5 (wavFile and labFile) are saved as ["wav", "lab"]. A
// missing setting reads as wavFile alone.
int LoquenConfig::getExportFileTypes() { return stringArrayToFileTypes(store->getValue(Keys::exportFileTypes)); }
bool LoquenConfig::setExportFileTypes(int flags) {
  return store->setStringArray(Keys::exportFileTypes, fileTypesToStringArray(flags));
}
bool LoquenConfig::isExportFileOverwrite() {
  return store->getBool(Keys::exportFileOverwrite, Defaults::exportFileOverwrite);
}
bool LoquenConfig::setExportFileOverwrite(bool overwrite) { return store->setBool(Keys::exportFileOverwrite, overwrite); }
juce::File LoquenConfig::getExportDir() { return store->getDirectory(Keys::exportDir); }
// An empty File is stored as "" and reads back as an empty File, so passing one clears the choice.
// Whether the folder exists is not checked here.
bool LoquenConfig::setExportDir(const juce::File& folder) {
  return store->setString(Keys::exportDir, folder.getFullPathName());
}

int LoquenConfig::getQuickExportFileTypes() {
  return stringArrayToFileTypes(store->getValue(Keys::quickExportFileTypes));
}
bool LoquenConfig::setQuickExportFileTypes(int flags) {
  return store->setStringArray(Keys::quickExportFileTypes, fileTypesToStringArray(flags));
}
// Shares its default with the ordinary export, though the two are stored under separate keys.
bool LoquenConfig::isQuickExportFileOverwrite() {
  return store->getBool(Keys::quickExportFileOverwrite, Defaults::exportFileOverwrite);
}
bool LoquenConfig::setQuickExportFileOverwrite(bool overwrite) {
  return store->setBool(Keys::quickExportFileOverwrite, overwrite);
}
juce::File LoquenConfig::getQuickExportDir() { return store->getDirectory(Keys::quickExportDir); }
bool LoquenConfig::setQuickExportDir(const juce::File& folder) {
  return store->setString(Keys::quickExportDir, folder.getFullPathName());
}

// Empty means that no language is chosen; getEffectiveDisplayLanguage then takes the system's.
juce::String LoquenConfig::getDisplayLanguage() { return store->getString(Keys::displayLanguage, {}); }
bool LoquenConfig::setDisplayLanguage(const juce::String& language) {
  return store->setString(Keys::displayLanguage, language);
}

bool LoquenConfig::isSendReport() { return store->getBool(Keys::sendReport, Defaults::sendReport); }
bool LoquenConfig::setSendReport(bool send) { return store->setBool(Keys::sendReport, send); }

int LoquenConfig::getColorMode() { return store->getInt(Keys::colorMode, Defaults::colorMode); }
bool LoquenConfig::setColorMode(int mode) { return store->setInt(Keys::colorMode, mode); }

juce::Array<int> LoquenConfig::getAlreadyReadNewsList() { return store->getIntArray(Keys::alreadyReadNewsList); }
// Replaces the whole list, so ids that are to be kept must be passed again together with the new
// ones.
bool LoquenConfig::setAlreadyReadNewsList(const juce::Array<int>& ids) {
  return store->setIntArray(Keys::alreadyReadNewsList, ids);
}

bool LoquenConfig::isShowParameterPanel() {
  return store->getBool(Keys::showParameterPanel, Defaults::showParameterPanel);
}
bool LoquenConfig::setShowParameterPanel(bool show) { return store->setBool(Keys::showParameterPanel, show); }

bool LoquenConfig::isEnterKeySelectsNextRow() {
  return store->getBool(Keys::enterKeySelectsNextRow, Defaults::enterKeySelectsNextRow);
}
bool LoquenConfig::setEnterKeySelectsNextRow(bool selectsNext) {
  return store->setBool(Keys::enterKeySelectsNextRow, selectsNext);
}

int LoquenConfig::getTrackListHeight() { return store->getInt(Keys::trackListHeight, Defaults::trackListHeight); }
bool LoquenConfig::setTrackListHeight(int height) { return store->setInt(Keys::trackListHeight, height); }
int LoquenConfig::getUtteranceEditorHeight() {
  return store->getInt(Keys::utteranceEditorHeight, Defaults::utteranceEditorHeight);
}
bool LoquenConfig::setUtteranceEditorHeight(int height) { return store->setInt(Keys::utteranceEditorHeight, height); }

juce::String LoquenConfig::getUtteranceListHeaderState() { return store->getString(Keys::utteranceListHeaderState, {}); }
bool LoquenConfig::setUtteranceListHeaderState(const juce::String& state) {
  return store->setString(Keys::utteranceListHeaderState, state);
}
juce::String LoquenConfig::getWindowState() { return store->getString(Keys::windowState, {}); }
bool LoquenConfig::setWindowState(const juce::String& state) { return store->setString(Keys::windowState, state); }

bool LoquenConfig::isGenerateLogFile() { return store->getBool(Keys::generateLogFile, Defaults::generateLogFile); }

juce::String LoquenConfig::getTypeface(const juce::Identifier& key) {
  const auto name = store->getString(key, {});
  // An empty name counts as missing here, so a typeface blanked by hand gives the default instead
  // of an empty name.
  return name.isEmpty() ? Defaults::typeface : name;
}
juce::String LoquenConfig::getEnUsTypeface() { return getTypeface(Keys::enUsTypeface); }
juce::String LoquenConfig::getJaJpTypeface() { return getTypeface(Keys::jaJpTypeface); }
juce::String LoquenConfig::getZhCnTypeface() { return getTypeface(Keys::zhCnTypeface); }

juce::String LoquenConfig::getAppVersionIgnoringUpdate() {
  return store->getString(Keys::appVersionIgnoringUpdate, Defaults::appVersionIgnoringUpdate);
}
bool LoquenConfig::setAppVersionIgnoringUpdate(const juce::String& version) {
  return store->setString(Keys::appVersionIgnoringUpdate, version);
}

bool LoquenConfig::isVerticalWheelOnHorizontalScrollbar() {
  return store->getBool(Keys::verticalWheelOnHorizontalScrollbar, Defaults::verticalWheelOnHorizontalScrollbar);
}
bool LoquenConfig::setVerticalWheelOnHorizontalScrollbar(bool horizontal) {
  return store->setBool(Keys::verticalWheelOnHorizontalScrollbar, horizontal);
}

bool LoquenConfig::isApiEnabled() { return store->getBool(Keys::httpServerEnabled, Defaults::httpServerEnabled); }
bool LoquenConfig::setApiEnabled(bool enabled) { return store->setBool(Keys::httpServerEnabled, enabled); }
int LoquenConfig::getApiListenPort() {
  return store->getInt(Keys::httpServerListenPort, Defaults::httpServerListenPort);
}
bool LoquenConfig::setApiListenPort(int port) { return store->setInt(Keys::httpServerListenPort, port); }
juce::String LoquenConfig::getApiPasswordRecord() { return store->getString(Keys::httpServerPassword, {}); }
bool LoquenConfig::setApiPasswordRecord(const juce::String& record) {
  return store->setString(Keys::httpServerPassword, record);
}
// Deletes the key instead of storing an empty text; getApiPasswordRecord gives an empty text
// afterwards.
bool LoquenConfig::clearApiPassword() { return store->remove(Keys::httpServerPassword); }

juce::String LoquenConfig::getWebServiceBase() {
  // Trailing slashes are cut in a loop, since there may be several: "host//" becomes "host". A
  // stored empty text is a string too, so it is used in place of the default.
  auto base = store->getString(Keys::webServiceBaseUrl, Defaults::webServiceBaseUrl);
  while (base.endsWithChar('/')) base = base.dropLastCharacters(1);
  return base;
}
juce::String LoquenConfig::getWebServiceCredential() {
  return store->getString(Keys::webServiceCredential, Defaults::webServiceCredential);
}
juce::StringArray LoquenConfig::getWebServiceReplyKeys() {
  juce::StringArray keys;
  if (const auto* stored = store->getValue(Keys::webServiceReplyKeys).getArray())
    for (const auto& key : *stored) keys.add(key.toString());
  return keys;
}
juce::File LoquenConfig::getWebServiceCaFile() {
  const auto path = store->getString(Keys::webServiceCaFile, {});
  // Looser than the rule of getDirectory: outside Windows, JUCE also counts a path that starts
  // with "~" as absolute, so "~/ca.pem" is accepted. A relative path gives the empty File.
  return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}
juce::String LoquenConfig::getCrashReportEndpoint() {
  return store->getString(Keys::crashReportEndpoint, Defaults::crashReportEndpoint);
}
juce::File LoquenConfig::getHttpServerOutputDir() {
  // getDirectory gives an empty File for a missing, relative or "//" path, and each of these falls
  // back to the documents folder.
  const auto folder = store->getDirectory(Keys::httpServerOutputDir);
  return folder == juce::File() ? getDocumentsFolder() : folder;
}

juce::String LoquenConfig::getEffectiveDisplayLanguage() {
  // Nothing is written back, so an unset language goes on following the system instead of being
  // fixed at the first call.
  const auto stored = getDisplayLanguage();
  return stored.isNotEmpty() ? stored : getSystemLanguageCode();
}

juce::File LoquenConfig::getUserDataFolder() const { return userDataFolder; }
juce::File LoquenConfig::getPresetFile() const { return userDataFolder.getChildFile(FileNames::presetFile); }
juce::File LoquenConfig::getDeviceSettingsFile() const {
  return userDataFolder.getChildFile(FileNames::deviceSettingsFile);
}
juce::File LoquenConfig::getKeymapFile() const { return userDataFolder.getChildFile(FileNames::keymapFile); }
// Matches the exact locale name: "ja" or "ja_jp" gives an empty name, as does a locale that has no
// user dictionary here.
juce::String LoquenConfig::getUserDictionaryFileName(const juce::String& localeName) {
  if (localeName == "ja_JP") return FileNames::jaJpUserDictionary;
  if (localeName == "en_US") return FileNames::enUsUserDictionary;
  return {};
}
juce::File LoquenConfig::getUserDictionaryFile(const juce::String& localeName) const {
  const auto name = getUserDictionaryFileName(localeName);
  // An empty name must not reach getChildFile, which would return the user data folder itself as
  // the dictionary file.
  return name.isEmpty() ? juce::File() : userDataFolder.getChildFile(name);
}
// This folder and the ones below come from getFolders() at each call, so a user data folder passed
// to the constructor does not move them.
juce::File LoquenConfig::getVoicesFolder() const { return getFolders().voicesFolder; }
juce::File LoquenConfig::getVocoderFolder() const { return getFolders().vocoderFolder; }
juce::File LoquenConfig::getVoiceKeyFile() const { return getVoicesFolder().getChildFile(FileNames::voiceKey); }
juce::File LoquenConfig::getSystemDictionaryFolder() const { return getFolders().systemDictionaryFolder; }
juce::File LoquenConfig::getUiFontFile() const { return getFolders().uiFontFile; }
juce::File LoquenConfig::getCrashReporterFolder() const { return getFolders().crashReporterFolder; }
juce::File LoquenConfig::getNoticesFolder() const { return getFolders().noticesFolder; }
juce::File LoquenConfig::getDocumentsFolder() const { return getFolders().documentsFolder; }

// Case is ignored but the whole text must match: "JA" counts as Japanese, while "ja_JP" does not
// and leads to the English pages.
bool LoquenConfig::isJapaneseDisplay() { return getEffectiveDisplayLanguage().equalsIgnoreCase("ja"); }

juce::String LoquenConfig::getWebServiceBaseUrl() { return getWebServiceBase() + WebPaths::webServiceApi; }
juce::String LoquenConfig::getDownloadPageUrl() { return getWebServiceBase() + WebPaths::downloadPage; }
juce::String LoquenConfig::getManualUrl() {
  return getWebServiceBase() + WebPaths::manual + makeTrackingQuery("manual");
}
juce::String LoquenConfig::getInquiryUrl() {
  return getWebServiceBase() + WebPaths::inquiry + makeTrackingQuery("inquiry");
}
juce::String LoquenConfig::getTermsOfUseUrl() {
  return getWebServiceBase() + (isJapaneseDisplay() ? WebPaths::termsOfUseJa : WebPaths::termsOfUseEn);
}
juce::String LoquenConfig::getPrivacyPolicyUrl() {
  return getWebServiceBase() + (isJapaneseDisplay() ? WebPaths::privacyPolicyJa : WebPaths::privacyPolicyEn);
}

// campaign goes into the query as it stands, without escaping, so pass only characters allowed
// there, like the plain words used above.
juce::String LoquenConfig::makeTrackingQuery(const juce::String& campaign) {
  // This program is built only as a standalone application.
  return WebPaths::trackingQueryStart + WebPaths::trackingSource + campaign + WebPaths::trackingContent +
         WebPaths::trackingPlatform + "_" + WebPaths::clientKindStandalone;
}

juce::String LoquenConfig::getApiReferenceUrl() {
  const int port = getApiListenPort();
  // Ports such as 0 or 70000, which a file edited by hand can hold, give no address.
  if (port < 1 || port > 65535) return {};
  juce::String url = "http://localhost";
  // 80 is the default port of http and is left out; 8080 adds ":8080".
  if (port != 80) url << ":" << port;
  return url + WebPaths::apiReferencePage;
}

// Bits other than the three kinds are ignored, so 12 gives just "lab", and 0 gives an empty list.
juce::StringArray LoquenConfig::fileTypesToStringArray(int flags) {
  juce::StringArray names;
  if ((flags & wavFile) != 0) names.add("wav");
  if ((flags & textFile) != 0) names.add("text");
  if ((flags & labFile) != 0) names.add("lab");
  return names;
}

int LoquenConfig::stringArrayToFileTypes(const juce::var& stored) {
  const auto* elements = stored.getArray();
  // A missing value or one of another type gives wavFile, while an empty array is a stored choice
  // of no kinds and gives 0. So flags 0 come back as 0 after saving and loading.
  if (elements == nullptr) return wavFile;
  int flags = 0;
  for (const auto& element : *elements) {
    // Kinds are joined with a bitwise or, so repeated names change nothing: ["lab", "lab", "mp3",
    // 3] gives 4.
    if (!element.isString()) continue;
    const auto name = element.toString();
    if (name == "wav") flags |= wavFile;
    else if (name == "text") flags |= textFile;
    else if (name == "lab") flags |= labFile;
  }
  return flags;
}

}  // namespace loquen
