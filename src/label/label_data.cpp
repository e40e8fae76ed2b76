#include "label/label_data.h"

#include <stdexcept>

#include "foundation/task/parallel_ranges.h"
#include "label/label_writer.h"

namespace plloquen2 {

namespace {

// Text words a thread counts the units of at least, and makes the units of
// when a layout lets them be made side by side.
constexpr size_t kWordsPerThread = 256;

// Whether a text word is a label word: not a mark word, with a syllable.
bool IsLabelWord(const StructuredText::Word& word) { return !word.IsMark() && word.GetSyllableCount() > 0; }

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

// What a range of text words adds, or (as offsets) what the ranges before it
// added: label words, their syllables and phonemes, and the phrases they
// start.
struct BaseLabelData::RangeCounts {
  size_t labelWords = 0;
  size_t syllables = 0;
  size_t phonemes = 0;
  size_t acousticPhrases = 0;
  size_t linguisticPhrases = 0;
};

namespace {

// Which phrases a label word starts, from the phrases of the label word
// before it: an acoustic phrase where the text's acoustic phrase changes
// (or at the first label word), a linguistic phrase there too (in the
// labels, linguistic phrases lie inside acoustic ones) and where the text's
// linguistic phrase changes. The same phrases AddWord starts.
class PhraseStarts {
 public:
  // Starts after the label words before text word first.
  PhraseStarts(const StructuredText& text, const std::vector<size_t>& acousticOfWord,
               const std::vector<size_t>& linguisticOfWord, size_t first)
      : acousticOfWord_(acousticOfWord), linguisticOfWord_(linguisticOfWord) {
    for (size_t i = first; i-- > 0;) {
      if (!IsLabelWord(text.GetWord(i))) continue;
      Step(i);
      break;
    }
  }
  // Moves on to label word i.
  void Step(size_t i) {
    acoustic_ = !any_ || acousticOfWord_[i] != lastAcoustic_;
    linguistic_ = acoustic_ || linguisticOfWord_[i] != lastLinguistic_;
    any_ = true;
    lastAcoustic_ = acousticOfWord_[i];
    lastLinguistic_ = linguisticOfWord_[i];
  }
  bool StartsAcoustic() const { return acoustic_; }
  bool StartsLinguistic() const { return linguistic_; }

