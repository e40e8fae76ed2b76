/*
 * Turns the words of a sentence into syllables of phonemes. Analyze gives each word a Hangul
 * reading, a direct phoneme string or both, and strings the readings into one list of syllable
 * records. The sound-change rules rewrite that list in place, run by run, and each word then
 * builds its syllables from its own index range. Direct strings come last and replace the derived
 * syllables. Dictionary lookups try the user dictionary first, so its entry hides the system one.
 */
#include "text_analyzer/ko_KR/korean_pronunciation_analyzer.h"

#include <vector>

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {
namespace {

constexpr const char* kPronunciation = "pronunciation";
// Keeps the pronunciation that came with an explicit word, since Analyze writes the derived one
// over the "pronunciation" attribute.
constexpr const char* kPresetPronunciation = "_preset_pronunciation";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool HasVowel(const StructuredTextSyllable& syllable) {
  for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) {
    if (phoneme.GetType() == "v") return true;
  }
  return false;
}

// A "-" from the initial or final phoneme table counts as no sound, so it adds no phoneme.
bool IsUsablePhoneme(const std::string& text) { return !text.empty() && text != "-"; }

}  // namespace

bool IsHangulText(const std::string& text) {
  const Utf8CharRange range;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = range.GetCharSize(lead);
    if (length == 1) {
      if (!IsBlank(text[i])) return false;
      ++i;
      continue;
    }
    // Hangul syllables and compatibility jamo all take three bytes in UTF-8, so another length, or
    // a character cut short by the end of the text, is not Hangul.
    if (length != 3 || i + 3 > text.size()) return false;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
    // Joins the 4, 6 and 6 payload bits: 가 is EA B0 80, which gives 0xA000 + 0x0C00 + 0 = 0xAC00,
    // the first Hangul syllable.
    const uint32_t value =
        (static_cast<uint32_t>(lead & 0x0F) << 12) | (static_cast<uint32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
    if (!((value >= 0xAC00 && value <= 0xD7A3) || (value >= kFirstJamo && value <= kLastJamo))) return false;
    i += 3;
  }
  return true;
}

// The separators depend on flags and not on the text so far, so a syllable without phonemes keeps
// its place: (k,a), (), (n,a) gives "k,a||n,a".
void SetPronunciationFromSyllables(StructuredTextWord& word) {
  std::string text;
  bool firstSyllable = true;
  for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
    if (!firstSyllable) text += '|';
    firstSyllable = false;
    bool firstPhoneme = true;
    for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) {
      if (!firstPhoneme) text += ',';
      firstPhoneme = false;
      text += phoneme.GetName();
    }
  }
  word.SetAttribute(kPronunciation, text);
}

KoreanPronunciationAnalyzer::KoreanPronunciationAnalyzer(const WordDictionary& systemDictionary,
                                                         const WordDictionary& userDictionary,
                                                         const IStringIdMapper& vocabulary)
    : systemDictionary_(systemDictionary), userDictionary_(userDictionary), vocabulary_(vocabulary) {}

bool KoreanPronunciationAnalyzer::LookUpById(uint64_t id, std::string& hangul, std::string& direct) const {
  hangul.clear();
  direct.clear();
  // Id 0 means the text has no vocabulary entry.
  if (id == 0) return false;
  for (const WordDictionary* dictionary : {&userDictionary_, &systemDictionary_}) {
    const WordDictionary::CandidateList candidates = dictionary->GetCandidateList(id);
    if (candidates.GetCount() == 0) continue;
    // Only the first candidate counts. An empty value passes as Hangul, so the lookup then
    // succeeds with both outputs empty.
    const std::string value = candidates.GetCandidate(0).GetValue();
    (IsHangulText(value) ? hangul : direct) = value;
    return true;
  }
  return false;
}

// An empty text or one without an id returns false with the outputs untouched, whereas LookUpById
// clears them first.
bool KoreanPronunciationAnalyzer::LookUpByText(const std::string& text, std::string& hangul,
                                               std::string& direct) const {
  if (text.empty()) return false;
  uint64_t id = vocabulary_.GetId(text);
  if (id == 0) {
    std::string lowered = text;
    bool changed = false;
    for (char& c : lowered) {
      // Bytes of multi-byte UTF-8 characters lie outside A to Z, so lowering cannot damage them.
      // The exact spelling was tried before, so an entry with capitals wins over the lowered one.
      if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
        changed = true;
      }
    }
    if (changed) id = vocabulary_.GetId(lowered);
  }
  if (id == 0) return false;
  return LookUpById(id, hangul, direct);
}

