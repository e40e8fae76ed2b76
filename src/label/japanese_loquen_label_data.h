#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "label/label_data.h"
#include "label/label_unit_pool.h"

namespace plloquen2 {

// Label data of the named Japanese layout (label category 4, written with a
// JapaneseLoquenLabelWriter). Syllables are morae; linguistic phrases are
// accent phrases. docs/formats.md ("Labels") lists what each field holds.
class JapaneseLoquenLabelData : public BaseLabelData {
 public:
  // A mora with its high/low type ("h", "l", or "u" while undecided) and
  // the phonemes added to it.
  class Syllable : public LabelSyllable {
   public:
    using LabelSyllable::LabelSyllable;
    const std::string& GetHighLowType() const { return highLowType_; }
    void SetHighLowType(std::string type) { highLowType_ = std::move(type); }
    const std::vector<const LabelPhoneme*>& GetOwnPhonemes() const { return GetPhonemes(); }

   private:
    std::string highLowType_ = "u";
  };

  // Writes the phoneme fields of category "p": identities, type and position.
  // It keeps its own copy of the name and type, so that the label can be
  // written after the analysed text has gone.
  class Phoneme : public LabelPhoneme {
   public:
    explicit Phoneme(const StructuredText::Phoneme& source) : LabelPhoneme(copy_), copy_(source) {}

   protected:
    void WriteLanguageDependent(ILabelWriter& writer, int relativePosition, const LabelPosition& position) const override;

   private:
    StructuredText::Phoneme copy_;
  };

  JapaneseLoquenLabelData();
  void Clear() override;

  void WriteUnits(ILabelWriter& writer, const LabelPosition& position) const override;

  // Accent type (mora of the nucleus, 0 = flat) of a linguistic phrase.
  int GetAccentType(size_t linguisticPhrase) const { return accentTypes_.at(linguisticPhrase); }
  // The mora position relative to the nucleus of its accent phrase: the
  // position in the phrase minus the accent type (minus the mora count of a
  // flat phrase); 0 on the nucleus.
  long long GetPositionFromNucleus(size_t syllable) const;
  const Syllable& GetJapaneseSyllable(size_t syllable) const;
  // Whether every text the label takes from the analysed text (phoneme
  // names and types, word attributes) fits a field: only then can no
  // entry fail to be written.
  bool TextsFitFields() const { return textsFit_; }

 protected:
  LabelSyllable* CreateSyllable(const StructuredText::Syllable& syllable) override;
  LabelPhoneme* CreatePhoneme(const StructuredText::Phoneme& phoneme) override;
  // Makers of this layout's own syllables and phonemes, each with pools of
  // its own; none for a derived layout, which may make its units otherwise.
  std::vector<ISyllableMaker*> GetSyllableMakers(size_t ranges) override;
  // High/low types of the morae from the words' "hl", accent types of the
  // accent phrases.
  void AnalyzeLanguageDependent() override;

 private:
  std::vector<int> accentTypes_;
  // Per label word: its class and language attributes 1, 2 and 4 as the
  // label writes them ("xx" when absent or empty); per linguistic phrase:
  // whether it is a question and an exclamation. Looked up once per unit
  // rather than at every phoneme that writes them.
  std::vector<std::array<std::string, 4>> wordTexts_;
  std::vector<std::array<bool, 2>> phraseFlags_;
  bool textsFit_ = true;
  // The syllables and phonemes this layout makes (those of a derived
  // layout's own kinds are owned by the base), in pools per range of
  // syllables made side by side; CreateSyllable makes them in the first.
  class UnitPools : public ISyllableMaker {
   public:
    LabelSyllable* Make(const StructuredText::Syllable& syllable) override;
    Syllable& MakeSyllable(const StructuredText::Syllable& syllable) { return syllables_.Make(syllable); }
    Phoneme& MakePhoneme(const StructuredText::Phoneme& phoneme) { return phonemes_.Make(phoneme); }
    void Clear();

   private:
    LabelUnitPool<Syllable> syllables_;
    LabelUnitPool<Phoneme> phonemes_;
  };
  std::vector<std::unique_ptr<UnitPools>> pools_;
};

}  // namespace plloquen2
