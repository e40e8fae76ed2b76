/*
 * Gives each word its syllables and phonemes, working from the last word to the first because the
 * form of a word can depend on whether the next one starts with a vowel sound. The sources are
 * tried in order: the word's own "pronunciation" attribute, the user and system dictionaries for
 * the whole word, then the same dictionaries per token, backed by the unknown-word analyzer.
 * Syllables are appended, so Analyze clears them first. Load must fill the vowel, semivowel and
 * elision lists beforehand, as liaison and phoneme types rest on them.
 */
#include "text_analyzer/fr_FR/french_pronunciation_analyzer.h"

#include <algorithm>
#include <list>
#include <string_view>

#include "foundation/config/flag_text.h"
#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"
#include "text_analyzer/fr_FR/french_pronunciation_text.h"

namespace plloquen2 {
namespace {

constexpr std::string_view kTrailingCharacters = "-'.:_";
constexpr const char* kContinuing = "_continuing_from_prev";
constexpr const char* kLanguageFlag = "_lang_dependent_flag";

bool HasWordCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return kTrailingCharacters.find(c) == std::string_view::npos; });
}

bool ReadList(const Configuration& configuration, const char* key, std::vector<std::string>& list) {
  const StringTokenizer pieces(configuration.Get(key), ",");
  if (pieces.IsEmpty()) return false;
  for (std::string piece : pieces.GetTokens()) {
    Trim(piece);
    list.push_back(std::move(piece));
  }
  return true;
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Null, empty or non-integer values count as 0, so a syllable without the attribute starts with no
// bits set.
uint64_t ReadUnsigned(const StructuredTextAttributeValue& value) {
  if (value == nullptr || value->empty() || !IsInteger(std::string(*value))) return 0;
  return std::stoull(std::string(*value));
}

}  // namespace

// Only the addresses are kept, so all three objects must outlive the analyzer.
FrenchPronunciationAnalyzer::FrenchPronunciationAnalyzer(const WordDictionary& systemDictionary,
                                                         const WordDictionary& userDictionary,
                                                         const FrenchUnknownWordAnalyzer& unknownWords)
    : systemDictionary_(&systemDictionary), userDictionary_(&userDictionary), unknownWords_(&unknownWords) {}

// Appends to the lists without clearing them, so call Clear before loading again. Entries read
// before a failure stay.
bool FrenchPronunciationAnalyzer::Load(const Configuration& configuration) {
  if (!ReadList(configuration, "VOWELS", vowels_)) return false;
  if (!ReadList(configuration, "SEMIVOWELS", semivowels_)) return false;
  const StringTokenizer entries(configuration.Get("ELISIONS"), ",");
  if (entries.IsEmpty()) return false;
  for (const std::string& entry : entries.GetTokens()) {
    const StringTokenizer parts(entry, ":");
    if (parts.GetSize() != 2) return false;
    std::string form = parts.GetToken(0);
    std::string phoneme = parts.GetToken(1);
    Trim(form);
    Trim(phoneme);
    elisions_.emplace_back(std::move(form), std::move(phoneme));
  }
  return true;
}

void FrenchPronunciationAnalyzer::Clear() {
  vowels_.clear();
  semivowels_.clear();
  elisions_.clear();
}

bool FrenchPronunciationAnalyzer::IsVowel(const std::string& name) const { return Contains(vowels_, name); }