// Tries the whole word in the dictionaries, then its tokens, then its own text if that is Hangul.
// Only a whole-word hit can fill direct.
std::string KoreanPronunciationAnalyzer::GetWordReading(const StructuredTextWord& word, std::string& direct) const {
  direct.clear();
  if (word.IsMark()) return {};
  std::string hangul;
  std::string found;
  if (LookUpById(word.GetId(), hangul, found) || LookUpByText(word.GetText(), hangul, found)) {
    if (!hangul.empty()) return hangul;
    direct = found;
    return {};
  }
  // The token readings are joined without a separator. A token found in a dictionary adds its
  // Hangul value, one not found adds its own text if that is Hangul, and other tokens add nothing.
  if (!word.GetTokens().empty()) {
    std::string reading;
    for (const StructuredTextWord::Token& token : word.GetTokens()) {
      if (LookUpById(token.id, hangul, found) || LookUpByText(token.text, hangul, found)) {
        reading += hangul;
      } else if (!token.text.empty() && IsHangulText(token.text)) {
        reading += token.text;
      }
    }
    return reading;
  }
  return IsHangulText(word.GetText()) ? word.GetText() : std::string();
}

bool KoreanPronunciationAnalyzer::Analyze(StructuredText& text) const {
  const KoreanJamoTables& tables = info_.GetJamoTables();
  if (!tables.HasInitialPhonemes() || info_.GetRuleTables().GetNasalization().empty()) return false;

  const size_t wordCount = text.GetWordCount();
  for (size_t i = 0; i < wordCount; ++i) {
    StructuredTextWord& word = text.GetWord(i);
    if (!word.IsExplicit()) continue;
    const std::string pronunciation = word.GetAttribute(kPronunciation);
    if (!pronunciation.empty()) word.SetAttribute(kPresetPronunciation, pronunciation);
  }

  std::vector<std::string> directs(wordCount);
  std::vector<std::string> readings(wordCount);
  for (size_t i = 0; i < wordCount; ++i) {
    StructuredTextWord& word = text.GetWord(i);
    word.ClearSyllables();
    if (word.IsMark()) continue;
    const std::string preset = word.GetAttribute(kPresetPronunciation);
    std::string direct;
    // A preset given as phonemes still gets a Hangul reading: its records let the neighbouring
    // words undergo their sound changes, and its derived pronunciation is there if the preset does
    // not parse. A Hangul preset goes through the rules like any other reading.
    if (!preset.empty() && !IsHangulText(preset)) {
      directs[i] = preset;
      readings[i] = GetWordReading(word, direct);
    } else if (!preset.empty()) {
      readings[i] = preset;
    } else {
      readings[i] = GetWordReading(word, direct);
      if (readings[i].empty() && !direct.empty()) directs[i] = direct;
    }
  }

  HangulSyllableList records;
  std::vector<size_t> recordWord;
  std::vector<size_t> rangeBegin(wordCount);
  std::vector<size_t> rangeEnd(wordCount);
  // Words adding 2, 0 and 1 records get the ranges [0,2), [2,2) and [2,3), and recordWord becomes
  // 0, 0, 2, because resize fills only the new entries. The rules never add or remove records, so
  // the ranges still hold after them.
  for (size_t i = 0; i < wordCount; ++i) {
    rangeBegin[i] = records.size();
    if (!readings[i].empty()) info_.AppendSyllables(readings[i], records);
    rangeEnd[i] = records.size();
    recordWord.resize(records.size(), i);
  }

  // A run ends between two records of different words when an acoustic
  // phrase ends at or after the first word, or when punctuation or a space
  // stands between them: the sound changes of the standard pronunciation
  // work inside a spaced word, and a final does not move into the next word
  // across a space (파일을 열 is read 파이를 열, not 파이르 렬).
  const auto cuts = [&](size_t t, size_t u) {
    // A phrase end on u falls after the pair and cannot part it, so u is left out. Marks have no
    // records, so t is never one and only the words after it are tested.
    for (size_t w = t; w < u; ++w) {
      const StructuredTextWord& word = text.GetWord(w);
      if (word.GetOwner()->IsEndOfAcousticPhrase(word)) return true;
      if (w > t && word.IsMark()) return true;
    }
    return false;
  };
  size_t runBegin = 0;
  // With records of words 0, 0, 1, 2 and a cut between words 1 and 2, the rules run over [0,3) and
  // then [3,4). The last record closes the final run.
  for (size_t r = 0; r + 1 <= records.size(); ++r) {
    const bool last = r + 1 == records.size();
    if (last || (recordWord[r] != recordWord[r + 1] && cuts(recordWord[r], recordWord[r + 1]))) {
      info_.GetRuleTables().ApplyRules(records, runBegin, r + 1, kRulePasses);
      runBegin = r + 1;
    }
  }

  // Syllables are built only after all runs are done, because the first syllable of the next word
  // can still change the last final of this one.
  for (size_t i = 0; i < wordCount; ++i) {
    StructuredTextWord& word = text.GetWord(i);
    if (word.IsMark()) continue;
    for (size_t r = rangeBegin[i]; r < rangeEnd[i]; ++r) BuildSyllable(records[r], word);
    MergeVowellessSyllables(word);
    if (word.GetSyllableCount() > 0) SetPronunciationFromSyllables(word);
  }

  for (size_t i = 0; i < wordCount; ++i) {
    if (directs[i].empty()) continue;
    StructuredTextWord& word = text.GetWord(i);
    word.ClearSyllables();
    // A failed parse can leave the syllables read before the bad one, so they are cleared and the
    // attribute is parsed instead, where the loop above has stored the derived pronunciation if
    // there was one.
    if (!ParsePronunciation(directs[i], word)) {
      word.ClearSyllables();
      ParsePronunciation(word.GetAttribute(kPronunciation), word);
    }
    if (word.GetSyllableCount() > 0) SetPronunciationFromSyllables(word);
  }
  return true;
}

