#pragma once

// Per-language phoneme information: the language id, the vowel test behind
// phoneme classification, and the split of a syllable's phonemes at its
// vowel when the vowel is stretched (long notes, held vowels).

#include <cstdint>
#include <string>
#include <vector>

namespace plloquen2 {

// Receives the class of one phoneme from ILanguageInfo::ClassifyPhoneme.
class IPhonemeClassReceiver {
 public:
  virtual ~IPhonemeClassReceiver() = default;
  // type is "v" for a vowel, "c" otherwise; value is the caller's int,
  // handed through.
  virtual bool Receive(const std::string& type, const std::string& name, int value) = 0;
};

class ILanguageInfo {
 public:
  virtual ~ILanguageInfo() = default;

  virtual int GetLanguage() const = 0;
  virtual std::string GetText() const = 0;
  virtual bool GetFlag() const = 0;
  // Splits the phonemes of one syllable at its vowel: phonemes keeps the
  // part up to the vowel, tail receives the vowel and what follows it.
  // value is copied to valueOut.
  virtual bool SplitAtVowel(std::vector<std::string>& phonemes, uint64_t value, std::vector<std::string>& tail,
                            uint64_t& valueOut) const = 0;
  // The number of UTF-8 characters of the text.
  virtual double CountCharacters(const std::string& text) const = 0;
  virtual bool ClassifyPhoneme(const std::string& name, int value, IPhonemeClassReceiver& receiver) const = 0;
};

}  // namespace plloquen2
