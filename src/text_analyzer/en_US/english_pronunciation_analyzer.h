#pragma once

// Gives every token word of an English sentence its syllables and
// phonemes: from its own "pronunciation" attribute, else from the user
// and then the system dictionary (choosing a candidate by part of
// speech), else token by token from the dictionaries or letter-to-sound.
// The stress digits are then turned into phoneme types and syllable flags.

#include <string>

#include "foundation/structured_text/structured_text.h"
#include "foundation/table/word_dictionary.h"
#include "text_analyzer/en_US/english_unknown_word_analyzer.h"

namespace plloquen2 {

// Removes the stress digits from a word's phonemes ("v" where one was
// removed, "c" otherwise) and writes each syllable's "_stress_accent",
// "_lang_dependent_flag" (3 primary, 1 secondary, 0 none),
// "_lang_dependent_attr1" (stressed) and "_lang_dependent_attr2" (primary).
class EnglishDependentFlagAnalyzer {
 public:
  virtual ~EnglishDependentFlagAnalyzer() = default;
  void Analyze(StructuredTextWord& word) const;
};

class EnglishPronunciationAnalyzer {
 public:
  // All three are borrowed.
  EnglishPronunciationAnalyzer(const WordDictionary& systemDictionary, const WordDictionary& userDictionary,
                               const EnglishUnknownWordAnalyzer& unknownWords);
  virtual ~EnglishPronunciationAnalyzer() = default;

  // Always true; exceptions of the letter-to-sound step pass through.
  bool Analyze(StructuredText& text) const;
  // True when a dictionary supplied the word's pronunciation.
  bool LookUp(uint64_t wordId, const std::string& pos, StructuredTextWord& word) const;

  static bool SelectCandidate(const WordDictionary::CandidateList& candidates, const std::string& pos,
                              StructuredTextWord& word, bool fallback);
  // Appends the parsed syllables; false at an empty phoneme. On failure the
  // word is cut back to the syllables it had before the call.
  static bool ParsePronunciation(const std::string& text, StructuredTextWord& word);

 private:
  const WordDictionary& systemDictionary_;
  const WordDictionary& userDictionary_;
  const EnglishUnknownWordAnalyzer& unknownWords_;
};

}  // namespace plloquen2
