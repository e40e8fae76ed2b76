#pragma once

// The settings as one JSON object in "config.json" of a folder. The file is
// read again at the first access after three idle seconds (so an edit by hand
// or by another running copy is seen) and rewritten whole, through a
// temporary file, on every change.
//
// Values are typed strictly: a getter returns the stored value only when its
// JSON type is the expected one, otherwise the default ("32766" or 32766.0
// read as an integer give the default). Unknown keys stay in the file.
//
// A file that is no JSON object reads as empty settings; the first save then
// keeps it aside as "config.json.unreadable" before writing the new file, so
// the settings it held are not lost. A save that cannot write the whole file
// leaves the old file as it was. The file is readable by its owner only (it
// holds the REST API's password record and the web-service credential).
//
// Every operation holds one re-entrant lock for its whole duration; the store
// may be used from any thread.

#include <juce_core/juce_core.h>

#include <functional>

namespace loquen {

class ConfigStore {
 public:
  // Milliseconds since 1970.
  using Clock = std::function<juce::int64()>;

  static constexpr juce::int64 reloadAfterMs = 3000;
  static constexpr int writeBufferSize = 0x4000;

  // `folder` holds "config.json"; `clock` defaults to the system clock.
  explicit ConfigStore(juce::File folder, Clock clock = {});

  juce::String getString(const juce::Identifier& key, const juce::String& defaultValue);
  int getInt(const juce::Identifier& key, int defaultValue);
  bool getBool(const juce::Identifier& key, bool defaultValue);
  // The stored value as it is (void when absent).
  juce::var getValue(const juce::Identifier& key);
  // The stored text as a folder when it is an acceptable folder path.
  juce::File getDirectory(const juce::Identifier& key);
  // The integer elements of a stored array (empty when no array is stored).
  juce::Array<int> getIntArray(const juce::Identifier& key);

  // Each changes the settings and saves them; the result is the save's.
  bool setString(const juce::Identifier& key, const juce::String& text);
  // Removes the key when `text` is empty.
  bool setStringOrRemove(const juce::Identifier& key, const juce::String& text);
  bool setInt(const juce::Identifier& key, int value);
  bool setBool(const juce::Identifier& key, bool value);
  bool setStringArray(const juce::Identifier& key, const juce::StringArray& texts);
  bool setIntArray(const juce::Identifier& key, const juce::Array<int>& values);
  bool remove(const juce::Identifier& key);

  // Reads the file again when three seconds have passed since the last
  // access (always at the first). False when the folder cannot be made, the
  // file is missing or holds no JSON object.
  bool reloadIfStale();

  // Writes the whole object to the file; false (file untouched) on failure.
  bool save();

  // An absolute path ("/…", not "//…"): what getDirectory accepts.
  static bool isAcceptableDirectory(const juce::String& path);

  juce::File getFile() const { return folder.getChildFile("config.json"); }

 private:
  bool change(const std::function<void(juce::DynamicObject&)>& edit);
  juce::var lookUp(const juce::Identifier& key);
  bool makeFolder() const;
  bool writeTo(const juce::File& target);

  juce::CriticalSection lock;
  juce::var root;
  juce::int64 lastAccessMs = 0;
  const juce::File folder;
  const Clock clock;
  // The file read last was no JSON object: keep it aside before overwriting.
  bool keepUnreadableAside = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfigStore)
};

}  // namespace loquen
