#include "label/hts_japanese_label_data.h"

#include "label/label_unit_text.h"
#include "label/label_writer.h"
#include "label/loquen_label_structure.h"

namespace plloquen2 {

using label_unit_text::AttributeOrXx;
using label_unit_text::Flag;
using label_unit_text::Number;
using label_unit_text::Signed;
using S = LoquenLabelStructure;

HtsJapaneseLabelData::HtsJapaneseLabelData() {
  silence_ = std::make_unique<LabelPhoneme>(silenceSource_);
  pause_ = std::make_unique<LabelPhoneme>(pauseSource_);
}

LabelPhoneme* HtsJapaneseLabelData::CreatePhoneme(const StructuredText::Phoneme& phoneme) {
  return AddPhoneme(std::make_unique<LabelPhoneme>(phoneme));
}

void HtsJapaneseLabelData::WriteUnits(ILabelWriter& writer, const LabelPosition& position) const {
  const S::Entry& entry = position.structure->GetEntry(position.entry);
  const bool inPhrase = entry.kind == S::EntryKind::kPhoneme;
  const auto& words = GetWords();
  const auto& accentPhrases = GetLinguisticPhrases();
  const auto& breathGroups = GetAcousticPhrases();
  const LabelUtteranceUnit& utterance = GetUtterances()[entry.utterance];

  // A: the mora in its accent phrase.
  if (inPhrase) {
    const size_t s = entry.current[S::kSyllable];
    const LabelPhraseUnit& phrase = accentPhrases[entry.current[S::kLinguisticPhrase]];
    writer.Set('a', 1, Signed(GetPositionFromNucleus(s)));
    writer.Set('a', 2, Number(s - phrase.firstSyllable + 1));
    writer.Set('a', 3, Number(phrase.firstSyllable + phrase.syllableCount - s));
  }

  // B, C, D: the words before, at and after the entry: part of speech,
  // conjugation type and conjugation form. As in open_jtalk's labels, a
  // word whose pronunciation begins with the long-vowel mark belongs to the
  // word before it: it shows that word's codes, and the words around it are
  // those around the pair.
  const auto startsLong = [&words](size_t w) {
    return words[w].source->GetAttribute("pronunciation").rfind("ー", 0) == 0;
  };
  const auto owner = [&](size_t w) {
    if (w == S::kNone) return w;
    while (w > 0 && startsLong(w)) --w;
    return w;
  };
  size_t wordUnits[3] = {owner(entry.previous[S::kWord]), owner(entry.current[S::kWord]), entry.next[S::kWord]};
  if (entry.current[S::kWord] != S::kNone) {
    const size_t first = wordUnits[1];
    if (first != entry.current[S::kWord]) wordUnits[0] = first > 0 ? owner(first - 1) : S::kNone;
    size_t last = entry.current[S::kWord];
    while (last + 1 < words.size() && startsLong(last + 1)) ++last;
    if (last != entry.current[S::kWord]) wordUnits[2] = last + 1 < words.size() ? last + 1 : S::kNone;
  } else {
    if (wordUnits[2] != S::kNone && startsLong(wordUnits[2])) wordUnits[2] = owner(wordUnits[2]);
    // open_jtalk's silences and pauses name the words around them only in
    // an utterance of two words or more.
    size_t groups = 0;
    // (Counting stops at two: a long utterance has a pause every few words.)
    for (size_t w = utterance.firstWord;
         groups < 2 && w < utterance.firstWord + utterance.wordCount && w < words.size(); ++w) {
      groups += words[w].syllableCount > 0 && !startsLong(w);
    }
    if (groups < 2) wordUnits[0] = wordUnits[2] = S::kNone;
  }
  const char wordCategories[3] = {'b', 'c', 'd'};
  for (int r = 0; r < 3; ++r) {
    if (wordUnits[r] == S::kNone) continue;
    const StructuredText::Word& word = *words[wordUnits[r]].source;
    writer.Set(wordCategories[r], 1, AttributeOrXx(word, "_word_class"));
    writer.Set(wordCategories[r], 2, AttributeOrXx(word, "_lang_dependent_attr1"));
    writer.Set(wordCategories[r], 3, AttributeOrXx(word, "_lang_dependent_attr2"));
  }

  // E, F, G: the accent phrases before, at and after the entry.
  const size_t phraseUnits[3] = {entry.previous[S::kLinguisticPhrase], entry.current[S::kLinguisticPhrase],
                                 entry.next[S::kLinguisticPhrase]};
  const char phraseCategories[3] = {'e', 'f', 'g'};
  for (int r = 0; r < 3; ++r) {
    const size_t l = phraseUnits[r];
    if (l == S::kNone) continue;
    const char c = phraseCategories[r];
    const LabelPhraseUnit& phrase = accentPhrases[l];
    writer.Set(c, 1, Number(phrase.syllableCount));
    // As in the public HTS Japanese labels, a flat phrase (accent type 0)
    // is written with its mora count.
    const int accent = GetAccentType(l);
    writer.Set(c, 2, Number(accent == 0 ? phrase.syllableCount : static_cast<size_t>(accent)));
    writer.Set(c, 3, Flag(*phrase.source, "is_question"));
    if (r != 1 && inPhrase) {
      // 1 when no pause lies between this accent phrase and the current one
      const bool sameGroup = phrase.acousticPhrase == accentPhrases[entry.current[S::kLinguisticPhrase]].acousticPhrase;
      writer.Set(c, 5, sameGroup ? "1" : "0");
    }
  }
  if (inPhrase) {
    const size_t l = entry.current[S::kLinguisticPhrase];
    const LabelPhraseUnit& phrase = accentPhrases[l];
    const LabelPhraseUnit& group = breathGroups[phrase.acousticPhrase];
    const size_t moraInGroup = phrase.firstSyllable - group.firstSyllable + 1;
    writer.Set('f', 5, Number(l - group.firstLinguisticPhrase + 1));
    writer.Set('f', 6, Number(group.firstLinguisticPhrase + group.linguisticPhraseCount - l));
    writer.Set('f', 7, Number(moraInGroup));
    writer.Set('f', 8, Number(group.syllableCount - moraInGroup + 1));
  }

  // H, I, J: the breath groups before, at and after the entry.
  const size_t groupUnits[3] = {entry.previous[S::kAcousticPhrase], entry.current[S::kAcousticPhrase],
                                entry.next[S::kAcousticPhrase]};
  const char groupCategories[3] = {'h', 'i', 'j'};
  for (int r = 0; r < 3; ++r) {
    const size_t a = groupUnits[r];
    if (a == S::kNone) continue;
    writer.Set(groupCategories[r], 1, Number(breathGroups[a].linguisticPhraseCount));
    writer.Set(groupCategories[r], 2, Number(breathGroups[a].syllableCount));
  }
  if (inPhrase) {
    const size_t a = entry.current[S::kAcousticPhrase];
    const LabelPhraseUnit& group = breathGroups[a];
    const size_t firstPhrase = group.firstLinguisticPhrase - utterance.firstLinguisticPhrase + 1;
    const size_t firstMora = group.firstSyllable - utterance.firstSyllable + 1;
    writer.Set('i', 3, Number(a - utterance.firstAcousticPhrase + 1));
    writer.Set('i', 4, Number(utterance.firstAcousticPhrase + utterance.acousticPhraseCount - a));
    writer.Set('i', 5, Number(firstPhrase));
    writer.Set('i', 6, Number(utterance.linguisticPhraseCount - firstPhrase + 1));
    writer.Set('i', 7, Number(firstMora));
    writer.Set('i', 8, Number(utterance.syllableCount - firstMora + 1));
  }

  // K: the utterance.
  writer.Set('k', 1, Number(utterance.acousticPhraseCount));
  writer.Set('k', 2, Number(utterance.linguisticPhraseCount));
  writer.Set('k', 3, Number(utterance.syllableCount));
}

}  // namespace plloquen2
