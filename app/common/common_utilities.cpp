#include "common/common_utilities.h"

#include "constants/folder_constants.h"
#include "constants/path_names.h"

#include <juce_cryptography/juce_cryptography.h>

#include <climits>
#include <cstdlib>

namespace loquen {

namespace CommonUtilitiesImpl {

// The id the file holds, or empty text when it holds none: the trimmed text
// must be the dashed lower-case form of the UUID it parses to (case aside).
juce::String readValidId(const juce::File& file) {
  const auto stored = file.loadFileAsString().trim();
  if (stored.isEmpty()) return {};
  const auto dashed = juce::Uuid(stored).toDashedString();
  return dashed == stored.toLowerCase() ? dashed : juce::String();
}

// The C atoi reading of one version part: leading white space, an optional
// sign, digits up to the first other character; 0 when there are none.
int readVersionPart(const juce::String& part) {
  const auto text = part.toStdString();
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

juce::Array<int> splitVersion(const juce::String& version) {
  juce::Array<int> parts;
  int start = 0;
  for (;;) {
    const int dot = version.indexOfChar(start, '.');
    parts.add(readVersionPart(version.substring(start, dot < 0 ? version.length() : dot)));
    if (dot < 0) return parts;
    start = dot + 1;
  }
}

}  // namespace CommonUtilitiesImpl

juce::String CommonUtilities::getAppUuid() {
  static const juce::String id = loadOrCreateAppUuid();
  return id;
}

juce::String CommonUtilities::loadOrCreateAppUuid() {
  const auto file = getFolders().makerDataFolder.getChildFile(FileNames::appUuid);

  juce::InterProcessLock lock(appUuidLockName);
  const bool locked = lock.enter(appUuidLockTimeoutMs);
  if (!locked) juce::Logger::writeToLog("CommonUtilities: proceeding without the app_uuid lock");

  auto id = CommonUtilitiesImpl::readValidId(file);
  if (id.isEmpty()) {
    const auto fresh = juce::Uuid().toDashedString();
    file.getParentDirectory().createDirectory();
    if (file.replaceWithText(fresh, false, false, "\r\n")) {
      // Another copy of the program may have written its id meanwhile.
      const auto readBack = CommonUtilitiesImpl::readValidId(file);
      id = readBack.isNotEmpty() ? readBack : fresh;
    } else {
      juce::Logger::writeToLog("CommonUtilities: could not persist app_uuid to " + file.getFullPathName());
      id = fresh;
    }
  }

  if (locked) lock.exit();
  return id;
}

int CommonUtilities::compareVersions(const juce::String& a, const juce::String& b) {
  if (a.isEmpty()) return 1;
  if (b.isEmpty()) return -1;
  const auto left = CommonUtilitiesImpl::splitVersion(a);
  const auto right = CommonUtilitiesImpl::splitVersion(b);
  for (int i = 0; i < left.size() && i < right.size(); ++i) {
    if (left[i] > right[i]) return 1;
    if (left[i] < right[i]) return -1;
  }
  return 0;
}

juce::String CommonUtilities::removeExtension(const juce::String& name) {
  const int dot = name.lastIndexOfChar('.');
  return dot < 0 ? name : name.substring(0, dot);
}

bool CommonUtilities::fileExists(const juce::File& folder, const juce::String& name) {
  const auto child = folder.getChildFile(name);
  return child.getFullPathName().isNotEmpty() && child.exists();
}

juce::MemoryBlock CommonUtilities::hmacSha256(const void* key, std::size_t keyLength, const void* message,
                                              std::size_t messageLength) {
  constexpr std::size_t blockSize = 64;
  if (keyLength != blockSize || key == nullptr) return {};
  const auto* keyBytes = static_cast<const juce::uint8*>(key);

  juce::MemoryBlock inner(blockSize), outer(blockSize);
  for (std::size_t i = 0; i < blockSize; ++i) {
    inner[i] = static_cast<char>(keyBytes[i] ^ 0x36);
    outer[i] = static_cast<char>(keyBytes[i] ^ 0x5c);
  }
  if (messageLength > 0) inner.append(message, messageLength);
  outer.append(juce::SHA256(inner).getRawData().getData(), 32);
  return juce::SHA256(outer).getRawData();
}

}  // namespace loquen
