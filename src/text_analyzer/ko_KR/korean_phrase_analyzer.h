#pragma once

// Ends an acoustic phrase after every punctuation mark word holding one of
// ".,?!", unless the phrase's boundary was fixed by the input.

#include "foundation/structured_text/structured_text.h"

namespace plloquen2 {

class KoreanPhraseAnalyzer {
 public:
  virtual ~KoreanPhraseAnalyzer() = default;
  // Always true.
  bool Analyze(StructuredText& text) const;
};

}  // namespace plloquen2
