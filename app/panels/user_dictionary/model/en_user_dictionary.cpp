/*
 * Maps the file's POS key to an entry's part of speech on reading and back again on writing,
 * leaving the line syntax to the shared base class.
 */
#include "panels/user_dictionary/model/en_user_dictionary.h"

#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/model/representation_width.h"

namespace loquen {

namespace {

void setEnglishProperties(juce::ValueTree& word, const ParsedLine& line) {
  for (const auto& [key, value] : line.attributes) {
    // Other keys are dropped here, so writing the entry later does not bring them back; when POS
    // is repeated, the last value wins.
    if (key == "POS") word.setProperty(DictionaryIds::pos, value, nullptr);
  }
}

}  // namespace

bool EnUserDictionary::parseText(const juce::String& text) { return replaceEntriesFromText(text, setEnglishProperties); }

int EnUserDictionary::normaliseRepresentations() { return convertRepresentations(toHalfWidth); }

void EnUserDictionary::writeText(const juce::ValueTree& wordList, juce::OutputStream& stream) const {
  for (const juce::ValueTree& word : wordList) {
    if (!word.hasType(DictionaryIds::word)) continue;
    std::vector<std::pair<juce::String, juce::String>> attributes;
    const juce::String pos = word[DictionaryIds::pos].toString().trim();
    // A blank part of speech leaves the POS key out of the line.
    if (pos.isNotEmpty()) attributes.emplace_back("POS", pos);
    writeLine(stream, word[DictionaryIds::representation].toString(), word[DictionaryIds::pronunciation].toString(),
              attributes);
  }
}

}  // namespace loquen
