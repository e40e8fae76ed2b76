#pragma once

// What the neural accent network needs to know of the system dictionary:
// the chain rule of every word class, looked up by the codes that the
// accent model's labels carry for a word (part of speech, conjugation type
// and form as the label numbers them, dictionary accent, morae, first mora).
// Homographic keys take the rule of most of their entries; a key without
// entries falls back to the same key without its first mora, then to the
// part of speech and conjugation alone.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"

namespace plloquen2::language_data {

// Limits of the key parts; larger accents and mora counts are clipped.
inline constexpr int64_t kKeyAccentLimit = 63;
inline constexpr int64_t kKeyMoraeLimit = 63;
inline constexpr int64_t kKeyAnyMora = 511;

// The key of a word: the part-of-speech, conjugation type and form codes
// (0 for "xx"), the accent and mora count, and the index of the first mora
// (1-based in MoraNames(), 0 for none, kKeyAnyMora for any).
int64_t AccentKey(int64_t pos, int64_t ctype, int64_t cform, int64_t accent, int64_t morae, int64_t mora);

// The mora names of the accent labels ("%a", "k%a", "%N", ...), in the order
// of the settings' MORA2PHONEME_LIST, each name once, with the katakana
// morae that give it.
struct MoraName {
  std::string name;
  std::vector<std::string> katakana;
};
std::vector<MoraName> MoraNames(const Configuration& settings);

// Parts of speech that a chain rule's conditions tell apart, as the NJD
// text of the word before ("名詞", "動詞", ...).
const std::vector<std::string>& PreviousPartsOfSpeech();
// The index in PreviousPartsOfSpeech() of a word before with these label
// codes of part of speech and conjugation type.
size_t PreviousPartOfSpeech(int64_t pos, int64_t ctype);

// The label codes of the settings (NJD_POS_CONVERT_LIST with LABEL_POS_TABLE,
// and the conjugation tables), as numbers with "xx" read as 0.
class LabelCodes {
 public:
  explicit LabelCodes(const Configuration& settings);
  int64_t Pos(const std::string& pos, const std::string& group1, const std::string& group2,
              const std::string& group3) const;
  int64_t Ctype(const std::string& ctype) const;
  int64_t Cform(const std::string& cform) const;

 private:
  struct PosRule {
    std::string pos, group1, group2, group3;
    int64_t code = 0;
  };
  std::vector<PosRule> posRules_;
  std::map<std::string, int64_t> ctypes_, cforms_;
};

// The key a word takes right after a numeral: its full key moved past every
// class code, so that a reading of a numeral's context (the decimal point
// テン after a digit) is told apart from a word of the same classes, accent
// and first mora elsewhere (的 テキ).
inline constexpr int64_t kAfterNumeralOffset = int64_t{2048} * 64 * 64 * 512;
inline int64_t AfterNumeralKey(int64_t fullKey) { return fullKey + kAfterNumeralOffset; }

// The key of a word by its full key and its second mora (index as for the
// first, 0 for a word of one mora), above the after-numeral keys: words of
// the same classes, accent and first mora differ there (イン, イル, イレ).
inline constexpr int64_t kSecondMoraUnit = kAfterNumeralOffset * 2;
inline int64_t SecondMoraKey(int64_t fullKey, int64_t secondMora) {
  return fullKey + (std::min(secondMora, kKeyAnyMora - 1) + 1) * kSecondMoraUnit;
}

// The keys of a word (with its first two morae, with its first mora, with
// any mora, and its part of speech and conjugation alone) from its
// dictionary features.
struct WordKeys {
  int64_t secondMora = 0, full = 0, noMora = 0, classOnly = 0;
};
class AccentKeyMaker {
 public:
  explicit AccentKeyMaker(const Configuration& settings);
  WordKeys Make(const std::string& pos, const std::string& group1, const std::string& group2,
                const std::string& group3, const std::string& ctype, const std::string& cform, int64_t accent,
                int64_t morae, const std::string& pronunciation) const;

 private:
  LabelCodes codes_;
  std::vector<std::pair<std::string, int64_t>> byKatakana_;  // longest first
  std::vector<int64_t> vowelOf_;  // per mora index, the index of its vowel alone (a long vowel "ー" after it)
};

// A word of the corpus as the analysis found it, with its entry's chain rule
// and whether the word before it is a numeral.
struct CorpusWord {
  WordKeys keys;
  std::string rule;
  bool afterNumeral = false;
};

struct ChainRuleTables {
  std::vector<std::string> rules;   // distinct chain-rule texts; rules[0] is "*", no effect

  std::map<int64_t, size_t> keys;   // key -> rule index, only where the fallback would differ
};

// Reads the entries of a MeCab system dictionary (sys.dic bytes) whose
// features carry accent/morae and a chain rule. A key takes the rule that
// its words carry most often in the corpus; a key that the corpus lacks,
// the rule of most of its dictionary entries. Corpus words that follow a
// numeral decide their after-numeral keys (AfterNumeralKey) instead. Keys
// with the second mora come from the corpus alone (words of two morae or
// more), kept where their rule differs from the full key's; after-numeral
// keys are kept unless they and the other levels both answer "*". Throws
// std::invalid_argument for a damaged dictionary.
ChainRuleTables BuildChainRuleTables(const std::string& sysDic, const Configuration& settings,
                                     const std::vector<CorpusWord>& corpus = {});

}  // namespace plloquen2::language_data
