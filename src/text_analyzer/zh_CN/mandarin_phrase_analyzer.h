#pragma once

// Sets the acoustic-phrase ends of a Mandarin sentence from punctuation: a
// word whose text contains one of the pause marks ends an acoustic phrase,
// every other word does not. Boundaries the input fixed are left alone.

#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"

namespace plloquen2 {

class MandarinPhraseAnalyzer {
 public:
  MandarinPhraseAnalyzer() = default;
  virtual ~MandarinPhraseAnalyzer() = default;

  // Replaces the marks by the pieces of "PAUSE_MARKS" cut at runs of ","
  // (a value that begins with "," gives an empty first mark, which every
  // text contains). Always true; an absent key gives no marks.
  bool Load(const Configuration& configuration);
  void Clear() { pauseMarks_.clear(); }

  // Always true. Without marks nothing changes; the last word is never
  // touched.
  bool Analyze(StructuredText& text) const;

  const std::vector<std::string>& GetPauseMarks() const { return pauseMarks_; }

 private:
  std::vector<std::string> pauseMarks_;
};

}  // namespace plloquen2
