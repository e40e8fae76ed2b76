#pragma once

// What the Korean front end knows about Korean sounds and writing: the
// vowel phonemes and how a vowel splits when stretched, the decomposition
// of Hangul syllables into jamo, the jamo tables and the sound-change rule
// tables. Everything is read from the language Configuration.

#include <map>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/common/language_info.h"
#include "text_analyzer/ko_KR/hangul_syllable.h"
#include "text_analyzer/ko_KR/korean_jamo_tables.h"
#include "text_analyzer/ko_KR/korean_rule_tables.h"

namespace plloquen2 {

// How one vowel splits when it is stretched: the syllable's last phoneme
// becomes first, the stretched part begins with second.
class StretchRule {
 public:
  class Result {
   public:
    Result() = default;
    Result(std::string firstPart, std::string secondPart)
        : first(std::move(firstPart)), second(std::move(secondPart)) {}
    virtual ~Result() = default;
    std::string first;
    std::string second;
  };

  virtual ~StretchRule() = default;

  // The rule of the vowel, or a result of two empty texts.
  const Result& Find(const std::string& vowel) const;
  // False when the vowel has a rule already.
  bool Add(const std::string& vowel, const Result& result);
  void Clear() { rules_.clear(); }
  const std::map<std::string, Result>& GetRules() const { return rules_; }

 private:
  std::map<std::string, Result> rules_;
  Result empty_;
};

class VowelInfo {
 public:
  virtual ~VowelInfo() = default;

  // "VOWELS", "VOWEL_CHARS" and "VOWEL_STRETCH_RULES"; false for a
  // malformed stretch rule or a vowel given two rules (the rules before it
  // stay).
  bool Load(const Configuration& configuration);
  void Clear();

  bool IsVowel(const std::string& name) const;
  const std::vector<std::string>& GetVowels() const { return vowels_; }
  const std::vector<std::string>& GetVowelCharacters() const { return vowelCharacters_; }
  const StretchRule& GetStretchRule() const { return stretchRule_; }

 private:
  std::vector<std::string> vowels_;
  std::vector<std::string> vowelCharacters_;
  StretchRule stretchRule_;
};

class KoreanInfo : public ILanguageInfo {
 public:
  static constexpr int kLanguage = 5;

  KoreanInfo() = default;
  KoreanInfo(const KoreanInfo&) = delete;
  KoreanInfo& operator=(const KoreanInfo&) = delete;

  // Clears, then reads the vowels (false ends the load), the jamo tables
  // (never fail) and the rule tables (false for a malformed one).
  bool Load(const Configuration& configuration);
  void Clear();

  bool IsVowel(const std::string& name) const { return vowels_.IsVowel(name); }

  // Decomposes a text of Hangul syllables, compatibility jamo and white
  // space into records appended to syllables. False, with nothing appended,
  // for any other character.
  bool AppendSyllables(const std::string& text, HangulSyllableList& syllables) const;

  const VowelInfo& GetVowelInfo() const { return vowels_; }
  const KoreanJamoTables& GetJamoTables() const { return jamoTables_; }
  const KoreanRuleTables& GetRuleTables() const { return ruleTables_; }

  int GetLanguage() const override { return kLanguage; }
  std::string GetText() const override { return {}; }
  bool GetFlag() const override { return false; }
  bool SplitAtVowel(std::vector<std::string>& phonemes, uint64_t value, std::vector<std::string>& tail,
                    uint64_t& valueOut) const override;
  double CountCharacters(const std::string& text) const override;
  bool ClassifyPhoneme(const std::string& name, int value, IPhonemeClassReceiver& receiver) const override;

 private:
  VowelInfo vowels_;
  KoreanJamoTables jamoTables_;
  KoreanRuleTables ruleTables_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
