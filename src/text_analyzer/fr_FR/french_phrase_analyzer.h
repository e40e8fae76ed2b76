#pragma once

// Ends acoustic phrases after punctuation marks and after a word ending in a
// full stop when the next word begins with a capital letter (a sentence
// break inside one source word). Phrases whose boundary is fixed are left
// alone; existing phrase ends are never removed.

#include "foundation/structured_text/structured_text.h"
#include "foundation/text/string_converter.h"

namespace plloquen2 {

class FrenchPhraseAnalyzer {
 public:
  // The converter is borrowed and must outlive the analyzer.
  explicit FrenchPhraseAnalyzer(const StringConverter& lower) : lower_(lower) {}
  virtual ~FrenchPhraseAnalyzer() = default;

  // Always true.
  bool Analyze(StructuredText& text) const;

 private:
  const StringConverter& lower_;
};

}  // namespace plloquen2
