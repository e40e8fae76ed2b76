#pragma once

// The user dictionaries' common model: the entry tree and the text file.
//
//   auto dictionary = std::make_unique<JaUserDictionary>();
//   dictionary->load(getFolders().jaJpUserDictionaryFile);   // once
//   dictionary->tree.getChild(0).setProperty(DictionaryIds::representation, "語", nullptr);
//   dictionary->save(getFolders().jaJpUserDictionaryFile);   // writes only a change
//
// The tree is a "WordList" of "Word" children whose last child is always a
// blank entry (empty representation), the row in which a new word is typed;
// the listener reactions keep it there. The file holds one line per valid
// entry; it is read through the engine's own line reader (the facade), so
// the dictionary shows exactly the entries the analyzers load, and written
// through a temporary file that replaces it only when the content changed.
//
// Every structural change goes through `undoManager`, which only groups the
// changes and tells its listeners (the panel's save timer); nothing undoes
// them. Everything runs on the message thread.

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loquen {

// One line of a dictionary file as read.
struct ParsedLine {
  juce::String representation;
  juce::String pronunciation;
  // Key and value pairs in the order of the line, values as written.
  std::vector<std::pair<juce::String, juce::String>> attributes;
  bool valid = false;
};

class UserDictionary {
 public:
  UserDictionary() = default;
  virtual ~UserDictionary();

  virtual void addEmptyEntry() {}
  // Removes the entries that cannot be written; the message to show, or empty.
  virtual juce::String removeInvalidEntries() { return {}; }
  // Writes the file when the content changed; true only when it was replaced.
  virtual bool save(const juce::File& file);
  // Replaces the entries by those of a file's text.
  virtual bool parseText(const juce::String& text);

  juce::UndoManager undoManager;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UserDictionary)
};

class ValueTreeUserDictionary : public UserDictionary, public juce::ValueTree::Listener {
 public:
  ValueTreeUserDictionary();
  ~ValueTreeUserDictionary() override;

  void addEmptyEntry() override;
  juce::String removeInvalidEntries() override;
  bool save(const juce::File& file) override;

  // Rewrites representations into the language's normal form; the number of
  // entries looked at.
  virtual int normaliseRepresentations() { return 0; }
  // True when the entry's trimmed representation is not empty.
  virtual bool isValidEntry(const juce::ValueTree& entry) const;
  virtual juce::String getInvalidEntryMessage() const { return {}; }
  // One line per "Word" of `wordList` (a tree as getEntriesToSave gives it).
  virtual void writeText(const juce::ValueTree& wordList, juce::OutputStream& stream) const = 0;
  // The content a save would write: a new "WordList" of copies of the valid
  // entries, each with its non-empty properties trimmed, in order.
  virtual juce::ValueTree getEntriesToSave() const;

  // Reads one line through the engine's reader.
  static ParsedLine parseLine(const juce::String& line);
  // The file's text (UTF-8 with or without a byte-order mark, or UTF-16 with
  // one); nothing when the file is missing, a folder, unreadable, or UTF-16
  // that cannot be converted.
  static std::optional<juce::String> readText(const juce::File& file);

  // Fills this new dictionary from its file (called once, right after
  // construction): the entries, the blank entry, invalid entries removed,
  // representations normalised, nothing left to save, no undo history.
  void load(const juce::File& file);

  // The text writeText gives for `wordList`.
  juce::String writeToString(const juce::ValueTree& wordList) const;

  juce::ValueTree tree{"WordList"};

 protected:
  // Reads the valid lines of `text` into new "Word" trees; setProperties
  // gives each its language properties from the line's pairs.
  using PropertySetter = void (*)(juce::ValueTree& word, const ParsedLine& line);
  // The common steps of every language's parseText.
  bool replaceEntriesFromText(const juce::String& text, PropertySetter setProperties);
  // One line: representation, " [", pronunciation, "]", then " " and the
  // pairs KEY="value" joined by "," when there are any, then LF. Values are
  // trimmed and written as given, empty ones too (callers leave out what
  // their language does not write); a pair the reader could not take back
  // (a value ending in a backslash, or holding an unescaped double quote or
  // ";;;") is left out rather than spoil the line.
  static void writeLine(juce::OutputStream& stream, const juce::String& representation,
                        const juce::String& pronunciation,
                        const std::vector<std::pair<juce::String, juce::String>>& attributes);
  // Sets the representation of every entry but the blank last one to
  // convert(representation) where that differs, without the undo manager.
  int convertRepresentations(juce::String (*convert)(const juce::String&));

  // The entries last read from or written to the file; invalid before load.
  juce::ValueTree lastSavedTree;

 private:
  void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override;
  void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;

  // Set while parseText empties the tree, so that the removals do not add
  // blank entries.
  bool replacing = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ValueTreeUserDictionary)
};

}  // namespace loquen
