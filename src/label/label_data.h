#pragma once

// Label data: the units of an analysed text that full-context labels are
// made of (paragraph, utterance, acoustic and linguistic phrases, words,
// syllables, phonemes), built from a StructuredText, with the passes that
// fill what each label layout needs.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/structured_text/structured_text.h"

namespace plloquen2 {

class ILabelWriter;
class LoquenLabelStructure;

// The ranges a long text's label analysis (its units, the layout's pass over
// them and the structure of its entries) is split into at most: as many as
// a long label's fields are written in, one a core on a machine that has
// them free. A range no worker takes in time is taken by the caller, so a
// busy machine costs no more than fewer ranges would.
inline constexpr size_t kLabelAnalysisMaxRanges = 12;

// Where in a label structure a phoneme is written from: the structure and
// the index of a phoneme entry of it.
struct LabelPosition {
  const LoquenLabelStructure* structure;
  size_t entry;
};

// One phoneme of the label data: it points at the name and the type of a
// StructuredText phoneme (or of a built-in "sil" or "pau").
class LabelPhoneme {
 public:
  explicit LabelPhoneme(const StructuredText::Phoneme& source) : source_(&source) {}
  virtual ~LabelPhoneme() = default;

  const std::string& GetName() const { return source_->GetName(); }
  const std::string& GetType() const { return source_->GetType(); }

  // Writes the fields of this phoneme as seen from the entry relativePosition
  // places away (-2 .. +2): the basic fields, then the language-dependent ones.
  void Write(ILabelWriter& writer, int relativePosition, const LabelPosition& position) const;

 protected:
  virtual void WriteBasic(ILabelWriter& writer, int relativePosition, const LabelPosition& position) const;
  virtual void WriteLanguageDependent(ILabelWriter& writer, int relativePosition, const LabelPosition& position) const;

 private:
  const StructuredText::Phoneme* source_;
};

// One syllable of the label data: its phonemes, its vowel and the consonants
// before and after the vowel ("xx" = none).
class LabelSyllable {
 public:
  LabelSyllable(const StructuredText::Syllable& source, std::string vowel = "xx", std::string preceding = "xx",
                std::string following = "xx");
  virtual ~LabelSyllable() = default;

  const StructuredText::Syllable& GetSource() const { return *source_; }
  const std::vector<const LabelPhoneme*>& GetPhonemes() const { return phonemes_; }
  const std::string& GetVowel() const { return vowel_; }
  const std::string& GetPrecedingConsonant() const { return preceding_; }
  const std::string& GetFollowingConsonant() const { return following_; }

  // std::invalid_argument for a null phoneme.
  virtual void AddPhoneme(const LabelPhoneme* phoneme);
  // Makes room for this many phonemes, added without growing the lists.
  virtual void ReservePhonemes(size_t count) { phonemes_.reserve(count); }
  // Finds the vowel (the first phoneme of type "v") and the consonants next
  // to it (type "c") among the phonemes.
  virtual void AnalyzeBasic();

 protected:
  std::vector<const LabelPhoneme*> phonemes_;
  std::string vowel_;
  std::string preceding_;
  std::string following_;

 private:
  const StructuredText::Syllable* source_;
};

// A word, phrase or utterance of the label data: a range of units of the
// level below and, for words and phrases, the StructuredText object.
struct LabelWordUnit {
  const StructuredText::Word* source = nullptr;
  size_t firstSyllable = 0;
  size_t syllableCount = 0;
  size_t firstPhoneme = 0;  // phonemes count in text order over all label syllables
  size_t phonemeCount = 0;
  size_t linguisticPhrase = 0;
  size_t acousticPhrase = 0;
};

struct LabelPhraseUnit {
  const StructuredText::Phrase* source = nullptr;
  size_t firstWord = 0;
  size_t wordCount = 0;
  size_t firstSyllable = 0;
  size_t syllableCount = 0;
  size_t firstPhoneme = 0;
  size_t phonemeCount = 0;
  size_t acousticPhrase = 0;  // for a linguistic phrase: the acoustic phrase of its first word
  // For an acoustic phrase: the linguistic phrases whose first word lies in it.
  size_t firstLinguisticPhrase = 0;
  size_t linguisticPhraseCount = 0;
};

struct LabelUtteranceUnit {
  size_t firstAcousticPhrase = 0;
  size_t acousticPhraseCount = 0;
  size_t firstLinguisticPhrase = 0;
  size_t linguisticPhraseCount = 0;
  size_t firstWord = 0;
  size_t wordCount = 0;
  size_t firstSyllable = 0;
  size_t syllableCount = 0;
  size_t firstPhoneme = 0;
  size_t phonemeCount = 0;
};

class ILabelData {
 public:
  using Phoneme = LabelPhoneme;
  using Syllable = LabelSyllable;

  virtual ~ILabelData() = default;
  // Builds the units from the text (after Clear) and runs the analysis passes.
  virtual void Analyze(const StructuredText& text) = 0;
  // The phoneme written at the edges of an utterance.
  virtual const LabelPhoneme& GetSilencePhoneme() const = 0;
};

// The units every layout shares. Label words are the words that are not mark
// words and have at least one phoneme; phrases without label words are left
// out. A text is one paragraph of one utterance.
class BaseLabelData : public ILabelData {
 public:
  BaseLabelData();
  ~BaseLabelData() override;
  BaseLabelData(const BaseLabelData&) = delete;
  BaseLabelData& operator=(const BaseLabelData&) = delete;

