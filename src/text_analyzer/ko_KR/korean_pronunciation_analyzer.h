#pragma once

// Gives every word of a separated Korean sentence its syllables, phonemes
// and "pronunciation" attribute. Each word's Hangul spelling (from the user
// or system dictionary, or the word itself) joins one sequence of syllable
// records for the sentence; the sound-change rules act across syllable and
// word boundaries inside each stretch said together, and the rewritten jamo
// are mapped to phonemes. A pronunciation given as phonemes (by the markup
// or a dictionary) replaces the derived one for its word.

#include <string>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/table/word_dictionary.h"
#include "text_analyzer/ko_KR/hangul_syllable.h"
#include "text_analyzer/ko_KR/korean_info.h"

namespace plloquen2 {

class KoreanPronunciationAnalyzer {
 public:
  // The passes of the sound-change rules over one run.
  static constexpr int kRulePasses = 3;

  // The three are borrowed and must outlive the analyzer.
  KoreanPronunciationAnalyzer(const WordDictionary& systemDictionary, const WordDictionary& userDictionary,
                              const IStringIdMapper& vocabulary);
  virtual ~KoreanPronunciationAnalyzer() = default;
  KoreanPronunciationAnalyzer(const KoreanPronunciationAnalyzer&) = delete;
  KoreanPronunciationAnalyzer& operator=(const KoreanPronunciationAnalyzer&) = delete;

  bool Load(const Configuration& configuration) { return info_.Load(configuration); }
  void Clear() { info_.Clear(); }
  const KoreanInfo& GetInfo() const { return info_; }

  // False, changing nothing, when the initial phonemes or the nasalisation
  // rules are missing.
  bool Analyze(StructuredText& text) const;

  // The first candidate of the user, else the system dictionary: a Hangul
  // value goes to hangul, any other to direct. False without a candidate.
  bool LookUpById(uint64_t id, std::string& hangul, std::string& direct) const;
  // The same by text, tried again with ASCII capitals lowered.
  bool LookUpByText(const std::string& text, std::string& hangul, std::string& direct) const;
  // The Hangul reading of a word (empty for a mark word or none); a
  // dictionary's phoneme pronunciation comes back in direct.
  std::string GetWordReading(const StructuredTextWord& word, std::string& direct) const;

  // Appends the syllable of one record to the word.
  void BuildSyllable(const HangulSyllable& record, StructuredTextWord& word) const;
  // Joins syllables without a vowel phoneme to their neighbours.
  static void MergeVowellessSyllables(StructuredTextWord& word);
  // Reads "p,a|p,a" as syllables of phonemes; false at an empty phoneme.
  bool ParsePronunciation(const std::string& pronunciation, StructuredTextWord& word) const;

 private:
  StructuredTextPhoneme MakePhoneme(const std::string& name) const;

  const WordDictionary& systemDictionary_;
  const WordDictionary& userDictionary_;
  const IStringIdMapper& vocabulary_;
  KoreanInfo info_;
};

// Writes the word's "pronunciation" attribute from its syllables: phoneme
// names joined by "," inside a syllable, "|" between syllables.
void SetPronunciationFromSyllables(StructuredTextWord& word);
// True when every character is white space, a Hangul syllable or a
// compatibility jamo (the empty text included).
bool IsHangulText(const std::string& text);

}  // namespace plloquen2
