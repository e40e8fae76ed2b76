#pragma once

// Labels every acoustic phrase of an English sentence with a ToBI label
// from a CRF model: one row per phrase describing its first five and last
// five token words (the punctuation after each, their "_detailed_pos",
// "pos" and "_word_class") and its token-word count. A phrase that already
// carries a "_tobi" keeps it.

#include <string>
#include <vector>

#include "foundation/stream/stream_interfaces.h"
#include "foundation/structured_text/structured_text.h"
#include "math/crfpp/crf_classifier.h"

namespace plloquen2 {

class EnglishTobiAnalyzer {
 public:
  static constexpr size_t kColumnCount = 41;

  EnglishTobiAnalyzer() = default;
  virtual ~EnglishTobiAnalyzer() = default;

  bool Load(IInputStream& stream);
  void Clear();
  // False when the classifier fails (no phrase is changed then).
  bool Analyze(StructuredText& text);

  // The rows Analyze hands the classifier.
  static std::vector<std::vector<std::string>> BuildFeatureRows(const StructuredText& text);
  // The class of the punctuation text: question, exclamation, period,
  // comma, semi-colon or none.
  static std::string ClassifyPunctuation(const std::string& marks);

 private:
  CrfClassifier classifier_;
};

}  // namespace plloquen2