bool FrenchPronunciationAnalyzer::Analyze(StructuredText& text, const StringConverter& lower) const {
  const size_t count = text.GetWordCount();
  size_t firstWord = 0;
  while (firstWord < count && text.GetWord(firstWord).IsMark()) ++firstWord;

  bool vowelFollows = false;
  for (size_t i = count; i-- > 0;) {
    StructuredTextWord& word = text.GetWord(i);
    word.ClearSyllables();
    const bool linkable = vowelFollows && !text.IsEndOfAcousticPhrase(word);
    if (word.IsMark()) {
      std::string trimmed = word.GetText();
      Trim(trimmed);
      // A blank mark hands the link on to the word before it; a mark with visible text breaks it.
      vowelFollows = trimmed.empty() ? linkable : false;
      continue;
    }
    bool liaison = linkable;
    // Without a liaison entry for the word or its last token that has a word character, capitals
    // decide: "Paris" differs from "paris" and loses the liaison. The first word is tested without
    // its first character, where a capital may just open the sentence, so there "aris" is tested
    // and the liaison stays.
    if (liaison && !HasLiaison(word.GetId())) {
      const auto& tokens = word.GetTokens();
      bool tokenHasLiaison = false;
      for (size_t t = tokens.size(); t-- > 0;) {
        if (HasWordCharacter(tokens[t].text)) {
          tokenHasLiaison = HasLiaison(tokens[t].id);
          break;
        }
      }
      if (!tokenHasLiaison) {
        std::string tested = word.GetText();
        if (i == firstWord) {
          const size_t length = tested.empty() ? 0 : charRange_.GetCharSize(static_cast<unsigned char>(tested[0]));
          tested = length < tested.size() ? tested.substr(length == 0 ? 1 : length) : std::string();
        }
        if (!tested.empty() && lower.Convert(tested) != tested) liaison = false;
      }
    }
    PronounceWord(word, lower, liaison);
    const StructuredTextPhoneme* first =
        word.GetSyllableCount() > 0 && word.GetSyllables()[0].GetPhonemeCount() > 0
            ? &word.GetSyllables()[0].GetPhonemes()[0]
            : nullptr;
    vowelFollows = first != nullptr && (Contains(vowels_, first->GetName()) || Contains(semivowels_, first->GetName()));
  }

  for (size_t i = 0; i < count; ++i) {
    for (StructuredTextSyllable& syllable : text.GetWord(i).GetSyllables()) {
      const auto continuing = syllable.FindAttribute(kContinuing);
      syllable.SetAttribute(kLanguageFlag, continuing != nullptr ? *continuing : std::string());
    }
  }
  return true;
}

bool FrenchPronunciationAnalyzer::PronounceWord(StructuredTextWord& word, const StringConverter& lower,
                                                bool liaison) const {
  const std::string own = word.GetAttribute("pronunciation");
  if (!own.empty() && ApplyPronunciation(own, word)) return true;

  if (!LookUpDictionaries(word.GetId(), liaison, word)) {
    const auto& tokens = word.GetTokens();
    std::string pending;
    size_t mark = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
      // An elided form adds no syllable itself; its phoneme waits for a later token that does. For
      // "l'ami" with the entry "l:l", pending is "l" and mark is 0; once "ami" has added its
      // syllables, "l" is put in front of syllable 0.
      if (i + 1 < tokens.size() && tokens[i + 1].text == "'") {
        const auto elision = std::find_if(elisions_.begin(), elisions_.end(),
                                          [&](const auto& pair) { return pair.first == tokens[i].text; });
        if (elision != elisions_.end()) {
          pending = elision->second;
          mark = word.GetSyllableCount();
          continue;
        }
      }
      // Only the last token touches the next word, so the earlier ones are read without liaison.
      const bool tokenLiaison = i + 1 == tokens.size() ? liaison : false;
      if (!LookUpDictionaries(tokens[i].id, tokenLiaison, word) && HasWordCharacter(tokens[i].text)) {
        PronounceUnknownWord(tokens[i].text, lower, tokenLiaison, word);
      }
      if (!pending.empty() && word.GetSyllableCount() > mark) {
        word.GetSyllables()[mark].InsertPhoneme(0, StructuredTextPhoneme(pending, "c"));
        pending.clear();
      }
    }
  }

  auto& syllables = word.GetSyllables();
  for (size_t s = 0; s < syllables.size(); ++s) {
    uint64_t value = ReadUnsigned(syllables[s].FindAttribute(kContinuing));
    // Bit 0 is cleared on the first syllable and set on the later ones, and the other bits are
    // kept: a stored 6 stays 6 on the first syllable and becomes 7 on a later one.
    value = s == 0 ? (value & ~uint64_t{1}) : (value | 1);
    syllables[s].SetAttribute(kContinuing, ToString(value));
  }
  return true;
}

bool FrenchPronunciationAnalyzer::LookUpDictionaries(uint64_t id, bool liaison, StructuredTextWord& word) const {
  if (id == 0) return false;
  // The user dictionary goes first but without the fallback: if its candidates fit only the other
  // liaison case, the system dictionary is asked, where the first candidate serves as a last
  // resort.
  if (PronounceFromCandidates(userDictionary_->GetCandidateList(id), liaison, word, false)) return true;
  return PronounceFromCandidates(systemDictionary_->GetCandidateList(id), liaison, word, true);
}

