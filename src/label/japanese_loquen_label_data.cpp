#include "label/japanese_loquen_label_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <stdexcept>
#include <typeinfo>

#include "foundation/task/parallel_ranges.h"
#include "label/label_unit_text.h"
#include "label/label_writer.h"
#include "label/loquen_label_structure.h"

namespace plloquen2 {

using label_unit_text::FindAttributes;
using label_unit_text::IsOne;
using label_unit_text::TextOrXx;
using label_unit_text::Signed;
using S = LoquenLabelStructure;

namespace {

// The attributes the label takes of a word and of an accent phrase, in byte
// order, so that each unit's are found in one pass over its attributes.
constexpr std::array<std::string_view, 5> kWordAttributes = {"_lang_dependent_attr1", "_lang_dependent_attr2",
                                                             "_lang_dependent_attr4", "_word_class", "hl"};
enum WordAttribute { kWordAttribute1, kWordAttribute2, kWordAttribute4, kWordClass, kHighLow };
constexpr std::array<std::string_view, 3> kPhraseAttributes = {"_lang_dependent_attr1", "is_exclamation",
                                                               "is_question"};
enum PhraseAttribute { kPhraseAccent, kIsExclamation, kIsQuestion };
static_assert(std::is_sorted(kWordAttributes.begin(), kWordAttributes.end()) &&
              std::is_sorted(kPhraseAttributes.begin(), kPhraseAttributes.end()));

// Phrases a thread works out at least, with their words.
constexpr size_t kUnitsPerThread = 256;

// An unsigned decimal text, or -1.
int ParseAccent(std::string_view text) {
  if (text.empty()) return -1;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return -1;
  return value;
}

// The nucleus of a high/low text: the largest k with an "h" at k - 1 and an
// "l" at k, 0 without a fall; -1 when a character after the first is
// neither "h" nor "l".
int NucleusOfHighLow(const std::string& highLow) {
  if (highLow.empty()) return -1;
  int nucleus = 0;
  for (size_t k = 1; k < highLow.size(); ++k) {
    if (highLow[k] != 'h' && highLow[k] != 'l') return -1;
    if (highLow[k - 1] == 'h' && highLow[k] == 'l') nucleus = static_cast<int>(k);
  }
  return nucleus;
}

}  // namespace

JapaneseLoquenLabelData::JapaneseLoquenLabelData() {
  silence_ = std::make_unique<Phoneme>(silenceSource_);
  pause_ = std::make_unique<Phoneme>(pauseSource_);
  pools_.push_back(std::make_unique<UnitPools>());
}

LabelSyllable* JapaneseLoquenLabelData::UnitPools::Make(const StructuredText::Syllable& syllable) {
  LabelSyllable* made = &MakeSyllable(syllable);
  made->ReservePhonemes(syllable.GetPhonemeCount());
  for (const StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) made->AddPhoneme(&phonemes_.Make(phoneme));
  return made;
}

void JapaneseLoquenLabelData::UnitPools::Clear() {
  syllables_.Clear();
  phonemes_.Clear();
}

void JapaneseLoquenLabelData::Clear() {
  BaseLabelData::Clear();
  for (const std::unique_ptr<UnitPools>& pools : pools_) pools->Clear();
}

// The phonemes through CreatePhoneme, which a derived layout may make of a
// kind of its own.
LabelSyllable* JapaneseLoquenLabelData::CreateSyllable(const StructuredText::Syllable& syllable) {
  LabelSyllable* made = &pools_.front()->MakeSyllable(syllable);
  made->ReservePhonemes(syllable.GetPhonemeCount());
  for (const StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) made->AddPhoneme(CreatePhoneme(phoneme));
  return made;
}

LabelPhoneme* JapaneseLoquenLabelData::CreatePhoneme(const StructuredText::Phoneme& phoneme) {
  return &pools_.front()->MakePhoneme(phoneme);
}

std::vector<BaseLabelData::ISyllableMaker*> JapaneseLoquenLabelData::GetSyllableMakers(size_t ranges) {
  // A derived layout may make other syllables or phonemes (one per mora, of
  // another kind) through its own CreateSyllable or CreatePhoneme.
  if (typeid(*this) != typeid(JapaneseLoquenLabelData)) return {};
  while (pools_.size() < ranges) pools_.push_back(std::make_unique<UnitPools>());
  std::vector<ISyllableMaker*> makers(ranges);
  for (size_t r = 0; r < ranges; ++r) makers[r] = pools_[r].get();
  return makers;
}

const JapaneseLoquenLabelData::Syllable& JapaneseLoquenLabelData::GetJapaneseSyllable(size_t syllable) const {
  const auto* japanese = dynamic_cast<const Syllable*>(GetSyllables().at(syllable));
  if (japanese == nullptr) {
    throw std::logic_error("JapaneseLoquenLabelData::GetJapaneseSyllable() Syllable is not a Japanese syllable.");
  }
  return *japanese;
}

void JapaneseLoquenLabelData::AnalyzeLanguageDependent() {
  const auto& words = GetWords();
  const auto& syllables = GetSyllables();
  const auto& phrases = GetLinguisticPhrases();
  std::vector<StructuredTextAttributeValue> highLows(words.size());
  wordTexts_.assign(words.size(), {});
  accentTypes_.assign(phrases.size(), 0);
  phraseFlags_.assign(phrases.size(), {});
  // Each word is worked out from its own units and each phrase from its own
  // words, and the phrases hold the words one after the other: a long
  // text's are worked out in ranges of phrases side by side, each range's
  // words first and then its phrases, in one pass.
  const size_t ranges = CountParallelRanges(phrases.size(), kUnitsPerThread, kLabelAnalysisMaxRanges);
  std::vector<char> rangeTextsFit(ranges, 1);
  const auto fits = [](const std::string& text) { return text.size() <= FixedLengthStringList::kMaxFieldLength; };
  RunParallelRanges(phrases.size(), ranges, [&](size_t range, size_t first, size_t end) {
    const size_t firstWord = first == 0 ? 0 : phrases[first].firstWord;
    const size_t endWord = end >= phrases.size() ? words.size() : phrases[end].firstWord;
    bool textsFit = true;
    for (size_t w = firstWord; w < endWord; ++w) {
      const LabelWordUnit& word = words[w];
      const auto found = FindAttributes(*word.source, kWordAttributes);
      highLows[w] = found[kHighLow];
      const std::string_view highLow = highLows[w] != nullptr ? *highLows[w] : std::string_view();
      for (size_t k = 0; k < word.syllableCount; ++k) {
        auto* syllable = dynamic_cast<Syllable*>(syllables[word.firstSyllable + k]);
        if (syllable == nullptr) continue;
        const char c = k < highLow.size() ? highLow[k] : 'u';
        syllable->SetHighLowType(c == 'h' ? "h" : c == 'l' ? "l" : "u");
      }
      wordTexts_[w] = {TextOrXx(found[kWordClass]), TextOrXx(found[kWordAttribute1]), TextOrXx(found[kWordAttribute2]),
                       TextOrXx(found[kWordAttribute4])};
      for (const std::string& text : wordTexts_[w]) textsFit = textsFit && fits(text);
      for (size_t k = 0; k < word.syllableCount; ++k) {
        for (const LabelPhoneme* phoneme : syllables[word.firstSyllable + k]->GetPhonemes()) {
          textsFit = textsFit && fits(phoneme->GetName()) && fits(phoneme->GetType());
        }
      }
    }
    rangeTextsFit[range] = textsFit ? 1 : 0;
    for (size_t l = first; l < end; ++l) {
      const LabelPhraseUnit& phrase = phrases[l];
      // The words' high/low marks are what the accent estimation decided and
      // what the accent editor changes, so they come first; the phrase's
      // accent attribute serves where the marks are not all decided. Each
      // word's marks are cut or padded with "u" to its morae, so a word
      // without marks leaves the phrase undecided instead of shifting the
      // fall.
      std::string highLow;
      highLow.reserve(phrase.syllableCount);
      for (size_t w = phrase.firstWord; w < phrase.firstWord + phrase.wordCount; ++w) {
        const std::string_view marks = highLows[w] != nullptr ? *highLows[w] : std::string_view();
        const size_t morae = words[w].syllableCount;
        highLow.append(marks.substr(0, morae));
        if (marks.size() < morae) highLow.append(morae - marks.size(), 'u');
      }
      const auto found = FindAttributes(*phrase.source, kPhraseAttributes);
      int accent = NucleusOfHighLow(highLow);
      if (accent < 0) accent = ParseAccent(*found[kPhraseAccent]);
      if (accent < 0 || static_cast<size_t>(accent) > phrase.syllableCount) accent = 0;
      accentTypes_[l] = accent;
      phraseFlags_[l] = {IsOne(found[kIsQuestion]), IsOne(found[kIsExclamation])};
    }
  });
  textsFit_ = true;
  for (char fit : rangeTextsFit) textsFit_ = textsFit_ && fit != 0;
}

long long JapaneseLoquenLabelData::GetPositionFromNucleus(size_t syllable) const {
  const size_t word = GetWordOfSyllable(syllable);
  const LabelPhraseUnit& phrase = GetLinguisticPhrases()[GetWords()[word].linguisticPhrase];
  const long long position = static_cast<long long>(syllable - phrase.firstSyllable + 1);
  const int accent = accentTypes_[GetWords()[word].linguisticPhrase];
  return position - (accent == 0 ? static_cast<long long>(phrase.syllableCount) : accent);
}

// p6..p8 (PP1..PP3): type and position in its syllable of the phoneme before;
// p9..p17 (PC1..PC9): type of the current phoneme and its positions in the
// syllable, word, accent phrase and acoustic phrase; p18 (PC10): type of the
// phoneme after.
void JapaneseLoquenLabelData::Phoneme::WriteLanguageDependent(ILabelWriter& writer, int relativePosition,
                                                              const LabelPosition& position) const {
  const S::Entry& entry = position.structure->GetEntry(position.entry);
  const bool inSyllable = entry.kind == S::EntryKind::kPhoneme;
  const std::string& type = GetType();
  if (relativePosition == 1) writer.Set('p', 18, type);
  if (relativePosition != -1 && relativePosition != 0) return;
  const int base = relativePosition == -1 ? 6 : 9;
  writer.Set('p', base, type);
  if (!inSyllable) return;
  const BaseLabelData& data = position.structure->GetData();
  const size_t s = entry.current[S::kSyllable];
  const size_t count = data.GetSyllables()[s]->GetPhonemes().size();
  writer.SetNumber('p', base + 1, entry.phonemeInSyllable + 1);
  writer.SetNumber('p', base + 2, count - entry.phonemeInSyllable);
  if (relativePosition == -1) return;
  const size_t ordinal = data.GetFirstPhonemeOfSyllable(s) + entry.phonemeInSyllable;
  auto span = [&](size_t first, size_t size, int field) {
    writer.SetNumber('p', field, ordinal - first + 1);
    writer.SetNumber('p', field + 1, first + size - ordinal);
  };
  const LabelWordUnit& word = data.GetWords()[entry.current[S::kWord]];
  span(word.firstPhoneme, word.phonemeCount, 12);
  const LabelPhraseUnit& linguistic = data.GetLinguisticPhrases()[entry.current[S::kLinguisticPhrase]];
  span(linguistic.firstPhoneme, linguistic.phonemeCount, 14);
  const LabelPhraseUnit& acoustic = data.GetAcousticPhrases()[entry.current[S::kAcousticPhrase]];
  span(acoustic.firstPhoneme, acoustic.phonemeCount, 16);
}

void JapaneseLoquenLabelData::WriteUnits(ILabelWriter& writer, const LabelPosition& position) const {
  const S::Entry& entry = position.structure->GetEntry(position.entry);
  const auto& words = GetWords();
  const auto& linguistic = GetLinguisticPhrases();
  const auto& acoustic = GetAcousticPhrases();
  const auto& utterances = GetUtterances();
  const LabelUtteranceUnit& utterance = utterances[entry.utterance];
  // A field the writer does not keep is not worked out. Each category's
  // fields are worked out only from the units named in its Carry key, so
  // the writer keeps them from the entry before when that had the same
  // units (the phonemes of a syllable, the syllables of a word, ...).
  const bool keepsAll = writer.KeepsEveryField();
  const auto set = [&writer, keepsAll](char category, int index, const auto& value) {
    if (keepsAll || writer.Keeps(category, index)) writer.Set(category, index, value());
  };
  const auto setNumber = [&writer, keepsAll](char category, int index, const auto& value) {
    if (keepsAll || writer.Keeps(category, index)) writer.SetNumber(category, index, static_cast<uint64_t>(value()));
  };

  // Syllables: SYP 1..13, SYC 14..26, SYN 27..39.
  const size_t syllableUnits[3] = {entry.previous[S::kSyllable], entry.current[S::kSyllable], entry.next[S::kSyllable]};
  const bool syllablesKept = writer.Carry('s', {syllableUnits[0], syllableUnits[1], syllableUnits[2]});
  for (int r = 0; r < 3 && !syllablesKept; ++r) {
    const size_t s = syllableUnits[r];
    if (s == S::kNone) continue;
    const int b = 13 * r;
    const Syllable& syllable = GetJapaneseSyllable(s);
    const LabelWordUnit& word = words[GetWordOfSyllable(s)];
    const LabelPhraseUnit& phrase = linguistic[word.linguisticPhrase];
    const LabelPhraseUnit& breath = acoustic[word.acousticPhrase];
    set('s', b + 1, [&] { return syllable.GetVowel(); });
    set('s', b + 2, [&] { return syllable.GetPrecedingConsonant(); });
    set('s', b + 3, [&] { return syllable.GetFollowingConsonant(); });
    setNumber('s', b + 4, [&] { return syllable.GetPhonemes().size(); });
    set('s', b + 5, [&] { return syllable.GetHighLowType(); });
    setNumber('s', b + 6, [&] { return s - word.firstSyllable + 1; });
    setNumber('s', b + 7, [&] { return word.firstSyllable + word.syllableCount - s; });
    setNumber('s', b + 8, [&] { return s - phrase.firstSyllable + 1; });
    setNumber('s', b + 9, [&] { return phrase.firstSyllable + phrase.syllableCount - s; });
    set('s', b + 10, [&] { return Signed(GetPositionFromNucleus(s)); });
    setNumber('s', b + 11, [&] { return s - breath.firstSyllable + 1; });
    setNumber('s', b + 12, [&] { return breath.firstSyllable + breath.syllableCount - s; });
    set('s', b + 13, [&] { return s == word.firstSyllable ? "1" : "0"; });
  }

  // Words: WDP 1..10, WDC 11..22, WDN 23..32.
  const size_t wordUnits[3] = {entry.previous[S::kWord], entry.current[S::kWord], entry.next[S::kWord]};
  const int wordBase[3] = {0, 10, 22};
  const bool wordsKept = writer.Carry('w', {wordUnits[0], wordUnits[1], wordUnits[2]});
  for (int r = 0; r < 3 && !wordsKept; ++r) {
    const size_t w = wordUnits[r];
    if (w == S::kNone) continue;
    const int b = wordBase[r];
    const LabelWordUnit& word = words[w];
    const LabelPhraseUnit& phrase = linguistic[word.linguisticPhrase];
    const LabelPhraseUnit& breath = acoustic[word.acousticPhrase];
    const std::array<std::string, 4>& texts = wordTexts_[w];
    for (int k = 0; k < 4; ++k) set('w', b + 1 + k, [&]() -> const std::string& { return texts[static_cast<size_t>(k)]; });
    setNumber('w', b + 5, [&] { return word.syllableCount; });
    setNumber('w', b + 6, [&] { return word.phonemeCount; });
    setNumber('w', b + 7, [&] { return w - phrase.firstWord + 1; });
    setNumber('w', b + 8, [&] { return phrase.firstWord + phrase.wordCount - w; });
    setNumber('w', b + 9, [&] { return w - breath.firstWord + 1; });
    setNumber('w', b + 10, [&] { return breath.firstWord + breath.wordCount - w; });
    if (r == 1) {
      setNumber('w', 21, [&] { return w - utterance.firstWord + 1; });
      setNumber('w', 22, [&] { return utterance.firstWord + utterance.wordCount - w; });
    }
  }

  // Accent phrases: LPP 1..5, LPC 6..12, LPN 13..17.
  const size_t phraseUnits[3] = {entry.previous[S::kLinguisticPhrase], entry.current[S::kLinguisticPhrase],
                                 entry.next[S::kLinguisticPhrase]};
  const int phraseBase[3] = {0, 5, 12};
  const bool phrasesKept = writer.Carry('l', {phraseUnits[0], phraseUnits[1], phraseUnits[2]});
  for (int r = 0; r < 3 && !phrasesKept && writer.KeepsCategory('l'); ++r) {
    const size_t l = phraseUnits[r];
    if (l == S::kNone) continue;
    const int b = phraseBase[r];
    const LabelPhraseUnit& phrase = linguistic[l];
    setNumber('l', b + 1, [&] { return phrase.syllableCount; });
    setNumber('l', b + 2, [&] { return static_cast<size_t>(accentTypes_[l]); });
    setNumber('l', b + 3, [&] { return phrase.wordCount; });
    set('l', b + 4, [&] { return phraseFlags_[l][0] ? "1" : "0"; });
    set('l', b + 5, [&] { return phraseFlags_[l][1] ? "1" : "0"; });
    if (r == 1) {
      const LabelPhraseUnit& breath = acoustic[phrase.acousticPhrase];
      setNumber('l', 11, [&] { return l - breath.firstLinguisticPhrase + 1; });
      setNumber('l', 12, [&] { return breath.firstLinguisticPhrase + breath.linguisticPhraseCount - l; });
    }
  }

  // Acoustic phrases: APP 1..4, APC 5..10, APN 11..14.
  const size_t breathUnits[3] = {entry.previous[S::kAcousticPhrase], entry.current[S::kAcousticPhrase],
                                 entry.next[S::kAcousticPhrase]};
  const int breathBase[3] = {0, 4, 10};
  const bool breathsKept = writer.Carry('a', {breathUnits[0], breathUnits[1], breathUnits[2]});
  for (int r = 0; r < 3 && !breathsKept && writer.KeepsCategory('a'); ++r) {
    const size_t a = breathUnits[r];
    if (a == S::kNone) continue;
    const int b = breathBase[r];
    const LabelPhraseUnit& breath = acoustic[a];
    setNumber('a', b + 1, [&] { return breath.linguisticPhraseCount; });
    setNumber('a', b + 2, [&] { return breath.syllableCount; });
    setNumber('a', b + 3, [&] { return breath.wordCount; });
    setNumber('a', b + 4, [&] { return breath.phonemeCount; });
    if (r == 1) {
      setNumber('a', 9, [&] { return a - utterance.firstAcousticPhrase + 1; });
      setNumber('a', 10, [&] { return utterance.firstAcousticPhrase + utterance.acousticPhraseCount - a; });
    }
  }

  // Utterance: UTC 6..14 (one utterance per paragraph: no UTP, UTN).
  if (!writer.Carry('u', {entry.utterance, 0, 0})) {
    setNumber('u', 6, [&] { return utterance.acousticPhraseCount; });
    setNumber('u', 7, [&] { return utterance.linguisticPhraseCount; });
    setNumber('u', 8, [&] { return utterance.syllableCount; });
    setNumber('u', 9, [&] { return utterance.wordCount; });
    setNumber('u', 10, [&] { return utterance.phonemeCount; });
    setNumber('u', 11, [&] { return entry.utterance + 1; });
    setNumber('u', 12, [&] { return utterances.size() - entry.utterance; });
    const std::array<bool, 2>& last =
        phraseFlags_[utterance.firstLinguisticPhrase + utterance.linguisticPhraseCount - 1];
    set('u', 13, [&] { return last[0] ? "1" : "0"; });
    set('u', 14, [&] { return last[1] ? "1" : "0"; });
  }

  // Paragraph: the same for every entry.
  if (writer.Carry('r', {0, 0, 0})) return;
  setNumber('r', 1, [&] { return utterances.size(); });
  setNumber('r', 2, [&] { return acoustic.size(); });
  setNumber('r', 3, [&] { return linguistic.size(); });
  setNumber('r', 4, [&] { return words.size(); });
  setNumber('r', 5, [&] { return GetSyllables().size(); });
}

}  // namespace plloquen2