// HasVowel, and through it the merging of syllables, relies on the type "v" set here.
StructuredTextPhoneme KoreanPronunciationAnalyzer::MakePhoneme(const std::string& name) const {
  return StructuredTextPhoneme(name, info_.IsVowel(name) ? "v" : "c");
}

void KoreanPronunciationAnalyzer::BuildSyllable(const HangulSyllable& record, StructuredTextWord& word) const {
  const KoreanJamoTables& tables = info_.GetJamoTables();
  StructuredTextSyllable syllable;
  std::string phoneme;
  // The lookup takes the medial too, so the same initial can give different phonemes before
  // different vowels.
  if (record.initial != 0 && tables.GetInitialPhoneme(record.initial, record.medial, phoneme) &&
      IsUsablePhoneme(phoneme)) {
    syllable.PushBackPhoneme(MakePhoneme(phoneme));
  }
  phoneme.clear();
  if (record.medial != 0 && tables.GetMedialPhoneme(record.medial, phoneme)) {
    syllable.PushBackPhoneme(MakePhoneme(phoneme));
  }
  phoneme.clear();
  JamoCode final = 0;
  // Two finals can still stand here, since the last syllable of a run has no boundary after it and
  // the rules do not reduce its cluster. Only the component said alone gets a phoneme.
  if (record.finals.size() == 1) {
    final = record.finals[0];
  } else if (record.finals.size() == 2) {
    tables.GetKeptComponent(record.cluster, final);
  }
  if (final != 0 && tables.GetFinalPhoneme(final, phoneme) && IsUsablePhoneme(phoneme)) {
    syllable.PushBackPhoneme(MakePhoneme(phoneme));
  }
  word.PushBackSyllable(syllable);
}

// Consonant-only syllables before the last vowel go to the front of the next syllable with a
// vowel, those after it to the end of the last one: (s), (k,a), (t) becomes (s,k,a,t). Phoneme
// order never changes.
void KoreanPronunciationAnalyzer::MergeVowellessSyllables(StructuredTextWord& word) {
  StructuredTextWord::SyllableList& syllables = word.GetSyllables();
  if (syllables.size() < 2) return;
  size_t lastVowel = syllables.size();
  for (size_t i = 0; i < syllables.size(); ++i) {
    if (HasVowel(syllables[i])) lastVowel = i;
  }
  bool allVowels = true;
  for (const StructuredTextSyllable& syllable : syllables) allVowels = allVowels && HasVowel(syllable);
  if (allVowels) return;
  StructuredTextWord::SyllableList merged;
  // The list size serves as "no vowel found"; everything then becomes one syllable.
  if (lastVowel == syllables.size()) {
    StructuredTextSyllable one;
    for (const StructuredTextSyllable& syllable : syllables) {
      for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) one.PushBackPhoneme(phoneme);
    }
    merged.push_back(std::move(one));
  } else {
    std::vector<StructuredTextPhoneme> held;
    for (size_t i = 0; i < syllables.size(); ++i) {
      const StructuredTextSyllable& syllable = syllables[i];
      if (HasVowel(syllable)) {
        StructuredTextSyllable next;
        for (const StructuredTextPhoneme& phoneme : held) next.PushBackPhoneme(phoneme);
        held.clear();
        for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) next.PushBackPhoneme(phoneme);
        merged.push_back(std::move(next));
      } else if (i < lastVowel) {
        held.insert(held.end(), syllable.GetPhonemes().begin(), syllable.GetPhonemes().end());
      } else {
        // The syllable at lastVowel has already been pushed, so merged is not empty here.
        for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) merged.back().PushBackPhoneme(phoneme);
      }
    }
  }
  syllables = std::move(merged);
}

// Appends to the word, so the caller clears its syllables first. On false, the syllables before
// the bad one stay on the word.
bool KoreanPronunciationAnalyzer::ParsePronunciation(const std::string& pronunciation, StructuredTextWord& word) const {
  const StringTokenizer syllables(pronunciation, "|");
  for (const std::string& syllableText : syllables.GetTokens()) {
    StructuredTextSyllable syllable;
    const StringTokenizer phonemes(syllableText, ",");
    for (std::string name : phonemes.GetTokens()) {
      Trim(name);
      if (name.empty()) return false;
      syllable.PushBackPhoneme(MakePhoneme(name));
    }
    word.PushBackSyllable(syllable);
  }
  return true;
}

}  // namespace plloquen2
