#pragma once

// The Japanese user dictionary ("ja_JP", "user_dict_ja_jp.dic"). Besides
// representation and pronunciation an entry may hold "pos" (up to four
// levels joined by "-", written as POS, POS_GROUP1, POS_GROUP2 and
// POS_GROUP3), "ctype", "cform", "cost", "priority", "original", "reading"
// (READ) and "accent". An entry needs a pronunciation; representations are
// kept full-width; a new entry is a proper noun ("名詞-固有名詞-一般").
//
// With an entry check set, entries the Japanese analyzer would refuse (one
// of them fails the analyzer's whole load) are not written either.

#include "panels/user_dictionary/model/user_dictionary.h"
#include "panels/user_dictionary/model/user_dictionary_entry_check.h"

namespace loquen {

class JaUserDictionary : public ValueTreeUserDictionary {
 public:
  // The part of speech of every entry added through the blank row.
  static inline const juce::String defaultPartOfSpeech{juce::CharPointer_UTF8("名詞-固有名詞-一般")};

  JaUserDictionary() = default;

  void addEmptyEntry() override;
  bool parseText(const juce::String& text) override;
  int normaliseRepresentations() override;
  // Representation and pronunciation, each trimmed, are both non-empty.
  bool isValidEntry(const juce::ValueTree& entry) const override;
  // "Words without a pronunciation cannot be registered in the user dictionary."
  juce::String getInvalidEntryMessage() const override;
  void writeText(const juce::ValueTree& wordList, juce::OutputStream& stream) const override;
  // The base's entries less those the entry check refuses.
  juce::ValueTree getEntriesToSave() const override;

  // The check applied before writing (not owned; null: none).
  void setEntryCheck(UserDictionaryEntryCheck* check) { entryCheck = check; }
  // Why the analyzer would refuse `word` as it would be written, naming the
  // file key of the refused value; empty when it passes, when the entry is
  // not valid (it is not written anyway) or when there is no check.
  juce::String checkEntry(const juce::ValueTree& word) const;

 private:
  UserDictionaryEntryCheck* entryCheck = nullptr;
};

}  // namespace loquen
