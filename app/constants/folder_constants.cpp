#include "constants/folder_constants.h"

#include "constants/path_names.h"
#include "app/platform/folder_provider.h"

#include <memory>
#include <mutex>
#include <vector>

namespace loquen {

namespace FolderConstantsImpl {

// A base the system cannot give is the empty path; getChildFile then makes
// what it makes of the child names, and no error is reported.
juce::File below(const juce::File& base, std::initializer_list<juce::String> children) {
  juce::File result = base;
  for (const auto& child : children) result = result.getChildFile(child);
  return result;
}

FolderTable compose(const FolderProvider& provider) {
  FolderTable table;
  const auto installation = provider.getInstallationFolder();
  table.installationFolder = installation;
  table.systemDictionaryFolder = below(installation, {FolderNames::dictionaries, PathWords::line});
  table.crashReporterFolder = below(installation, {FolderNames::reporter});
  table.noticesFolder = below(installation, {FolderNames::docs, FolderNames::thirdParty});
  table.uiFontFile = below(installation, {FolderNames::font, FileNames::uiFont});

  const auto roaming = provider.getRoamingDataFolder();
  table.makerDataFolder = below(roaming, {PathWords::maker});
  table.userDataFolder = below(roaming, {PathWords::maker, PathWords::product, PathWords::line});
  table.jaJpUserDictionaryFile = table.userDataFolder.getChildFile(FileNames::jaJpUserDictionary);
  table.enUsUserDictionaryFile = table.userDataFolder.getChildFile(FileNames::enUsUserDictionary);
  table.voicesFolder = below(roaming, {PathWords::maker, PathWords::product, FolderNames::voices, PathWords::line});
  table.vocoderFolder = table.voicesFolder.getChildFile(FolderNames::vocoder);

  table.documentsFolder = below(provider.getDocumentsFolder(), {PathWords::maker, PathWords::product});
  return table;
}

}  // namespace FolderConstantsImpl

const FolderTable& getFolders() {
  static std::mutex mutex;
  // Tables of earlier providers stay alive: a caller may still read one.
  static std::vector<std::unique_ptr<FolderTable>> tables;
  static int generation = -1;
  std::lock_guard<std::mutex> guard(mutex);
  const int current = getFolderProviderGeneration();
  if (tables.empty() || generation != current) {
    tables.push_back(std::make_unique<FolderTable>(FolderConstantsImpl::compose(getFolderProvider())));
    generation = current;
  }
  return *tables.back();
}

juce::File getUserDictionaryFile(const juce::String& localeName) {
  if (localeName == "ja_JP") return getFolders().jaJpUserDictionaryFile;
  if (localeName == "en_US") return getFolders().enUsUserDictionaryFile;
  return {};
}

}  // namespace loquen
