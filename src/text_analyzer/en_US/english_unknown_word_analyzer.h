#pragma once

// Letter-to-sound for English words that no dictionary knows: a CRF model
// marks after which letters a syllable ends, each letter syllable is
// described by letter features, and three decision trees give the onset,
// nucleus and coda phonemes of the syllable ("/" between phonemes, "-" for
// none). The first vowel of the word gets primary stress ("1"), every
// later one "0".

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/stream/streamable.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/streamable_decision_tree.h"
#include "math/crfpp/crf_classifier.h"

namespace plloquen2 {

// One letter syllable of the word being analysed and its feature rows.
class SyllableInfo {
 public:
  explicit SyllableInfo(std::string letters) : letters_(std::move(letters)) {}

  // std::logic_error "SyllableInfo::SetSyllablePosition() Index is larger
  // than number." for an index not below the number.
  void SetSyllablePosition(uint64_t index, uint64_t number);
  // 11, 17 and 11 columns.
  void GetOnsetFeatures(std::vector<std::string>& row) const;
  void GetNucleusFeatures(std::vector<std::string>& row) const;
  void GetCodaFeatures(std::vector<std::string>& row) const;

  const std::string& GetLetters() const { return letters_; }

 private:
  void Common(std::vector<std::string>& row) const;

  uint64_t number_ = 1;
  uint64_t index_ = 0;
  std::string letters_;
};

class EnglishUnknownWordAnalyzer : public IStreamReadable, public IStreamWritable {
 public:
  // The classifier is borrowed (the analyzer's syllable classifier).
  explicit EnglishUnknownWordAnalyzer(CrfClassifier* classifier = nullptr) : classifier_(classifier) {}
  void SetClassifier(CrfClassifier* classifier) { classifier_ = classifier; }

  // Appends the syllables of the word's letters; true also for a text
  // without letters (nothing is added). False when the classifier or a
  // tree gives no answer; syllables made before stay on the word.
  // std::logic_error "EnglishUnknownWordAnalyzer::AnalyzeWord() Crf
  // classifier returned vector of invalid size." for a label count other
  // than the letter count.
  bool AnalyzeWord(std::string text, StructuredTextWord& word) const;

  // Stream form: the onset, nucleus and coda trees.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;
  void Clear();

  StreamableDecisionTree& GetOnsetTree() { return onset_; }
  StreamableDecisionTree& GetNucleusTree() { return nucleus_; }
  StreamableDecisionTree& GetCodaTree() { return coda_; }

 private:
  CrfClassifier* classifier_;
  StreamableDecisionTree onset_;
  StreamableDecisionTree nucleus_;
  StreamableDecisionTree coda_;
};

}  // namespace plloquen2
