#pragma once

// Gives every word of a separated French sentence its syllables and
// phonemes. The sentence is walked from its last word to its first so that
// each word knows whether the next one is spoken without a pause and
// begins with a vowel or semivowel (a liaison context); the word is then
// pronounced from its own "pronunciation" attribute, the user dictionary,
// the system dictionary (candidates chosen by their "LIAISON" attribute),
// or token by token, where an elided form before an apostrophe lends its
// phoneme to the next token and unknown tokens go to the letter-to-sound
// transducer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/string_converter.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/fr_FR/french_unknown_word_analyzer.h"

namespace plloquen2 {

class FrenchPronunciationAnalyzer {
 public:
  static constexpr uint64_t kWideBandWidth = 1000;
  static constexpr uint64_t kMaxPieceCharacters = 21;

  // All three are borrowed and must outlive the analyzer.
  FrenchPronunciationAnalyzer(const WordDictionary& systemDictionary, const WordDictionary& userDictionary,
                              const FrenchUnknownWordAnalyzer& unknownWords);
  virtual ~FrenchPronunciationAnalyzer() = default;

  // Reads "VOWELS", "SEMIVOWELS" and "ELISIONS"; false for an empty table
  // or an elision entry that is not "form:phoneme".
  bool Load(const Configuration& configuration);
  void Clear();

  bool Analyze(StructuredText& text, const StringConverter& lower) const;
  bool PronounceWord(StructuredTextWord& word, const StringConverter& lower, bool liaison) const;
  bool LookUpDictionaries(uint64_t id, bool liaison, StructuredTextWord& word) const;
  bool PronounceFromCandidates(const WordDictionary::CandidateList& candidates, bool liaison,
                               StructuredTextWord& word, bool firstAsFallback) const;
  bool ApplyPronunciation(const std::string& pronunciation, StructuredTextWord& word) const;
  bool PronounceUnknownWord(const std::string& text, const StringConverter& lower, bool liaison,
                            StructuredTextWord& word) const;
  bool HasLiaison(uint64_t id) const;
  static bool HasLiaisonCandidate(const WordDictionary::CandidateList& candidates);
  bool IsVowel(const std::string& name) const;

  const std::vector<std::string>& GetVowels() const { return vowels_; }
  const std::vector<std::string>& GetSemivowels() const { return semivowels_; }
  const std::vector<std::pair<std::string, std::string>>& GetElisions() const { return elisions_; }

 private:
  const WordDictionary* systemDictionary_;
  const WordDictionary* userDictionary_;
  const FrenchUnknownWordAnalyzer* unknownWords_;
  std::vector<std::string> vowels_;
  std::vector<std::string> semivowels_;
  std::vector<std::pair<std::string, std::string>> elisions_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
