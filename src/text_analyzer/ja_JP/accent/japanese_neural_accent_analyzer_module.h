#pragma once

#include <vector>

#include "label/label.h"

namespace plloquen2 {

// The network behind the neural accent estimation: five output values per
// label of an utterance.
class IJapaneseNeuralAccentAnalyzerModule {
 public:
  virtual ~IJapaneseNeuralAccentAnalyzerModule() = default;
  virtual void Clear() = 0;
  // Fills out, which the caller has sized to (label count) x (values per
  // label); false when a feature vector cannot be compiled or a run fails.
  virtual bool Run(const ILabel& label, std::vector<double>& out) = 0;
  // Per label field, whether Run looks at it (the label may leave the
  // others empty); empty: every field.
  virtual std::vector<bool> GetFieldsRead() const { return {}; }
};

}  // namespace plloquen2
