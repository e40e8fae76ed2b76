#pragma once

// Shared by the user-dictionary tests: scratch folders, files written byte
// for byte, and the entries of a dictionary as plain rows.

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

#include "app/support/app_test_support.h"
#include "constants/tree_identifiers.h"

namespace loquen::test {

// A fresh folder below the test's home.
inline juce::File dictionaryFolder(const juce::String& name) {
  juce::File folder = testHome().getChildFile("dictionaries").getChildFile(name);
  folder.deleteRecursively();
  folder.createDirectory();
  return folder;
}

inline juce::File writeBytes(const juce::File& file, const std::string& bytes) {
  file.replaceWithData(bytes.data(), bytes.size());
  return file;
}

inline std::string readBytes(const juce::File& file) {
  juce::MemoryBlock block;
  file.loadFileAsData(block);
  return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

// One entry as "representation [pronunciation] name=value ..." with the
// properties in name order, for comparisons that print well.
inline std::string describe(const juce::ValueTree& word) {
  std::string out = word[DictionaryIds::representation].toString().toStdString() + " [" +
                    word[DictionaryIds::pronunciation].toString().toStdString() + "]";
  juce::StringArray names;
  for (int p = 0; p < word.getNumProperties(); ++p) {
    const juce::Identifier name = word.getPropertyName(p);
    if (name != DictionaryIds::representation && name != DictionaryIds::pronunciation) names.add(name.toString());
  }
  names.sort(false);
  for (const juce::String& name : names) out += " " + name.toStdString() + "=" + word[name].toString().toStdString();
  return out;
}

// Every entry but the blank last one, described.
inline std::vector<std::string> entries(const juce::ValueTree& wordList) {
  std::vector<std::string> out;
  for (int i = 0; i + 1 < wordList.getNumChildren(); ++i) out.push_back(describe(wordList.getChild(i)));
  return out;
}

}  // namespace loquen::test
