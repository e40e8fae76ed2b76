/*
 * Keeps the settings in memory as one JSON object and syncs it with a file. Getters go through
 * lookUp, which calls reloadIfStale first, and then check the type; setters go through change,
 * which reloads, edits the object in place and calls save. lastAccessMs decides when the file is
 * read again, and keepUnreadableAside carries a failed parse over to the next save.
 */
#include "settings/config_store.h"

#include "app/platform/file_permissions.h"

namespace loquen {

// root starts as an empty object, so there is something to edit and save before a file exists.
ConfigStore::ConfigStore(juce::File folderToUse, Clock clockToUse)
    : root(new juce::DynamicObject()),
      folder(std::move(folderToUse)),
      clock(clockToUse ? std::move(clockToUse) : Clock([] { return juce::Time::currentTimeMillis(); })) {}

bool ConfigStore::makeFolder() const {
  if (folder.getFullPathName().isEmpty()) return false;
  return folder.isDirectory() || folder.createDirectory().wasOk();
}

bool ConfigStore::reloadIfStale() {
  const juce::ScopedLock guard(lock);
  const auto now = clock();
  const auto previous = lastAccessMs;
  // Set before the file is read, so a failed read also starts the window and is not retried at the
  // next access.
  lastAccessMs = now;
  // The window slides with each access: calls at 10000, 12000 and 14000 ms keep the object in
  // memory, and one at 17000 reads the file, since 3000 is not below the limit. Zero marks the
  // first access.
  if (previous != 0 && now - previous < reloadAfterMs) return true;

  if (!makeFolder()) return false;
  const auto file = getFile();
  // A missing file leaves root as it is, so settings held in memory go back to disk at the next
  // change.
  if (!file.existsAsFile()) return false;

  auto parsed = juce::JSON::parse(file.loadFileAsString());
  if (parsed.getDynamicObject() == nullptr || parsed.isArray()) {
    root = new juce::DynamicObject();
    keepUnreadableAside = true;
    return false;
  }
  root = parsed;
  keepUnreadableAside = false;
  return true;
}

// The caller must hold the lock, as root is read here without taking it.
juce::var ConfigStore::lookUp(const juce::Identifier& key) {
  reloadIfStale();
  if (auto* object = root.getDynamicObject()) return object->getProperty(key);
  return {};
}

juce::String ConfigStore::getString(const juce::Identifier& key, const juce::String& defaultValue) {
  const juce::ScopedLock guard(lock);
  const auto value = lookUp(key);
  return value.isString() ? value.toString() : defaultValue;
}

int ConfigStore::getInt(const juce::Identifier& key, int defaultValue) {
  const juce::ScopedLock guard(lock);
  const auto value = lookUp(key);
  return value.isInt() ? static_cast<int>(value) : defaultValue;
}

bool ConfigStore::getBool(const juce::Identifier& key, bool defaultValue) {
  const juce::ScopedLock guard(lock);
  const auto value = lookUp(key);
  return value.isBool() ? static_cast<bool>(value) : defaultValue;
}

juce::var ConfigStore::getValue(const juce::Identifier& key) {
  const juce::ScopedLock guard(lock);
  return lookUp(key);
}

bool ConfigStore::isAcceptableDirectory(const juce::String& path) {
  return path.startsWithChar('/') && !path.startsWith("//");
}

juce::File ConfigStore::getDirectory(const juce::Identifier& key) {
  const auto text = getString(key, {});
  return isAcceptableDirectory(text) ? juce::File(text) : juce::File();
}

juce::Array<int> ConfigStore::getIntArray(const juce::Identifier& key) {
  const juce::ScopedLock guard(lock);
  juce::Array<int> values;
  const auto value = lookUp(key);
  // Elements of other types are skipped: [3, "4", 5.5, 6] gives 3 and 6.
  if (const auto* elements = value.getArray())
    for (const auto& element : *elements)
      if (element.isInt()) values.add(static_cast<int>(element));
  return values;
}

bool ConfigStore::change(const std::function<void(juce::DynamicObject&)>& edit) {
  const juce::ScopedLock guard(lock);
  // Reloading first keeps edits made to the file by others. A false result does not stop the
  // change, which is how the first save can create the file.
  reloadIfStale();
  auto* object = root.getDynamicObject();
  if (object == nullptr) return false;
  edit(*object);
  return save();
}

bool ConfigStore::setString(const juce::Identifier& key, const juce::String& text) {
  return change([&](juce::DynamicObject& object) { object.setProperty(key, text); });
}

bool ConfigStore::setStringOrRemove(const juce::Identifier& key, const juce::String& text) {
  return change([&](juce::DynamicObject& object) {
    if (text.isEmpty())
      object.removeProperty(key);
    else
      object.setProperty(key, text);
  });
}

bool ConfigStore::setInt(const juce::Identifier& key, int value) {
  return change([&](juce::DynamicObject& object) { object.setProperty(key, value); });
}

bool ConfigStore::setBool(const juce::Identifier& key, bool value) {
  return change([&](juce::DynamicObject& object) { object.setProperty(key, value); });
}

bool ConfigStore::setStringArray(const juce::Identifier& key, const juce::StringArray& texts) {
  juce::Array<juce::var> elements;
  for (const auto& text : texts) elements.add(text);
  return change([&](juce::DynamicObject& object) { object.setProperty(key, elements); });
}

bool ConfigStore::setIntArray(const juce::Identifier& key, const juce::Array<int>& values) {
  juce::Array<juce::var> elements;
  for (const int value : values) elements.add(value);
  return change([&](juce::DynamicObject& object) { object.setProperty(key, elements); });
}

bool ConfigStore::remove(const juce::Identifier& key) {
  return change([&](juce::DynamicObject& object) { object.removeProperty(key); });
}

bool ConfigStore::writeTo(const juce::File& target) {
  juce::FileOutputStream stream(target, writeBufferSize);
  if (!stream.openedOk()) return false;
  // Done before any text goes in, so the contents are not written while the file has wider
  // permissions.
  if (!restrictToOwner(target)) return false;
  // JUCE opens an existing file for appending, so go back to the start and cut off the old
  // contents.
  stream.setPosition(0);
  stream.truncate();
  const auto text = juce::JSON::toString(root, false, 15);
  const bool written = stream.writeText(text, false, false, nullptr);
  // Text may still sit in the buffer, so a full disk may show only in the status after the flush.
  stream.flush();
  return written && stream.getStatus().wasOk();
}

bool ConfigStore::save() {
  const juce::ScopedLock guard(lock);
  if (!makeFolder()) return false;
  if (root.getDynamicObject() == nullptr) return false;

  const auto file = getFile();
  // Lies beside the target, so the last step is a replacement within one folder. Its destructor
  // deletes it when a step fails.
  juce::TemporaryFile temporary(file);
  if (!writeTo(temporary.getFile())) return false;

  // Moved only once the new text is complete, so a failed write leaves the unreadable file in
  // place.
  if (keepUnreadableAside && file.existsAsFile()) {
    if (!file.moveFileTo(file.getSiblingFile(file.getFileName() + ".unreadable"))) return false;
  }
  keepUnreadableAside = false;
  if (!temporary.overwriteTargetFileWithTemporary()) return false;
  // Counts as an access, so the text just written is not read straight back.
  lastAccessMs = clock();
  return true;
}

}  // namespace loquen