  // AnalyzeUnits, then AnalyzeLayout.
  void Analyze(const StructuredText& text) override;
  // Analyze in its two steps: the units every layout shares, then the
  // layout's own pass over them, which reads the text once more (its
  // attributes) and keeps what the layout's fields take of it. The units
  // are complete after the first step and the second changes none of what
  // a label structure reads of them, so a long text's structure may be laid
  // out beside the second.
  void AnalyzeUnits(const StructuredText& text);
  void AnalyzeLayout() { AnalyzeLanguageDependent(); }
  virtual void Clear();

  const LabelPhoneme& GetSilencePhoneme() const override { return *silence_; }
  // The phoneme written between acoustic phrases.
  virtual const LabelPhoneme& GetPausePhoneme() const { return *pause_; }

  const std::vector<LabelSyllable*>& GetSyllables() const { return syllableView_; }
  size_t GetWordOfSyllable(size_t syllable) const { return wordOfSyllable_.at(syllable); }
  size_t GetFirstPhonemeOfSyllable(size_t syllable) const { return firstPhonemeOfSyllable_.at(syllable); }
  const std::vector<LabelWordUnit>& GetWords() const { return words_; }
  const std::vector<LabelPhraseUnit>& GetLinguisticPhrases() const { return linguisticPhrases_; }
  const std::vector<LabelPhraseUnit>& GetAcousticPhrases() const { return acousticPhrases_; }
  const std::vector<LabelUtteranceUnit>& GetUtterances() const { return utterances_; }

  // Writes the fields of the units around a phoneme entry (syllables, words,
  // phrases, utterance, paragraph); the phonemes write their own fields.
  virtual void WriteUnits(ILabelWriter& writer, const LabelPosition& position) const = 0;

 protected:
  // Makes the label syllable of a StructuredText syllable, with its phonemes
  // (through CreatePhoneme), and appends them to the owned lists.
  virtual LabelSyllable* CreateSyllable(const StructuredText::Syllable& syllable);

  // Makes label syllables on one thread while makers of other ranges of the
  // same data make theirs; the units stay owned by the data.
  class ISyllableMaker {
   public:
    virtual ~ISyllableMaker() = default;
    virtual LabelSyllable* Make(const StructuredText::Syllable& syllable) = 0;
  };
  // A layout whose every label syllable has exactly the phonemes of its text
  // syllable, and whose syllables can be made on several threads at once,
  // gives a maker per range: a long text's syllables are then made in
  // ranges of words side by side, range r through the r-th maker. Empty
  // (the default): every syllable is made through CreateSyllable in order.
  virtual std::vector<ISyllableMaker*> GetSyllableMakers(size_t ranges);
  virtual LabelPhoneme* CreatePhoneme(const StructuredText::Phoneme& phoneme);
  // The language-dependent pass, run after the basic passes of every level.
  virtual void AnalyzeLanguageDependent() {}

  LabelSyllable* AddSyllable(std::unique_ptr<LabelSyllable> syllable);
  LabelPhoneme* AddPhoneme(std::unique_ptr<LabelPhoneme> phoneme);

  const StructuredText::Phoneme silenceSource_{"sil", "s"};
  const StructuredText::Phoneme pauseSource_{"pau", "p"};
  std::unique_ptr<LabelPhoneme> silence_;
  std::unique_ptr<LabelPhoneme> pause_;

 private:
  std::vector<std::unique_ptr<LabelSyllable>> syllables_;
  std::vector<std::unique_ptr<LabelPhoneme>> phonemes_;
  std::vector<LabelSyllable*> syllableView_;  // label syllables in text order
  std::vector<size_t> wordOfSyllable_;
  std::vector<size_t> firstPhonemeOfSyllable_;
  std::vector<LabelWordUnit> words_;
  std::vector<LabelPhraseUnit> linguisticPhrases_;
  std::vector<LabelPhraseUnit> acousticPhrases_;
  std::vector<LabelUtteranceUnit> utterances_;

  // The two ways of building the syllable, word and phrase units of the
  // label words: each syllable made (through CreateSyllable) as its word is
  // reached, or every unit made in ranges of text words side by side, each
  // range's where the counts of the ranges before it put them. Both give
  // the same units.
  struct WordPhrases;
  struct RangeCounts;
  // What the text words first..end-1 add to the units.
  static RangeCounts CountRange(const StructuredText& text, const WordPhrases& phrases, size_t first, size_t end);
  void BuildUnitsInOrder(const StructuredText& text, WordPhrases& phrases);
  // The ranges are those of an even split of the text words, one per maker,
  // with what each adds.
  void BuildUnitsSideBySide(const StructuredText& text, const WordPhrases& phrases,
                            const std::vector<RangeCounts>& counted, const std::vector<ISyllableMaker*>& makers);
  // Walks the label words of the text: each syllable's place is recorded
  // and placeSyllable gives its phoneme count, then the word is added.
  void AddWords(const StructuredText& text, WordPhrases& phrases,
                const std::function<size_t(const StructuredText::Syllable&)>& placeSyllable);
  // Appends the word of text word i (its syllables and phonemes counted
  // already), with the phrases it starts, and counts it in the phrases that
  // hold it.
  void AddWord(const StructuredText& text, size_t i, LabelWordUnit unit, WordPhrases& phrases);
};

}  // namespace plloquen2
