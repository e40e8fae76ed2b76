/*
 * Loads a Japanese analyzer when first needed and passes it dictionary bytes to collect the
 * entries it refuses. checkText and checkFile both go through checkBytes, which returns an empty
 * list when the analyzer did not load, so an empty result alone does not show that the text
 * passed; isAvailable tells the two cases apart.
 */
#include "panels/user_dictionary/model/user_dictionary_entry_check.h"

#include "constants/folder_constants.h"
#include "facade/pl_analyzer.h"

namespace loquen {

namespace {

juce::String fromUtf8(const std::string& text) { return juce::String::fromUTF8(text.data(), static_cast<int>(text.size())); }

}  // namespace

UserDictionaryEntryCheck::UserDictionaryEntryCheck(const juce::File& dictionaryFolder) : folder(dictionaryFolder) {}

UserDictionaryEntryCheck::~UserDictionaryEntryCheck() = default;

bool UserDictionaryEntryCheck::isAvailable() {
  if (!tried) {
    // Set before the attempt, so a failed load is not repeated by later calls.
    tried = true;
    const juce::File root = folder == juce::File() ? getFolders().systemDictionaryFolder : folder;
    auto loaded = std::make_unique<plloquen2::PLAnalyzer>();
    if (loaded->Load("ja_JP", root.getFullPathName().toStdString(), "", "") == 0) analyzer = std::move(loaded);
  }
  return analyzer != nullptr;
}

std::vector<UserDictionaryEntryCheck::Refusal> UserDictionaryEntryCheck::checkBytes(const std::string& bytes) {
  std::vector<Refusal> out;
  if (!isAvailable()) return out;
  std::vector<plloquen2::PLUserDictionaryRefusal> refusals;
  analyzer->CheckUserDictionary(bytes, refusals);
  for (const auto& refusal : refusals) {
    out.push_back({static_cast<int>(refusal.lineNumber), fromUtf8(refusal.line), fromUtf8(refusal.reason)});
  }
  return out;
}

std::vector<UserDictionaryEntryCheck::Refusal> UserDictionaryEntryCheck::checkText(const juce::String& text) {
  return checkBytes(text.toStdString());
}

std::optional<UserDictionaryEntryCheck::Refusal> UserDictionaryEntryCheck::checkFile(const juce::File& file) {
  juce::MemoryBlock bytes;
  // A file that is missing or cannot be read gives the same empty result as one without refused
  // entries.
  if (!file.existsAsFile() || !file.loadFileAsData(bytes)) return std::nullopt;
  // The explicit size keeps any zero bytes in the file from ending the text early.
  auto refusals = checkBytes(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
  if (refusals.empty()) return std::nullopt;
  return refusals.front();
}

}  // namespace loquen
