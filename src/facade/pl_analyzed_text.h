#pragma once

// One analysed sentence: the structured text, the language id of the last
// successful analysis and its markup (PLML).

#include <memory>
#include <string>
#include <vector>

#include "text_analyzer/loquen_analyzed_text.h"

namespace plloquen2 {

class PLAnalyzedText {
 public:
  PLAnalyzedText();
  virtual ~PLAnalyzedText();
  PLAnalyzedText(const PLAnalyzedText&) = delete;
  PLAnalyzedText& operator=(const PLAnalyzedText&) = delete;

  const std::string& GetText() const { return impl_->taggedText; }
  // The phoneme names of the sentence in the order of its label lines: per
  // utterance "sil", the phonemes of its words with "pau" at every pause
  // between two acoustic phrases, "sil". Empty before a successful analysis.
  void GetPhonemeList(std::vector<std::string>& phonemes) const;

  LoquenAnalyzedText& GetImpl() { return *impl_; }
  const LoquenAnalyzedText& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<LoquenAnalyzedText> impl_;
};

}  // namespace plloquen2
