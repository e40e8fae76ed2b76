/*
 * Reads and writes Japanese dictionary entries, turning up to four part-of-speech levels in the
 * file into one hyphen-joined property and back. Saving takes the base class's entries, writes
 * them to text, passes that text to the entry check and drops the entries it refuses. A single
 * entry is checked through the same writer, so both checks judge written lines and not raw
 * properties.
 */
#include "panels/user_dictionary/model/ja_user_dictionary.h"

#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/model/representation_width.h"

namespace loquen {

namespace {

// The file keys of the part of speech, most general level first.
const char* const kPosKeys[] = {"POS", "POS_GROUP1", "POS_GROUP2", "POS_GROUP3"};

// The other properties with their file keys, in the order they are written.
struct KeyedProperty {
  const juce::Identifier& property;
  const char* key;
};
const KeyedProperty kOtherProperties[] = {
    {DictionaryIds::ctype, "CTYPE"},         {DictionaryIds::cform, "CFORM"},  {DictionaryIds::cost, "COST"},
    {DictionaryIds::priority, "PRIORITY"},   {DictionaryIds::original, "ORIGINAL"},
    {DictionaryIds::reading, "READ"},        {DictionaryIds::accent, "ACCENT"}};

void setJapaneseProperties(juce::ValueTree& word, const ParsedLine& line) {
  juce::String parts[4];
  for (const auto& [key, value] : line.attributes) {
    for (size_t level = 0; level < 4; ++level) {
      // A value containing a hyphen is ignored, since the hyphen joins the levels and would split
      // into extra ones on writing.
      if (key == kPosKeys[level] && !value.containsChar('-')) parts[level] = value;
    }
    for (const KeyedProperty& other : kOtherProperties) {
      if (key == other.key) word.setProperty(other.property, value, nullptr);
    }
  }
  juce::StringArray levels;
  for (const juce::String& part : parts) {
    // The first empty or "*" level ends the list: A, *, B, * gives just "A". Without a first level
    // no part of speech is set.
    if (part.isEmpty() || part == "*") break;
    levels.add(part);
  }
  const juce::String pos = levels.joinIntoString("-");
  if (pos.isNotEmpty()) word.setProperty(DictionaryIds::pos, pos, nullptr);
}

}  // namespace

void JaUserDictionary::addEmptyEntry() {
  juce::ValueTree word(DictionaryIds::word);
  // The new entry has no representation or pronunciation yet, so isValidEntry is false until both
  // are filled in. Only the append needs the undo manager, because undoing it removes the whole
  // entry.
  word.setProperty(DictionaryIds::pos, defaultPartOfSpeech, nullptr);
  tree.appendChild(word, &undoManager);
}

bool JaUserDictionary::parseText(const juce::String& text) { return replaceEntriesFromText(text, setJapaneseProperties); }

int JaUserDictionary::normaliseRepresentations() { return convertRepresentations(toFullWidth); }

bool JaUserDictionary::isValidEntry(const juce::ValueTree& entry) const {
  return entry[DictionaryIds::representation].toString().trim().isNotEmpty() &&
         entry[DictionaryIds::pronunciation].toString().trim().isNotEmpty();
}

juce::String JaUserDictionary::getInvalidEntryMessage() const {
  return TRANS("Words without a pronunciation cannot be registered in the user dictionary.");
}

void JaUserDictionary::writeText(const juce::ValueTree& wordList, juce::OutputStream& stream) const {
  for (const juce::ValueTree& word : wordList) {
    if (!word.hasType(DictionaryIds::word)) continue;
    std::vector<std::pair<juce::String, juce::String>> attributes;
    const juce::String pos = word[DictionaryIds::pos].toString().trim();
    if (pos.isNotEmpty()) {
      // Every "-" splits, so two adjacent hyphens give an empty level.
      juce::StringArray parts;
      parts.addTokens(pos, "-", "");
      for (int level = 0; level < 4; ++level) {
        // Once there is a part of speech, all four keys are written: "A-B-C" gives A, B, C and
        // "*". Reading stops at that "*", so the same value comes back.
        attributes.emplace_back(kPosKeys[level], level < parts.size() ? parts[level] : juce::String("*"));
      }
    }
    for (const KeyedProperty& other : kOtherProperties) {
      const juce::String value = word[other.property].toString().trim();
      if (value.isNotEmpty()) attributes.emplace_back(other.key, value);
    }
    writeLine(stream, word[DictionaryIds::representation].toString(), word[DictionaryIds::pronunciation].toString(),
              attributes);
  }
}

juce::ValueTree JaUserDictionary::getEntriesToSave() const {
  juce::ValueTree entries = ValueTreeUserDictionary::getEntriesToSave();
  if (entryCheck == nullptr || entries.getNumChildren() == 0) return entries;
  // One line per entry, so a refused line number names its entry.
  const auto refusals = entryCheck->checkText(writeToString(entries));
  for (auto refusal = refusals.rbegin(); refusal != refusals.rend(); ++refusal) {
    if (refusal->lineNumber >= 1 && refusal->lineNumber <= entries.getNumChildren()) {
      entries.removeChild(refusal->lineNumber - 1, nullptr);
    }
  }
  return entries;
}

juce::String JaUserDictionary::checkEntry(const juce::ValueTree& word) const {
  if (entryCheck == nullptr || !isValidEntry(word)) return {};
  juce::ValueTree single(DictionaryIds::wordList);
  // A ValueTree can have only one parent, so the values are copied into a fresh node and the word
  // stays in its own list. Blank values are left out, as writeText does.
  juce::ValueTree copy(DictionaryIds::word);
  for (int p = 0; p < word.getNumProperties(); ++p) {
    const juce::Identifier name = word.getPropertyName(p);
    const juce::String value = word[name].toString().trim();
    if (value.isNotEmpty()) copy.setProperty(name, value, nullptr);
  }
  single.appendChild(copy, nullptr);
  const auto refusals = entryCheck->checkText(writeToString(single));
  return refusals.empty() ? juce::String() : refusals.front().reason;
}

}  // namespace loquen
