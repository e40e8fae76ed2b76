#include "label/label_data.h"

#include <stdexcept>

#include "foundation/task/parallel_ranges.h"
#include "label/label_writer.h"

namespace plloquen2 {

namespace {

// Label words a thread makes the syllables of at least, when a layout lets
// them be made side by side.
constexpr size_t kWordsPerThread = 256;
// Words a thread counts the units of at least.
constexpr size_t kWordsCountedPerThread = 1024;

}  // namespace

void LabelPhoneme::Write(ILabelWriter& writer, int relativePosition, const LabelPosition& position) const {
  WriteBasic(writer, relativePosition, position);
  WriteLanguageDependent(writer, relativePosition, position);
}

void LabelPhoneme::WriteBasic(ILabelWriter& writer, int relativePosition, const LabelPosition&) const {
  if (!GetName().empty()) writer.Set('p', relativePosition + 3, GetName());
}

void LabelPhoneme::WriteLanguageDependent(ILabelWriter&, int, const LabelPosition&) const {}

LabelSyllable::LabelSyllable(const StructuredText::Syllable& source, std::string vowel, std::string preceding,
                             std::string following)
    : vowel_(std::move(vowel)), preceding_(std::move(preceding)), following_(std::move(following)), source_(&source) {}

void LabelSyllable::AddPhoneme(const LabelPhoneme* phoneme) {
  if (phoneme == nullptr) throw std::invalid_argument("LabelSyllable::AddPhoneme() Pointer of phoneme is nullptr.");
  phonemes_.push_back(phoneme);
}

void LabelSyllable::AnalyzeBasic() {
  vowel_ = preceding_ = following_ = "xx";
  for (size_t i = 0; i < phonemes_.size(); ++i) {
    if (phonemes_[i]->GetType() != "v") continue;
    vowel_ = phonemes_[i]->GetName();
    if (i > 0 && phonemes_[i - 1]->GetType() == "c") preceding_ = phonemes_[i - 1]->GetName();
    if (i + 1 < phonemes_.size() && phonemes_[i + 1]->GetType() == "c") following_ = phonemes_[i + 1]->GetName();
    return;
  }
}

BaseLabelData::BaseLabelData()
    : silence_(std::make_unique<LabelPhoneme>(silenceSource_)), pause_(std::make_unique<LabelPhoneme>(pauseSource_)) {}

BaseLabelData::~BaseLabelData() = default;

void BaseLabelData::Clear() {
  syllableView_.clear();
  wordOfSyllable_.clear();
  firstPhonemeOfSyllable_.clear();
  syllables_.clear();
  phonemes_.clear();
  words_.clear();
  linguisticPhrases_.clear();
  acousticPhrases_.clear();
  utterances_.clear();
}

LabelSyllable* BaseLabelData::AddSyllable(std::unique_ptr<LabelSyllable> syllable) {
  syllables_.push_back(std::move(syllable));
  return syllables_.back().get();
}

LabelPhoneme* BaseLabelData::AddPhoneme(std::unique_ptr<LabelPhoneme> phoneme) {
  phonemes_.push_back(std::move(phoneme));
  return phonemes_.back().get();
}

LabelPhoneme* BaseLabelData::CreatePhoneme(const StructuredText::Phoneme& phoneme) {
  return AddPhoneme(std::make_unique<LabelPhoneme>(phoneme));
}

LabelSyllable* BaseLabelData::CreateSyllable(const StructuredText::Syllable& syllable) {
  LabelSyllable* made = AddSyllable(std::make_unique<LabelSyllable>(syllable));
  made->ReservePhonemes(syllable.GetPhonemeCount());
  for (const StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) made->AddPhoneme(CreatePhoneme(phoneme));
  return made;
}

std::vector<BaseLabelData::ISyllableMaker*> BaseLabelData::GetSyllableMakers(size_t) { return {}; }

// The phrase of each level that holds each text word, and the phrases the
// last label word was in.
struct BaseLabelData::WordPhrases {
  std::vector<size_t> acousticOfWord;
  std::vector<size_t> linguisticOfWord;
  size_t lastAcoustic = LabelWordUnit{}.acousticPhrase;
  size_t lastLinguistic = 0;
};

void BaseLabelData::AddWord(const StructuredText& text, size_t i, LabelWordUnit unit, WordPhrases& phrases) {
  const bool any = !words_.empty();
  const size_t wordIndex = words_.size();
  const size_t acousticOfWord = phrases.acousticOfWord[i];
  const size_t linguisticOfWord = phrases.linguisticOfWord[i];
  if (!any || acousticOfWord != phrases.lastAcoustic) {
    LabelPhraseUnit phrase;
    phrase.source = &text.GetAcousticPhrase(acousticOfWord);
    phrase.firstWord = wordIndex;
    phrase.firstSyllable = unit.firstSyllable;
    phrase.firstPhoneme = unit.firstPhoneme;
    phrase.firstLinguisticPhrase = linguisticPhrases_.size();
    acousticPhrases_.push_back(phrase);
    // A linguistic phrase that goes on across an acoustic-phrase boundary is
    // cut there: in the labels, linguistic phrases lie inside acoustic ones.
    phrases.lastLinguistic = static_cast<size_t>(-1);
    phrases.lastAcoustic = acousticOfWord;
  }
  if (!any || linguisticOfWord != phrases.lastLinguistic) {
    LabelPhraseUnit phrase;
    phrase.source = &text.GetLinguisticPhrase(linguisticOfWord);
    phrase.firstWord = wordIndex;
    phrase.firstSyllable = unit.firstSyllable;
    phrase.firstPhoneme = unit.firstPhoneme;
    phrase.acousticPhrase = acousticPhrases_.size() - 1;
    ++acousticPhrases_.back().linguisticPhraseCount;
    linguisticPhrases_.push_back(phrase);
    phrases.lastLinguistic = linguisticOfWord;
  }
  unit.acousticPhrase = acousticPhrases_.size() - 1;
  unit.linguisticPhrase = linguisticPhrases_.size() - 1;
  for (LabelPhraseUnit* phrase : {&acousticPhrases_.back(), &linguisticPhrases_.back()}) {
    ++phrase->wordCount;
    phrase->syllableCount += unit.syllableCount;
    phrase->phonemeCount += unit.phonemeCount;
  }
  words_.push_back(unit);
}

void BaseLabelData::AddWords(const StructuredText& text, WordPhrases& phrases,
                             const std::function<size_t(const StructuredText::Syllable&)>& placeSyllable) {
  size_t phonemeTotal = 0;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredText::Word& word = text.GetWord(i);
    if (word.IsMark() || word.GetSyllableCount() == 0) continue;
    LabelWordUnit unit;
    unit.source = &word;
    unit.firstSyllable = wordOfSyllable_.size();
    unit.firstPhoneme = phonemeTotal;
    const size_t wordIndex = words_.size();
    for (const StructuredText::Syllable& syllable : word.GetSyllables()) {
      wordOfSyllable_.push_back(wordIndex);
      firstPhonemeOfSyllable_.push_back(phonemeTotal);
      phonemeTotal += placeSyllable(syllable);
    }
    unit.syllableCount = wordOfSyllable_.size() - unit.firstSyllable;
    unit.phonemeCount = phonemeTotal - unit.firstPhoneme;
    AddWord(text, i, unit, phrases);
  }
}