bool FrenchPronunciationAnalyzer::PronounceFromCandidates(const WordDictionary::CandidateList& candidates,
                                                          bool liaison, StructuredTextWord& word,
                                                          bool firstAsFallback) const {
  const uint64_t count = candidates.GetCount();
  if (count == 0) return false;
  std::string neutral;
  bool haveNeutral = false;
  // A candidate whose LIAISON value fits is applied at once; one without a value is kept as
  // neutral, a later one replacing an earlier. With A marked true and B unmarked, liaison picks A
  // and no liaison picks B.
  for (uint64_t i = 0; i < count; ++i) {
    const WordDictionary::Candidate candidate = candidates.GetCandidate(i);
    const std::string value = candidate.GetAttribute("LIAISON");
    if (value.empty()) {
      neutral = candidate.GetValue();
      haveNeutral = true;
    } else if ((liaison && IsTrueString(value)) || (!liaison && IsFalseString(value))) {
      return ApplyPronunciation(candidate.GetValue(), word);
    }
  }
  if (haveNeutral) return ApplyPronunciation(neutral, word);
  if (firstAsFallback) return ApplyPronunciation(candidates.GetCandidate(0).GetValue(), word);
  return false;
}

// Phonemes listed in vowels_ get type "v" and all others "c", semivowels included unless they are
// listed there too.
bool FrenchPronunciationAnalyzer::ApplyPronunciation(const std::string& pronunciation, StructuredTextWord& word) const {
  const bool ok = AppendPronunciationSyllables(pronunciation, word, [this](const std::string& name) {
    return std::string(IsVowel(name) ? "v" : "c");
  });
  if (!ok) return false;
  if (word.FindAttribute("pronunciation") == nullptr) word.SetAttribute("pronunciation", pronunciation);
  return true;
}

bool FrenchPronunciationAnalyzer::PronounceUnknownWord(const std::string& text, const StringConverter& lower,
                                                       bool liaison, StructuredTextWord& word) const {
  if (unknownWords_->Pronounce(text, lower, liaison, word, FrenchUnknownWordAnalyzer::kNarrowBandWidth)) return true;
  struct Piece {
    std::string text;
    bool liaison;
  };
  std::list<Piece> pieces;
  const uint64_t n = GetUtf8CharCount(text, charRange_);
  if (n <= kMaxPieceCharacters) {
    pieces.push_back({text, liaison});
  } else {
    // Makes k pieces of m characters plus the rest. If the limit were 10, 25 characters would give
    // k = 2 and m = 8, so pieces of 8, 8 and 9.
    const uint64_t k = n / kMaxPieceCharacters;
    const uint64_t m = n / (k + 1);
    uint64_t start = 0;
    for (uint64_t i = 0; i < k; ++i) {
      const uint64_t end = GetUtf8ByteIdx(text, m, start, charRange_);
      // Inner pieces are read with liaison, as the word goes on after them; only the last piece
      // takes the caller's value.
      pieces.push_back({text.substr(start, end - start), true});
      start = end;
    }
    pieces.push_back({text.substr(start), liaison});
  }
  // A piece that fails is halved and its first half tried again, down to a single character, whose
  // failure ends the call. Being a list, pieces keeps the iterator valid across the insertion.
  for (auto it = pieces.begin(); it != pieces.end();) {
    if (unknownWords_->Pronounce(it->text, lower, it->liaison, word, kWideBandWidth)) {
      ++it;
      continue;
    }
    const uint64_t characters = GetUtf8CharCount(it->text, charRange_);
    if (characters < 2) return false;
    // The second half must be inserted before the text is cut and liaison is set, because it takes
    // both from the uncut piece. A piece of 5 characters becomes 2 and 3.
    const uint64_t cut = GetUtf8ByteIdx(it->text, characters / 2, 0, charRange_);
    // The first half keeps the liaison marker of a piece that is not last.
    pieces.insert(std::next(it), {it->text.substr(cut), it->liaison});
    it->text.erase(cut);
    it->liaison = true;
  }
  return true;
}

// Lets Analyze keep the liaison of a word with capitals when either dictionary has a candidate
// marked for it.
bool FrenchPronunciationAnalyzer::HasLiaison(uint64_t id) const {
  if (id == 0) return false;
  return HasLiaisonCandidate(userDictionary_->GetCandidateList(id)) ||
         HasLiaisonCandidate(systemDictionary_->GetCandidateList(id));
}

bool FrenchPronunciationAnalyzer::HasLiaisonCandidate(const WordDictionary::CandidateList& candidates) {
  for (uint64_t i = 0; i < candidates.GetCount(); ++i) {
    if (IsTrueString(candidates.GetCandidate(i).GetAttribute("LIAISON"))) return true;
  }
  return false;
}

}  // namespace plloquen2
