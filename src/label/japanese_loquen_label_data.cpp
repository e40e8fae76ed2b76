#include "label/japanese_loquen_label_data.h"

#include <charconv>
#include <stdexcept>

#include "label/label_unit_text.h"
#include "label/label_writer.h"
#include "label/loquen_label_structure.h"

namespace plloquen2 {

using label_unit_text::AttributeOrXx;
using label_unit_text::Flag;
using label_unit_text::Number;
using label_unit_text::Signed;
using S = LoquenLabelStructure;

namespace {

// An unsigned decimal text, or -1.
int ParseAccent(const std::string& text) {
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

void JapaneseLoquenLabelData::Syllable::AddPhoneme(const LabelPhoneme* phoneme) {
  LabelSyllable::AddPhoneme(phoneme);
  ownPhonemes_.push_back(phoneme);
}

JapaneseLoquenLabelData::JapaneseLoquenLabelData() {
  silence_ = std::make_unique<Phoneme>(silenceSource_);
  pause_ = std::make_unique<Phoneme>(pauseSource_);
}

LabelSyllable* JapaneseLoquenLabelData::CreateSyllable(const StructuredText::Syllable& syllable) {
  LabelSyllable* made = AddSyllable(std::make_unique<Syllable>(syllable));
  for (const StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) made->AddPhoneme(CreatePhoneme(phoneme));
  return made;
}

LabelPhoneme* JapaneseLoquenLabelData::CreatePhoneme(const StructuredText::Phoneme& phoneme) {
  return AddPhoneme(std::make_unique<Phoneme>(phoneme));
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
  for (const LabelWordUnit& word : words) {
    const std::string highLow = word.source->GetAttribute("hl");
    for (size_t k = 0; k < word.syllableCount; ++k) {
      auto* syllable = dynamic_cast<Syllable*>(syllables[word.firstSyllable + k]);
      if (syllable == nullptr) continue;
      const char c = k < highLow.size() ? highLow[k] : 'u';
      syllable->SetHighLowType(c == 'h' ? "h" : c == 'l' ? "l" : "u");
    }
  }
  accentTypes_.clear();
  // The words' high/low marks are what the accent estimation decided and
  // what the accent editor changes, so they come first; the phrase's accent
  // attribute serves where the marks are not all decided.
  for (const LabelPhraseUnit& phrase : GetLinguisticPhrases()) {
    // Each word's marks are cut or padded with "u" to its morae, so a word
    // without marks leaves the phrase undecided instead of shifting the fall.
    std::string highLow;
    for (size_t w = phrase.firstWord; w < phrase.firstWord + phrase.wordCount; ++w) {
      std::string marks = words[w].source->GetAttribute("hl");
      marks.resize(words[w].syllableCount, 'u');
      highLow += marks;
    }
    int accent = NucleusOfHighLow(highLow);
    if (accent < 0) accent = ParseAccent(phrase.source->GetAttribute("_lang_dependent_attr1"));
    if (accent < 0 || static_cast<size_t>(accent) > phrase.syllableCount) accent = 0;
    accentTypes_.push_back(accent);
  }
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
  writer.Set('p', base + 1, Number(entry.phonemeInSyllable + 1));
  writer.Set('p', base + 2, Number(count - entry.phonemeInSyllable));
  if (relativePosition == -1) return;
  const size_t ordinal = data.GetFirstPhonemeOfSyllable(s) + entry.phonemeInSyllable;
  auto span = [&](size_t first, size_t size, int field) {
    writer.Set('p', field, Number(ordinal - first + 1));
    writer.Set('p', field + 1, Number(first + size - ordinal));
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

  // Syllables: SYP 1..13, SYC 14..26, SYN 27..39.
  const size_t syllableUnits[3] = {entry.previous[S::kSyllable], entry.current[S::kSyllable], entry.next[S::kSyllable]};
  for (int r = 0; r < 3; ++r) {
    const size_t s = syllableUnits[r];
    if (s == S::kNone) continue;
    const int b = 13 * r;
    const Syllable& syllable = GetJapaneseSyllable(s);
    const LabelWordUnit& word = words[GetWordOfSyllable(s)];
    const LabelPhraseUnit& phrase = linguistic[word.linguisticPhrase];
    const LabelPhraseUnit& breath = acoustic[word.acousticPhrase];
    writer.Set('s', b + 1, syllable.GetVowel());
    writer.Set('s', b + 2, syllable.GetPrecedingConsonant());
    writer.Set('s', b + 3, syllable.GetFollowingConsonant());
    writer.Set('s', b + 4, Number(syllable.GetPhonemes().size()));
    writer.Set('s', b + 5, syllable.GetHighLowType());
    writer.Set('s', b + 6, Number(s - word.firstSyllable + 1));
    writer.Set('s', b + 7, Number(word.firstSyllable + word.syllableCount - s));
    writer.Set('s', b + 8, Number(s - phrase.firstSyllable + 1));
    writer.Set('s', b + 9, Number(phrase.firstSyllable + phrase.syllableCount - s));
    writer.Set('s', b + 10, Signed(GetPositionFromNucleus(s)));
    writer.Set('s', b + 11, Number(s - breath.firstSyllable + 1));
    writer.Set('s', b + 12, Number(breath.firstSyllable + breath.syllableCount - s));
    writer.Set('s', b + 13, s == word.firstSyllable ? "1" : "0");
  }

  // Words: WDP 1..10, WDC 11..22, WDN 23..32.
  const size_t wordUnits[3] = {entry.previous[S::kWord], entry.current[S::kWord], entry.next[S::kWord]};
  const int wordBase[3] = {0, 10, 22};
  for (int r = 0; r < 3; ++r) {
    const size_t w = wordUnits[r];
    if (w == S::kNone) continue;
    const int b = wordBase[r];
    const LabelWordUnit& word = words[w];
    const LabelPhraseUnit& phrase = linguistic[word.linguisticPhrase];
    const LabelPhraseUnit& breath = acoustic[word.acousticPhrase];
    writer.Set('w', b + 1, AttributeOrXx(*word.source, "_word_class"));
    writer.Set('w', b + 2, AttributeOrXx(*word.source, "_lang_dependent_attr1"));
    writer.Set('w', b + 3, AttributeOrXx(*word.source, "_lang_dependent_attr2"));
    writer.Set('w', b + 4, AttributeOrXx(*word.source, "_lang_dependent_attr4"));
    writer.Set('w', b + 5, Number(word.syllableCount));
    writer.Set('w', b + 6, Number(word.phonemeCount));
    writer.Set('w', b + 7, Number(w - phrase.firstWord + 1));
    writer.Set('w', b + 8, Number(phrase.firstWord + phrase.wordCount - w));
    writer.Set('w', b + 9, Number(w - breath.firstWord + 1));
    writer.Set('w', b + 10, Number(breath.firstWord + breath.wordCount - w));
    if (r == 1) {
      writer.Set('w', 21, Number(w - utterance.firstWord + 1));
      writer.Set('w', 22, Number(utterance.firstWord + utterance.wordCount - w));
    }
  }

  // Accent phrases: LPP 1..5, LPC 6..12, LPN 13..17.
  const size_t phraseUnits[3] = {entry.previous[S::kLinguisticPhrase], entry.current[S::kLinguisticPhrase],
                                 entry.next[S::kLinguisticPhrase]};
  const int phraseBase[3] = {0, 5, 12};
  for (int r = 0; r < 3; ++r) {
    const size_t l = phraseUnits[r];
    if (l == S::kNone) continue;
    const int b = phraseBase[r];
    const LabelPhraseUnit& phrase = linguistic[l];
    writer.Set('l', b + 1, Number(phrase.syllableCount));
    writer.Set('l', b + 2, Number(static_cast<size_t>(accentTypes_[l])));
    writer.Set('l', b + 3, Number(phrase.wordCount));
    writer.Set('l', b + 4, Flag(*phrase.source, "is_question"));
    writer.Set('l', b + 5, Flag(*phrase.source, "is_exclamation"));
    if (r == 1) {
      const LabelPhraseUnit& breath = acoustic[phrase.acousticPhrase];
      writer.Set('l', 11, Number(l - breath.firstLinguisticPhrase + 1));
      writer.Set('l', 12, Number(breath.firstLinguisticPhrase + breath.linguisticPhraseCount - l));
    }
  }

  // Acoustic phrases: APP 1..4, APC 5..10, APN 11..14.
  const size_t breathUnits[3] = {entry.previous[S::kAcousticPhrase], entry.current[S::kAcousticPhrase],
                                 entry.next[S::kAcousticPhrase]};
  const int breathBase[3] = {0, 4, 10};
  for (int r = 0; r < 3; ++r) {
    const size_t a = breathUnits[r];
    if (a == S::kNone) continue;
    const int b = breathBase[r];
    const LabelPhraseUnit& breath = acoustic[a];
    writer.Set('a', b + 1, Number(breath.linguisticPhraseCount));
    writer.Set('a', b + 2, Number(breath.syllableCount));
    writer.Set('a', b + 3, Number(breath.wordCount));
    writer.Set('a', b + 4, Number(breath.phonemeCount));
    if (r == 1) {
      writer.Set('a', 9, Number(a - utterance.firstAcousticPhrase + 1));
      writer.Set('a', 10, Number(utterance.firstAcousticPhrase + utterance.acousticPhraseCount - a));
    }
  }

  // Utterance: UTC 6..14 (one utterance per paragraph: no UTP, UTN).
  writer.Set('u', 6, Number(utterance.acousticPhraseCount));
  writer.Set('u', 7, Number(utterance.linguisticPhraseCount));
  writer.Set('u', 8, Number(utterance.syllableCount));
  writer.Set('u', 9, Number(utterance.wordCount));
  writer.Set('u', 10, Number(utterance.phonemeCount));
  writer.Set('u', 11, Number(entry.utterance + 1));
  writer.Set('u', 12, Number(utterances.size() - entry.utterance));
  const LabelPhraseUnit& last = linguistic[utterance.firstLinguisticPhrase + utterance.linguisticPhraseCount - 1];
  writer.Set('u', 13, Flag(*last.source, "is_question"));
  writer.Set('u', 14, Flag(*last.source, "is_exclamation"));

  // Paragraph.
  writer.Set('r', 1, Number(utterances.size()));
  writer.Set('r', 2, Number(acoustic.size()));
  writer.Set('r', 3, Number(linguistic.size()));
  writer.Set('r', 4, Number(words.size()));
  writer.Set('r', 5, Number(GetSyllables().size()));
}

}  // namespace plloquen2