void BaseLabelData::BuildUnitsInOrder(const StructuredText& text, WordPhrases& phrases) {
  AddWords(text, phrases, [&](const StructuredText::Syllable& syllable) {
    LabelSyllable* made = CreateSyllable(syllable);
    made->AnalyzeBasic();
    syllableView_.push_back(made);
    return made->GetPhonemes().size();
  });
}

void BaseLabelData::BuildUnitsSideBySide(const StructuredText& text, WordPhrases& phrases,
                                         const std::vector<ISyllableMaker*>& makers) {
  // The words, phrases and the syllables' places from the text's counts
  // (every syllable made has its text syllable's phonemes)...
  AddWords(text, phrases, [](const StructuredText::Syllable& syllable) { return syllable.GetPhonemeCount(); });
  // ... then the syllables themselves, each range of words on a thread of
  // its own with its own maker.
  syllableView_.assign(wordOfSyllable_.size(), nullptr);
  RunParallelRanges(words_.size(), makers.size(), [&](size_t range, size_t first, size_t end) {
    ISyllableMaker& maker = *makers[range];
    for (size_t w = first; w < end; ++w) {
      const LabelWordUnit& unit = words_[w];
      size_t s = unit.firstSyllable;
      for (const StructuredText::Syllable& syllable : unit.source->GetSyllables()) {
        LabelSyllable* made = maker.Make(syllable);
        made->AnalyzeBasic();
        syllableView_[s++] = made;
      }
    }
  });
}

