#pragma once

// Predicts the phonemes of a toneless pinyin syllable that the syllable
// table does not know: one CRF gives the initial, another the final, each
// from one row of twelve columns built from the syllable's letters (the
// first six left-aligned, the last six right-aligned, "-" where a letter is
// missing). The label "-" means no phoneme.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream/stream_interfaces.h"
#include "math/crfpp/crf_classifier.h"

namespace plloquen2 {

class MandarinSyllableToPhoneme {
 public:
  MandarinSyllableToPhoneme() = default;
  virtual ~MandarinSyllableToPhoneme() = default;

  // Loads the initial model, then the final model. False when either
  // cannot be read; both are then unloaded.
  bool Load(IInputStream& initialModel, IInputStream& finalModel);
  void Clear();

  // At most an initial and a final phoneme, in that order, from the leading
  // ASCII letters of the syllable. False (keeping what the initial gave)
  // when there are no letters, a classifier fails or neither gives a
  // phoneme. Unloaded classifiers throw the classifier's error.
  bool Convert(std::string_view syllable, std::vector<std::string>& phonemes);

  // The twelve feature columns of the letters.
  static std::vector<std::string> MakeRow(std::string_view letters);

 private:
  CrfClassifier initial_;
  CrfClassifier final_;
};

}  // namespace plloquen2