 private:
  const std::vector<size_t>& acousticOfWord_;
  const std::vector<size_t>& linguisticOfWord_;
  bool any_ = false;
  size_t lastAcoustic_ = 0;
  size_t lastLinguistic_ = 0;
  bool acoustic_ = false;
  bool linguistic_ = false;
};

}  // namespace

BaseLabelData::RangeCounts BaseLabelData::CountRange(const StructuredText& text, const WordPhrases& phrases,
                                                     size_t first, size_t end) {
  RangeCounts counts;
  PhraseStarts starts(text, phrases.acousticOfWord, phrases.linguisticOfWord, first);
  for (size_t i = first; i < end; ++i) {
    const StructuredText::Word& word = text.GetWord(i);
    if (!IsLabelWord(word)) continue;
    starts.Step(i);
    ++counts.labelWords;
    counts.acousticPhrases += starts.StartsAcoustic() ? 1 : 0;
    counts.linguisticPhrases += starts.StartsLinguistic() ? 1 : 0;
    counts.syllables += word.GetSyllableCount();
    for (const StructuredText::Syllable& syllable : word.GetSyllables()) counts.phonemes += syllable.GetPhonemeCount();
  }
  return counts;
}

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

void BaseLabelData::BuildUnitsSideBySide(const StructuredText& text, const WordPhrases& phrases,
                                         const std::vector<RangeCounts>& counted,
                                         const std::vector<ISyllableMaker*>& makers) {
  // Each range's units go where the ranges before it leave off.
  std::vector<RangeCounts> offsets(counted.size());
  RangeCounts total;
  for (size_t r = 0; r < counted.size(); ++r) {
    offsets[r] = total;
    total.labelWords += counted[r].labelWords;
    total.syllables += counted[r].syllables;
    total.phonemes += counted[r].phonemes;
    total.acousticPhrases += counted[r].acousticPhrases;
    total.linguisticPhrases += counted[r].linguisticPhrases;
  }
  words_.resize(total.labelWords);
  acousticPhrases_.resize(total.acousticPhrases);
  linguisticPhrases_.resize(total.linguisticPhrases);
  wordOfSyllable_.resize(total.syllables);
  firstPhonemeOfSyllable_.resize(total.syllables);
  syllableView_.assign(total.syllables, nullptr);
  // The words, the phrases they start and their syllables, each range of
  // text words on a thread of its own with its own maker (every syllable
  // made has its text syllable's phonemes).
  RunParallelRanges(text.GetWordCount(), makers.size(), [&](size_t range, size_t first, size_t end) {
    ISyllableMaker& maker = *makers[range];
    RangeCounts at = offsets[range];
    PhraseStarts starts(text, phrases.acousticOfWord, phrases.linguisticOfWord, first);
    for (size_t i = first; i < end; ++i) {
      const StructuredText::Word& word = text.GetWord(i);
      if (!IsLabelWord(word)) continue;
      starts.Step(i);
      if (starts.StartsAcoustic()) {
        LabelPhraseUnit& phrase = acousticPhrases_[at.acousticPhrases++];
        phrase.source = &text.GetAcousticPhrase(phrases.acousticOfWord[i]);
        phrase.firstWord = at.labelWords;
        phrase.firstSyllable = at.syllables;
        phrase.firstPhoneme = at.phonemes;
        phrase.firstLinguisticPhrase = at.linguisticPhrases;
      }
      if (starts.StartsLinguistic()) {
        LabelPhraseUnit& phrase = linguisticPhrases_[at.linguisticPhrases++];
        phrase.source = &text.GetLinguisticPhrase(phrases.linguisticOfWord[i]);
        phrase.firstWord = at.labelWords;
        phrase.firstSyllable = at.syllables;
        phrase.firstPhoneme = at.phonemes;
        phrase.acousticPhrase = at.acousticPhrases - 1;
      }
      LabelWordUnit& unit = words_[at.labelWords];
      unit.source = &word;
      unit.firstSyllable = at.syllables;
      unit.firstPhoneme = at.phonemes;
      unit.acousticPhrase = at.acousticPhrases - 1;
      unit.linguisticPhrase = at.linguisticPhrases - 1;
      for (const StructuredText::Syllable& syllable : word.GetSyllables()) {
        wordOfSyllable_[at.syllables] = at.labelWords;
        firstPhonemeOfSyllable_[at.syllables] = at.phonemes;
        LabelSyllable* made = maker.Make(syllable);
        made->AnalyzeBasic();
        syllableView_[at.syllables] = made;
        ++at.syllables;
        at.phonemes += syllable.GetPhonemeCount();
      }
      unit.syllableCount = at.syllables - unit.firstSyllable;
      unit.phonemeCount = at.phonemes - unit.firstPhoneme;
      ++at.labelWords;
    }
  });
  // A phrase holds the units from its first ones up to the next phrase's
  // first ones (or the ends), as AddWord counts them.
  auto hold = [](LabelPhraseUnit& phrase, const LabelPhraseUnit* next, const RangeCounts& ends) {
    phrase.wordCount = (next != nullptr ? next->firstWord : ends.labelWords) - phrase.firstWord;
    phrase.syllableCount = (next != nullptr ? next->firstSyllable : ends.syllables) - phrase.firstSyllable;
    phrase.phonemeCount = (next != nullptr ? next->firstPhoneme : ends.phonemes) - phrase.firstPhoneme;
  };
  for (size_t a = 0; a < acousticPhrases_.size(); ++a) {
    const LabelPhraseUnit* next = a + 1 < acousticPhrases_.size() ? &acousticPhrases_[a + 1] : nullptr;
    hold(acousticPhrases_[a], next, total);
    acousticPhrases_[a].linguisticPhraseCount =
        (next != nullptr ? next->firstLinguisticPhrase : total.linguisticPhrases) - acousticPhrases_[a].firstLinguisticPhrase;
  }
  for (size_t l = 0; l < linguisticPhrases_.size(); ++l) {
    hold(linguisticPhrases_[l], l + 1 < linguisticPhrases_.size() ? &linguisticPhrases_[l + 1] : nullptr, total);
  }
}

void BaseLabelData::Analyze(const StructuredText& text) {
  AnalyzeUnits(text);
  AnalyzeLayout();
}

void BaseLabelData::AnalyzeUnits(const StructuredText& text) {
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
  // The text's words are counted in ranges side by side (a long text's
  // words lie apart in memory); a layout that lets its syllables be made
  // side by side has its units built in the same ranges.
  const size_t ranges = CountParallelRanges(wordCount, kWordsPerThread, kLabelAnalysisMaxRanges);
  const std::vector<ISyllableMaker*> makers = ranges > 1 ? GetSyllableMakers(ranges) : std::vector<ISyllableMaker*>();
  std::vector<RangeCounts> counted(ranges);
  RunParallelRanges(wordCount, ranges, [&](size_t range, size_t first, size_t end) {
    counted[range] = CountRange(text, phrases, first, end);
  });
  if (makers.size() == ranges && ranges > 1) {
    BuildUnitsSideBySide(text, phrases, counted, makers);
  } else {
    // The lists are sized once: a syllable per syllable of the label words,
    // as many phonemes as they have (a layout may make fewer).
    size_t syllableTotal = 0;
    size_t textPhonemes = 0;
    for (const RangeCounts& counts : counted) {
      syllableTotal += counts.syllables;
      textPhonemes += counts.phonemes;
    }
    syllableView_.reserve(syllableTotal);
    wordOfSyllable_.reserve(syllableTotal);
    firstPhonemeOfSyllable_.reserve(syllableTotal);
    words_.reserve(wordCount);
    // A linguistic phrase across an acoustic-phrase boundary is cut in two.
    acousticPhrases_.reserve(text.GetAcousticPhrases().size());
    linguisticPhrases_.reserve(text.GetLinguisticPhrases().size() + text.GetAcousticPhrases().size());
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
}

}  // namespace plloquen2
