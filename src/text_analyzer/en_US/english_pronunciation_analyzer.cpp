/*
 * Fills each non-mark word with syllables from the first source that answers, then replaces the
 * stress digits in the phoneme names by types and attributes. The parser appends to the word and
 * undoes its own work on failure, which lets the sources be tried in turn without clearing between
 * them. The flag step has to come last, because it reads the digits that the parsed pronunciations
 * bring along.
 */
#include "text_analyzer/en_US/english_pronunciation_analyzer.h"

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {

void EnglishDependentFlagAnalyzer::Analyze(StructuredTextWord& word) const {
  for (StructuredTextSyllable& syllable : word.GetSyllables()) {
    unsigned flag = 0;
    for (StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) {
      if (phoneme.GetName().empty()) continue;
      std::string name;
      bool digit = false;
      unsigned primary = 0, secondary = 0;
      for (char c : phoneme.GetName()) {
        if (c == '0' || c == '1' || c == '2') {
          digit = true;
          primary += c == '1';
          secondary += c == '2';
        } else {
          name += c;
        }
      }
      // Primary stress sets both bits and secondary only the lower one, so bit 1 means stressed
      // and bit 2 means primary. A syllable "k", "ae1" gets flag 3 and attributes "1" and "1";
      // with "ae2" it gets flag 1 and attributes "1" and "0".
      if (primary > 0) flag |= 3;
      if (secondary > 0) flag |= 1;
      phoneme.SetName(name);
      // Any of the three digits marks a vowel, also the 0 of an unstressed one: "ah0" becomes "ah"
      // of type "v".
      phoneme.SetType(digit ? "v" : "c");
    }
    const std::string value = std::to_string(flag);
    syllable.SetAttribute("_stress_accent", value);
    syllable.SetAttribute("_lang_dependent_flag", value);
    syllable.SetAttribute("_lang_dependent_attr1", (flag & 1) ? "1" : "0");
    syllable.SetAttribute("_lang_dependent_attr2", (flag & 2) ? "1" : "0");
  }
}

EnglishPronunciationAnalyzer::EnglishPronunciationAnalyzer(const WordDictionary& systemDictionary,
                                                           const WordDictionary& userDictionary,
                                                           const EnglishUnknownWordAnalyzer& unknownWords)
    : systemDictionary_(systemDictionary), userDictionary_(userDictionary), unknownWords_(unknownWords) {}

bool EnglishPronunciationAnalyzer::Analyze(StructuredText& text) const {
  const EnglishDependentFlagAnalyzer flags;
  for (size_t w = 0; w < text.GetWordCount(); ++w) {
    StructuredTextWord& word = text.GetWord(w);
    if (word.IsMark()) continue;
    // The parser only appends, so syllables from an earlier run would otherwise stay in front of
    // the new ones.
    word.ClearSyllables();
    const std::string given = word.GetAttribute("pronunciation");
    const std::string pos = word.GetAttribute("pos");
    if (given.empty() || !ParsePronunciation(given, word)) {
      if (!LookUp(word.GetId(), pos, word)) {
        // Works on a copy of the token list, as the loop body changes the word it comes from. Each
        // token appends its syllables, so the word ends up with those of all its tokens in order.
        const StructuredTextWord::TokenList tokens = word.GetTokens();
        for (const StructuredTextWord::Token& token : tokens) {
          if (!LookUp(token.id, pos, word)) unknownWords_.AnalyzeWord(token.text, word);
        }
      }
    }
    flags.Analyze(word);
  }
  return true;
}

bool EnglishPronunciationAnalyzer::LookUp(uint64_t wordId, const std::string& pos, StructuredTextWord& word) const {
  if (wordId == 0) return false;
  // Without the fallback, a user entry that exists only for other parts of speech leaves the
  // choice to the system dictionary.
  if (SelectCandidate(userDictionary_.GetCandidateList(wordId), pos, word, false)) return true;
  return SelectCandidate(systemDictionary_.GetCandidateList(wordId), pos, word, true);
}

bool EnglishPronunciationAnalyzer::SelectCandidate(const WordDictionary::CandidateList& candidates,
                                                   const std::string& pos, StructuredTextWord& word, bool fallback) {
  const uint64_t count = candidates.GetCount();
  if (count == 0) return false;
  bool remembered = false;
  uint64_t withoutPos = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const WordDictionary::Candidate candidate = candidates.GetCandidate(i);
    const std::string candidatePos = candidate.GetAttribute("POS");
    // An equal part of speech decides at once, and the result is that of its parse; no other
    // candidate of this list is tried after it.
    if (!candidatePos.empty() && candidatePos == pos) return ParsePronunciation(candidate.GetValue(), word);
    if (candidatePos.empty()) {
      remembered = true;
      // Overwritten on each hit, so the last candidate without a part of speech is the one used.
      // With "noun", "", "" and the wanted "verb", the third is taken.
      withoutPos = i;
    }
  }
  if (remembered) return ParsePronunciation(candidates.GetCandidate(withoutPos).GetValue(), word);
  if (fallback) return ParsePronunciation(candidates.GetCandidate(0).GetValue(), word);
  return false;
}

// Syllables are parted by "|" and phonemes by ",": "hh,ah0|l,ow1" gives two syllables of two
// phonemes each.
bool EnglishPronunciationAnalyzer::ParsePronunciation(const std::string& text, StructuredTextWord& word) {
  const size_t before = word.GetSyllableCount();
  const StringTokenizer syllables(text, "|", true);
  for (const std::string& syllableText : syllables.GetTokens()) {
    StructuredTextSyllable syllable;
    const StringTokenizer phonemes(syllableText, ",", true);
    for (std::string name : phonemes.GetTokens()) {
      Trim(name);
      if (name.empty()) {
        while (word.GetSyllableCount() > before) word.DeleteSyllable(word.GetSyllableCount() - 1);
        return false;
      }
      // The type "xx" is provisional; EnglishDependentFlagAnalyzer sets "v" or "c" later.
      syllable.PushBackPhoneme(StructuredTextPhoneme(name, "xx"));
    }
    word.PushBackSyllable(syllable);
  }
  return true;
}

}  // namespace plloquen2