void BaseLabelData::Analyze(const StructuredText& text) {
  Clear();
  const size_t wordCount = text.GetWordCount();
  WordPhrases phrases;
  phrases.acousticOfWord.assign(wordCount, 0);
  phrases.linguisticOfWord.assign(wordCount, 0);
  auto assign = [wordCount](const StructuredText::DataManager::PhraseList& list, std::vector<size_t>& of) {
    size_t w = 0;
    for (size_t p = 0; p < list.size(); ++p) {
      for (size_t k = 0; k < list[p].GetWordCount() && w < wordCount; ++k) of[w++] = p;
    }
    while (w < wordCount) of[w++] = list.empty() ? 0 : list.size() - 1;
  };
  assign(text.GetAcousticPhrases(), phrases.acousticOfWord);
  assign(text.GetLinguisticPhrases(), phrases.linguisticOfWord);
  // The lists are sized once: a syllable per syllable of the label words,
  // as many phonemes as they have (a layout may make fewer).
  // A long text's words lie apart in memory, so they are counted in ranges
  // side by side.
  struct Counts {
    size_t syllables = 0;
    size_t phonemes = 0;
    size_t labelWords = 0;
  };
  std::vector<Counts> counted(CountParallelRanges(wordCount, kWordsCountedPerThread));
  RunParallelRanges(wordCount, counted.size(), [&](size_t range, size_t first, size_t end) {
    Counts counts;
    for (size_t i = first; i < end; ++i) {
      const StructuredText::Word& word = text.GetWord(i);
      if (word.IsMark()) continue;
      counts.syllables += word.GetSyllableCount();
      counts.labelWords += word.GetSyllableCount() > 0 ? 1 : 0;
      for (const StructuredText::Syllable& syllable : word.GetSyllables()) counts.phonemes += syllable.GetPhonemeCount();
    }
    counted[range] = counts;
  });
  size_t syllableTotal = 0;
  size_t textPhonemes = 0;
  size_t labelWords = 0;
  for (const Counts& counts : counted) {
    syllableTotal += counts.syllables;
    textPhonemes += counts.phonemes;
    labelWords += counts.labelWords;
  }
  syllableView_.reserve(syllableTotal);
  wordOfSyllable_.reserve(syllableTotal);
  firstPhonemeOfSyllable_.reserve(syllableTotal);
  words_.reserve(wordCount);
  // A linguistic phrase across an acoustic-phrase boundary is cut in two.
  acousticPhrases_.reserve(text.GetAcousticPhrases().size());
  linguisticPhrases_.reserve(text.GetLinguisticPhrases().size() + text.GetAcousticPhrases().size());

  const size_t ranges = CountParallelRanges(labelWords, kWordsPerThread);
  const std::vector<ISyllableMaker*> makers = ranges > 1 ? GetSyllableMakers(ranges) : std::vector<ISyllableMaker*>();
  if (makers.size() == ranges && ranges > 1) {
    BuildUnitsSideBySide(text, phrases, makers);
  } else {
    syllables_.reserve(syllableTotal);
    phonemes_.reserve(textPhonemes);
    BuildUnitsInOrder(text, phrases);
  }
  if (!words_.empty()) {
    LabelUtteranceUnit utterance;
    utterance.acousticPhraseCount = acousticPhrases_.size();
    utterance.linguisticPhraseCount = linguisticPhrases_.size();
    utterance.wordCount = words_.size();
    utterance.syllableCount = syllableView_.size();
    utterance.phonemeCount = words_.back().firstPhoneme + words_.back().phonemeCount;
    utterances_.push_back(utterance);
  }
  AnalyzeLanguageDependent();
}

}  // namespace plloquen2
