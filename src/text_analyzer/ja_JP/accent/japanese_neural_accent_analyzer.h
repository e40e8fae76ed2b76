#pragma once

// Accent phrases and high/low morae of a sentence from the neural accent
// model. Decisions the input already carries (a word's "chain", its
// "_tmphl" marks) are kept; the model fills only what is open, and is not
// run at all when nothing is.

#include <memory>
#include <string>
#include <vector>

#include "foundation/stream/stream_interfaces.h"
#include "foundation/structured_text/structured_text.h"
#include "label/label.h"
#include "label/label_writer.h"
#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer_module.h"

namespace plloquen2 {

class JapaneseNeuralAccentAnalyzer {
 public:
  JapaneseNeuralAccentAnalyzer() = default;
  virtual ~JapaneseNeuralAccentAnalyzer() { Clear(); }
  JapaneseNeuralAccentAnalyzer(const JapaneseNeuralAccentAnalyzer&) = delete;
  JapaneseNeuralAccentAnalyzer& operator=(const JapaneseNeuralAccentAnalyzer&) = delete;

  // Replaces the model by the one the (deciphered) stream holds; false,
  // with no model, when it cannot be opened.
  bool Load(IInputStream& stream);
  // Uses a module made elsewhere (tests; other back ends).
  void SetModule(std::unique_ptr<IJapaneseNeuralAccentAnalyzerModule> module);
  void Clear();
  bool IsLoaded() const { return module_ != nullptr; }

  // False when the model had to run and failed; the text is then unchanged.
  bool Analyze(StructuredText& text);

  // Runs the model on a label: one "h"/"l" and one "1"/"0" per label entry.
  bool Estimate(const ILabel& label, std::string& highLow, std::string& chain);

 private:
  std::unique_ptr<IJapaneseNeuralAccentAnalyzerModule> module_;
  // Writes the model's labels: only the fields the module reads.
  JapaneseLoquenLabelWriter writer_;
};

}  // namespace plloquen2
